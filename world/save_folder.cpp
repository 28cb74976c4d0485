/*
 * Replaces a journal page and its slot's map states together, and finishes or discards what an
 * interrupted write left behind. WritePageAsOneStep settles any earlier staged set, stages the new
 * one, writes the page file and then moves the staged states into the slot. SettleStagedPage
 * decides from the disk alone how far a write came, by comparing the staged copy of the page file
 * with the real one, so nothing has to be remembered between runs. Failures are returned as false
 * or as a PageWrite value, with the reason in an optional string.
 */
#include "world/save_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "common/data_error.h"
#include "common/paths.h"
#include "world/journal.h"
#include "world/map_state.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSaveFolder = "\\dat\\save\\";
constexpr const char* kNamesFile = "names";

std::string StagedFolder(int16_t page) {
  return kSaveFolder + std::string(".save0") + std::to_string(page) + ".staged";
}
std::string Staged(int16_t page, const std::string& name) {
  return StagedFolder(page) + "\\" + name;
}
// The copy of the new page file, written last: its presence says the set is whole.
std::string StagedPageFile(int16_t page) {
  return Staged(page, "save0" + std::to_string(page) + ".dlq");
}

// Returns false so that a caller can report and leave in one statement. It reads errno, so it
// belongs directly after the system call that failed.
bool Failed(std::string* error, const std::string& path, const char* what) {
  if (error) *error = path + ": " + what + " (" + std::strerror(errno) + ")";
  return false;
}

// Renames and deletes are made durable before the step that relies on them.
void SyncFolder(const fs::path& folder) {
  // A rename or a delete changes the folder and not the file's contents, so it is the folder that
  // has to be synced.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Unlink(const std::string& gamePath, std::string* error) {
  const std::string path = GamePath(gamePath).string();
  // A file that is already gone counts as deleted, which lets an interrupted clean-up be run again
  // from its beginning.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return Failed(error, path, "cannot be deleted");
  return true;
}

// The marker goes first, so that a kill on the way leaves a set that reads as unwritten.
bool RemoveStaged(int16_t page, std::string* error) {
  if (!Unlink(StagedPageFile(page), error)) return false;
  const fs::path folder = GamePath(StagedFolder(page));
  std::error_code ec;
  std::vector<fs::path> entries;
  // The paths are collected first and deleted afterwards, so the folder does not change while it
  // is being listed.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  for (const fs::path& entry : entries) {
    if (::unlink(entry.c_str()) != 0 && errno != ENOENT)
      return Failed(error, entry.string(), "cannot be deleted");
  }
  // rmdir removes only an empty folder, so the files have to be gone by now.
  if (::rmdir(folder.c_str()) != 0 && errno != ENOENT)
    return Failed(error, folder.string(), "cannot be deleted");
  return true;
}

std::vector<std::string> StagedNames(int16_t page) {
  const std::vector<uint8_t> bytes = ReadGameFile(Staged(page, kNamesFile));
  const std::set<std::string> known(MapStateNames().begin(), MapStateNames().end());
  std::vector<std::string> names;
  std::string name;
  for (uint8_t b : bytes) {
    // A name counts only once its newline has been read; a last piece without one is dropped.
    if (b != '\n') {
      name += char(b);
      continue;
    }
    // A name the slot operations do not know was not written by a save.
    if (known.count(name)) names.push_back(name);
    name.clear();
  }
  return names;
}

// After the commit: the staged states take their places in the slot, the slot's other
// states go, then the staged folder. Each step may run again after a kill.
bool CompleteStaged(int16_t page, std::string* error) {
  // The list is read before anything is moved, so an unreadable list leaves the slot as it was.
  std::vector<std::string> names;
  try {
    names = StagedNames(page);
  } catch (const DataError& e) {
    if (error) *error = e.what();
    return false;
  }
  const SaveFolderListing listing;
  for (const std::string& base : names) {
    const std::string staged = Staged(page, SlotFileName(base, page));
    if (!GameFileExists(staged)) continue;  // moved before a kill
    // An existing file keeps its spelling on disk, so the rename replaces it instead of adding a
    // second file that differs only in case.
    std::string to = listing.Find(SlotFileName(base, page));
    if (to.empty()) to = MapStateFile(base, page);
    const std::string from = GamePath(staged).string(), target = GamePath(to).string();
    if (::rename(from.c_str(), target.c_str()) != 0)
      return Failed(error, target, "cannot be replaced");
  }
  const std::set<std::string> kept(names.begin(), names.end());
  // A map that is absent from the new set must lose its old state too, or the page would mix
  // states of two saves.
  for (const std::string& base : MapStateNames()) {
    if (kept.count(base)) continue;
    const std::string old = listing.Find(SlotFileName(base, page));
    if (!old.empty() && !Unlink(old, error)) return false;
  }
  // The moves must be on disk before the staged folder goes: while its marker exists, this
  // function can be run again.
  SyncFolder(GamePath(kSaveFolder));
  return RemoveStaged(page, error);
}

