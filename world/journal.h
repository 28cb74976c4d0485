#pragma once
// Journal pages and the map-state slots on disk. A page is a journal page file holding
// the whole GameState and a slot of map-state files; slot 5 is the working slot of the
// game in progress, slots 0-3 belong to pages 0-3, slot 4 is only ever deleted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/game_state.h"
#include "shell/journal_index.h"

inline constexpr int16_t kWorkingSlot = 5;

// Deletes every map-state file of a slot (0-5), the tutorial map's included.
void DeleteMapStates(int16_t slot);
// The destination slot becomes a mirror of the source over the 714 map names: each
// existing source file is copied over (atomically), each destination file without a
// source is deleted. False (with a reason) when a copy could not be written; the
// destination is then put back as it was.
bool CopyMapStates(int16_t destination, int16_t source, std::string* error = nullptr);
// The same mirror; the copy goes over the old file rather than replacing it after a
// delete, which with atomic copies is the same thing.
bool CopyMapStatesNoKill(int16_t destination, int16_t source, std::string* error = nullptr);

// Writes the running game to page 0-3 in one step (see save_folder.h): after a kill at
// any moment the page is wholly the old or wholly the new one. A page that cannot be
// written is reported with a ticker message and leaves the old page, its map states,
// JournalIndex and CurrentJournalPage as they were. Once the page file is written the
// page counts as saved: a slot rename that fails after it is reported too, and the page is
// completed at its next load or the next start; an index that cannot be written is only
// noted, since the next start takes its rows from the page files.
void SaveJournalPage(int16_t page);
// The pure rules of the page screens.
// "\dat\save\save0" & page & ".dlq".
std::string JournalPageFile(int page);
// "\dat\save\" & base & ".mapl" & slot.
std::string MapStateFile(const std::string& baseName, int slot);
// The 714 base names of the slot operations, area characters outer, numbers inner.
const std::vector<std::string>& MapStateNames();
// The mean of the four skill levels, halves to even; 0 in clear data (stage 6).
int32_t JournalLevelOf(const GameStateType& state);
// The "location:..." text of page 0-3's row of JournalIndex; code2Location, when given,
// stands for location code 2's text.
std::string JournalPageLocationText(int page, const char* code2Location = nullptr);
// "chapterN...." by StoryStage (255 the empty page's dashes), "" for any other value.
std::string JournalChapterText(uint8_t chapter);

// Why a page's GameState cannot be played (a field that would index outside its
// array), or nothing when it can.
std::optional<std::string> JournalPageProblem(const GameStateType& state);
// Reads and checks page 0-3's file: the state, or nothing with the reason when the file
// is missing, short, or holds a value the game cannot use.
std::optional<GameStateType> ReadJournalPage(int page, std::string* reason = nullptr);
// Why a slot's map states cannot be played: the first damaged file, named; nothing when
// every one of the 714 names reads.
std::optional<std::string> MapStateSlotProblem(int16_t slot);

// A page's row of JournalIndex.
struct JournalRow {
  uint8_t Chapter = 255;  // the empty page's
  int32_t Level = 0;
  int16_t Location = 255;
  bool operator==(const JournalRow&) const = default;
};
// The row a save writes for a state.
JournalRow JournalRowOf(const GameStateType& state);
JournalRow JournalRowAt(const JournalIndexType& index, int page);
void SetJournalRow(JournalIndexType& index, int page, const JournalRow& row);

// The tables' stored values again with the smith's levels of the state added, each
// result held to 0-255.
void ApplyUpgradesToTables(const GameStateType& state);

// The ticker messages of the two failures.
inline constexpr const char* kJournalWriteFailedText = "日誌を書けませんでした";
inline constexpr const char* kJournalDamagedText = "この日誌は読めません";
