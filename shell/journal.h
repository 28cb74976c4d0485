#pragma once
// Journal pages and the map-state slots on disk. A page is a journal page file holding
// the whole GameState and a slot of map-state files; slot 5 is the working slot of the
// game in progress, slots 0-3 belong to pages 0-3, slot 4 is only ever deleted.
#include <cstdint>
#include <functional>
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
// The continue screen: 0 a page was loaded into GameState, 255 cancelled. A page's box is
// 64, 40 + 48 x page, 192 x 48; its "level:" stands at x 204, right of the longest
// location text, which it would overlap at 192.
inline constexpr int16_t kContinueLevelX = 204;
uint8_t RunContinueScreen();
// A continue-screen page's texts from the journal index: page, chapter, location, level.
void DrawContinuePageTexts(int page);
// The page screen after the ending that writes clear data; returns on a right click.
void RunClearJournalScreen();
// -1 overwrite, 0 cancel.
int16_t ConfirmClearJournalOverwrite(int16_t page);

// What the page-writing screens share (the clear-journal screen and the notebook's
// journal tab). A page row: box 16, 56 + 32 x page, 160 x 32 with its level and location
// lines; code2Location, when given, stands for location code 2's text.
void DrawJournalPageRow(int page, uint8_t level, const char* code2Location = nullptr);
// A page row's first line: "2/4page", ten blanks, "level:12".
std::string JournalPageRowLine(int page, int32_t level);
// The overwrite question at the cursor (regions 9 and 10) over what drawBehind draws,
// with the page rows; regions 0-8 are inactive meanwhile. -1 overwrite, 0 cancel.
int16_t AskJournalOverwrite(int16_t page, const std::function<void()>& drawBehind,
                            const char* code2Location = nullptr);
// A left click on page row `page`: the current or an empty page is written at once with
// "37.wav", any other after `confirm` agreed (sound 2 when it did not); after a question
// nothing is hovered and regions 9 and 10 are inactive.
void WriteJournalPageOnClick(int16_t page, const std::function<int16_t(int16_t)>& confirm);

// The pure rules of the page screens.
// "\dat\save\save0" & page & ".dlq".
std::string JournalPageFile(int page);
// "\dat\save\" & base & ".mapl" & slot.
std::string MapStateFile(const std::string& baseName, int slot);
// The 714 base names of the slot operations, area characters outer, numbers inner.
const std::vector<std::string>& MapStateNames();
// From the first character of a map name: "t" 7, "a"-"d" 10-13, a digit its value.
int16_t LocationCodeOf(const std::string& mapName);
// The mean of the four skill levels, halves to even; 0 in clear data (stage 6).
int32_t JournalLevelOf(const GameStateType& state);
// "location:..." by LocationCode, "" for a code with no text.
std::string JournalLocationText(int16_t code);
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
