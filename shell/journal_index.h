#pragma once
// The journal index "\dat\save\savedata.dlq": what the page screens show for each of the
// four journal pages, and the page last used. Entry 4 of each array is never set by the
// game and is carried through the file unchanged.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct JournalIndexType {
  std::array<uint8_t, 5> JournalPageChapters{};   // StoryStage of the page; 255 empty
  std::array<int32_t, 5> JournalPageLevels{};     // level shown for the page
  std::array<int16_t, 5> JournalPageLocations{};  // LocationCode; 255 no data
  std::array<uint8_t, 5> JournalSpare{};          // written back as read
  uint8_t CurrentJournalPage = 0;                 // 0-3; 4 none
  bool operator==(const JournalIndexType&) const = default;
};

template <class IO>
void Transfer(IO& io, JournalIndexType& r) {
  io(r.JournalPageChapters);
  io(r.JournalPageLevels);
  io(r.JournalPageLocations);
  io(r.JournalSpare);
  io(r.CurrentJournalPage);
}

extern JournalIndexType JournalIndex;
// False until the index has been read, created or set empty. Until then there is nothing
// to write: a start-up that failed before the index was read must not replace the
// player's file with an all-zero index at shutdown.
extern bool JournalIndexLoaded;

inline constexpr const char* kJournalIndexFile = "\\dat\\save\\savedata.dlq";
inline constexpr std::size_t kJournalIndexBytes = 41;

// Pages 0-3 empty (chapter 255, level 0, location 255) and no current page (4); entry 4
// and the spare bytes stay as they are.
void SetEmptyJournalIndex();

// The index in the first 41 bytes; bytes a short file lacks read as 0.
JournalIndexType ParseJournalIndex(std::vector<uint8_t> bytes, const std::string& fileName);

// Writes the 41 bytes atomically; false (with a reason) when it cannot, or when the index
// was never loaded, with the old file left as it was.
bool WriteJournalIndexFile(std::string* error = nullptr);
