#pragma once
// The notebook opened from the bag: its five tabs (status and skills, magic-circle notes,
// memos, journal, return to title), the title list and the memo viewer.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/game_state.h"

// Opens on the status tab; leaves QuitToTitle -1 when the player chose the title.
void RunNotebook();

// Each tab screen returns the next tab 0-4 or 255 (a right click closes the notebook).
int16_t ShowStatusTab();
int16_t ShowMagicCircleTab();
int16_t ShowMemoTab();
int16_t ShowJournalTab();
// 5 back to the title, 6 resume the game, a tab 0-4, or 255.
int16_t ConfirmReturnToTitle();
// -1 overwrite, 0 cancel.
int16_t ConfirmJournalOverwrite(int16_t page);
void ShowTitleList();
// Memo 0-14 full screen until it is clicked away; memo 14 is the nine-page guide.
void ViewMemo(int16_t memo);

// The frame every tab screen draws first: the picture behind the bag, the tab strip with
// tab `selected` and the hovered tab, the message window and a hovered tab's help lines.
void DrawNotebookFrame(int selected);
// The status tab's window at (16, 64), 112 high, with the chart and the texts of the
// game state.
inline constexpr int16_t kStatusWindowWidth = 224;
void DrawStatusWindow();

// The pure rules of the tabs.
// Skill points to raise a skill from level L to L + 1.
int32_t SkillCost(int32_t level);
// The mean of the four levels in its shortest decimal form: "1", "1.75", "6.25".
std::string SkillLevelMeanText(const std::array<uint8_t, 4>& levels);
// The chart's reach along each skill's axis: the best skill reaches 30.
std::array<float, 4> SkillChartValues(const std::array<uint8_t, 4>& levels);
struct ChartColour {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const ChartColour&) const = default;
};
ChartColour SkillChartColour(const std::array<float, 4>& v);
// The raise pointer's source x in the interface sheet at pointer frame k (0-19).
int16_t RaisePointerSourceX(int32_t k);
// The help line under a skill row: the cost, what is missing, or the last level.
std::string SkillRowCostText(uint8_t level, int32_t skillPoints);

// The found memos in memo order.
std::vector<int16_t> FoundMemos(const GameStateType& state);
struct BoxPosition {
  int16_t X = 0, Y = 0;
  bool operator==(const BoxPosition&) const = default;
};
// The box of memo entry j: eight rows a column.
BoxPosition MemoEntryBox(int j);
// "memo" & m & ".bmp", memo 14 by its page 0-8.
std::string MemoPictureName(int16_t memo, int page);

// The known spells in order, the rest 255.
std::array<uint8_t, 17> SpellPages(const GameStateType& state);
// A spell figure's strokes (from point A(k) to B(k), 255 when absent) and highlight period.
struct SpellFigure {
  std::array<int16_t, 7> A{};
  std::array<int16_t, 7> B{};
  int32_t Period = 1;
};
SpellFigure SpellFigureOf(const std::array<int16_t, 8>& strokes);
// The colour stroke k is drawn again in at highlight counter h, or nothing (-1).
int32_t StrokeHighlightGrey(int32_t h, int32_t k);
