#pragma once
// The save folder "\dat\save\": finding the slot files whatever their case, and writing a
// journal page as one step.
//
// A page is its page file and the map states of its slot. A write stages the new map
// states in a hidden folder beside them (".save0N.staged"), with the list of their names
// and, last, a copy of the new page file; writing the page file itself is the commit;
// then the staged states replace the slot's and the staged folder goes. A kill at any
// moment leaves either the old page whole or a committed set, which the next start (or
// the next load of the page) completes; a set whose page file was never written is
// thrown away.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The save folder's files, listed once: each of the 714 names of a slot operation would
// otherwise search the folder on its own, and the folder holds up to six slots of them.
class SaveFolderListing {
 public:
  SaveFolderListing();
  // The game path of the existing file for a save-folder name, or "" when there is none.
  std::string Find(const std::string& name) const;

 private:
  std::unordered_map<std::string, std::string> files_;
};

// base & ".mapl" & slot.
std::string SlotFileName(const std::string& baseName, int slot);

enum class PageWrite {
  kNotWritten,  // the old page stands as it was
  kWritten,     // the page file and the whole slot are the new page
  kUnsettled,   // the new page file is in; its slot is completed at the next start or load
};

// Writes page 0-3: pageFile as its page file and the working slot's map states as its
// slot. A working-slot file the map-state reader refuses is not carried into the page:
// nothing is written. The reason names the file when the result is not kWritten.
PageWrite WritePageAsOneStep(int16_t page, const std::vector<uint8_t>& pageFile,
                             std::string* error = nullptr);

// A page write that a kill interrupted: completed when its page file was already written,
// thrown away otherwise. False (with a reason) when the folder could not be changed.
bool SettleStagedPage(int16_t page, std::string* error = nullptr);

// At start: removes the hidden temporary files that killed writes left in the save
// folder and settles every page, saying on standard error what could not be done.
void TidySaveFolder();