bool StageSlot(int16_t page, const std::vector<uint8_t>& pageFile, std::string* error) {
  const std::string folder = GamePath(StagedFolder(page)).string();
  // Fails when the folder already exists, so an earlier set has to be settled before this is
  // called.
  if (::mkdir(folder.c_str(), 0777) != 0) return Failed(error, folder, "cannot be created");
  const SaveFolderListing listing;
  std::string names;
  try {
    for (const std::string& base : MapStateNames()) {
      const std::string from = listing.Find(SlotFileName(base, kWorkingSlot));
      // A map without a working state is left out of the list, and CompleteStaged then deletes the
      // page's old state for it.
      if (from.empty()) continue;
      const std::vector<uint8_t> bytes = ReadGameFile(from);
      // Called only as a check: the parsed result is dropped and the bytes are staged unchanged. A
      // DataError ends the staging before the page file is touched.
      ParseMapState(bytes, from);
      if (!WriteGameFileAtomic(Staged(page, SlotFileName(base, page)), bytes, error)) return false;
      names += base + "\n";
    }
  } catch (const DataError& e) {
    if (error) *error = e.what();
    return false;
  }
  // The list comes before the page copy, and a failure here skips that copy, so the marker never
  // stands beside a missing list.
  if (!WriteGameFileAtomic(Staged(page, kNamesFile), {names.begin(), names.end()}, error) ||
      !WriteGameFileAtomic(StagedPageFile(page), pageFile, error))
    return false;
  // The staged folder itself is on disk before the page file that relies on it.
  SyncFolder(GamePath(kSaveFolder));
  return true;
}

}  // namespace

SaveFolderListing::SaveFolderListing() {
  std::error_code ec;
  fs::directory_iterator it(GamePath(kSaveFolder), ec);
  // A folder that cannot be opened gives an empty listing, and Find then returns "" for every
  // name.
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Only regular files are listed, which leaves out the staged folders lying beside them.
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    std::string key = FoldedCase(name);
    // Maps the case-folded name to its spelling on disk. emplace does not overwrite, so a second
    // spelling has to be compared below.
    auto [pos, added] = files_.emplace(std::move(key), name);
    // Of names that differ only in case the first by byte order, as the path lookup does.
    if (!added && name < pos->second) pos->second = std::move(name);
  }
}

std::string SaveFolderListing::Find(const std::string& name) const {
  auto it = files_.find(FoldedCase(name));
  return it == files_.end() ? std::string() : kSaveFolder + it->second;
}

std::string SlotFileName(const std::string& baseName, int slot) {
  return baseName + ".mapl" + std::to_string(slot);
}

bool SettleStagedPage(int16_t page, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(GamePath(StagedFolder(page)), ec)) return true;
  bool committed = false;
  try {
    // Equal page files mean that the commit took place. After a kill before it, the page file
    // still holds the old contents, the two differ, and the set is thrown away.
    committed = GameFileExists(StagedPageFile(page)) && GameFileExists(Staged(page, kNamesFile)) &&
                ReadGameFile(StagedPageFile(page)) == ReadGameFileIfExists(JournalPageFile(page));
  } catch (const DataError& e) {
    if (error) *error = e.what();
    return false;
  }
  return committed ? CompleteStaged(page, error) : RemoveStaged(page, error);
}

PageWrite WritePageAsOneStep(int16_t page, const std::vector<uint8_t>& pageFile,
                             std::string* error) {
  // Finishes a committed earlier set first; its states may not have reached the slot yet.
  if (!SettleStagedPage(page, error)) return PageWrite::kNotWritten;
  if (!StageSlot(page, pageFile, error)) {
    // Passes no error string, so that the reason for the first failure is kept.
    RemoveStaged(page, nullptr);
    return PageWrite::kNotWritten;
  }
  // The commit: a failure up to here drops the staged set, while a later one keeps what is left of
  // it for SettleStagedPage to complete.
  if (!WriteGameFileAtomic(JournalPageFile(page), pageFile, error)) {
    RemoveStaged(page, nullptr);
    return PageWrite::kNotWritten;
  }
  return CompleteStaged(page, error) ? PageWrite::kWritten : PageWrite::kUnsettled;
}

void TidySaveFolder() {
  const fs::path folder = GamePath(kSaveFolder);
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The names WriteFileAtomic gives its temporary files.
    const std::string name = it->path().filename().string();
    // The length test asks for at least one character between the dot and the ending: ".a.tmp" has
    // 6 and passes.
    if (name.size() > 5 && name[0] == '.' && name.ends_with(".tmp") && it->is_regular_file(ec))
      stale.push_back(it->path());
  }
  for (const fs::path& file : stale) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
      std::fprintf(stderr, "tolvane: %s: a stale temporary file cannot be deleted (%s)\n",
                   file.c_str(), std::strerror(errno));
  }
  // A page that cannot be settled is reported, and the remaining pages still get their turn.
  for (int16_t page = 0; page < 4; ++page) {
    std::string reason;
    if (!SettleStagedPage(page, &reason))
      std::fprintf(stderr, "tolvane: the interrupted save of %s is not settled: %s\n",
                   ShownPath(JournalPageFile(page)).c_str(), reason.c_str());
  }
}
