// The notebook's rules: skill costs and the status chart, the memo list, the spell pages
// and the highlight along a figure.
#include <gtest/gtest.h>

#include "town/notebook.h"

namespace {

// Checks the notebook's calculations without opening a screen: skill costs and their text, the
// status chart, the memo list, and the spell figures with their moving highlight. Each function
// gets its input as arguments or from a local GameStateType, so the cases share no state and can
// run in any order.
TEST(SkillCost, ByLevel) {
  // The seven pairs fit 1.6 times the level, rounded down, plus 2: level 3 gives 4 + 2 = 6 and
  // level 98 gives 156 + 2 = 158.
  const std::pair<int32_t, int32_t> cases[] = {{1, 3},  {2, 5},   {3, 6},   {4, 8},
                                               {5, 10}, {10, 18}, {98, 158}};
  for (auto [level, cost] : cases) EXPECT_EQ(SkillCost(level), cost) << "level " << level;
}

TEST(SkillCost, TheRowLineByPointsAndLevel) {
  struct Case {
    uint8_t Level;
    int32_t Points;
    const char* Line;
  };
  // Points equal to the cost are enough. Below it the text names the full cost, not the shortfall,
  // and at level 99 points no longer matter.
  const Case cases[] = {
      {5, 10, "消費スキルポイント：10"},
      {5, 9, "次のレベルまでに必要なスキルポイント：10"},
      {98, 158, "消費スキルポイント：158"},
      {98, 157, "次のレベルまでに必要なスキルポイント：158"},
      {99, 100000, "これ以上強化できません。"},
      {1, -5, "次のレベルまでに必要なスキルポイント：3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SkillRowCostText(c.Level, c.Points), c.Line) << int(c.Level) << " " << c.Points;
}

TEST(StatusChart, MeanValuesAndColour) {
  struct Case {
    std::array<uint8_t, 4> Levels;
    const char* Mean;
    std::array<float, 4> Values;
    ChartColour Colour;
  };
  // Values are 30 * level / highest level. Red is 128 + 4 * the first value, blue the same with
  // the third, and green 128 + 2 * the second + 2 * the fourth.
  const Case cases[] = {
      // A new game fills the whole outline in near white.
      {{1, 1, 1, 1}, "1", {30, 30, 30, 30}, {248, 248, 248}},
      {{10, 5, 5, 5}, "6.25", {30, 15, 15, 15}, {248, 188, 188}},
      {{1, 2, 2, 2}, "1.75", {15, 30, 30, 30}, {188, 248, 248}},
      // 30 x 1/3 = 10 and 30 x 2/3 = 20 in single precision; G 128 + 20 + 40.
      {{3, 1, 2, 2}, "2", {30, 10, 20, 20}, {248, 188, 208}},
      {{99, 1, 1, 1}, "25.5", {30, 30.0f / 99.0f, 30.0f / 99.0f, 30.0f / 99.0f}, {248, 129, 129}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mean);
    EXPECT_EQ(SkillLevelMeanText(c.Levels), c.Mean);
    const std::array<float, 4> v = SkillChartValues(c.Levels);
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i], c.Values[i]) << i;
    EXPECT_EQ(SkillChartColour(v), c.Colour);
  }
  // 128 + 4 x 12.5 = 178 and 128 + 4 x 12.625 = 178.5, to even.
  EXPECT_EQ(SkillChartColour({12.625f, 0, 12.5f, 0}), (ChartColour{178, 128, 178}));
}

TEST(StatusChart, RaisePointerRestsNineFramesThenMovesTwoFramesAStep) {
  // The source x stays at 64 for k 0 to 9, then grows by 16 every second k: k 13 gives 64 + 2 * 16
  // = 96.
  const int16_t expected[20] = {64, 64, 64, 64, 64,  64,  64,  64,  64,  64,
                                80, 80, 96, 96, 112, 112, 128, 128, 144, 144};
  for (int k = 0; k < 20; ++k) EXPECT_EQ(RaisePointerSourceX(k), expected[k]) << "k " << k;
}

TEST(MemoList, FoundMemosAndTheirBoxes) {
  GameStateType g;
  g.MemoFound[0] = g.MemoFound[14] = 1;
  EXPECT_EQ(FoundMemos(g), (std::vector<int16_t>{0, 14}));
  g.MemoFound[3] = 2;  // only 1 counts as found
  EXPECT_EQ(FoundMemos(g), (std::vector<int16_t>{0, 14}));

  // Eight entries fill a column, 16 pixels apart, and the next column is 120 to the right. Entry
  // 14 is column 1, row 6: x 16 + 120, y 56 + 96.
  const std::pair<int, BoxPosition> boxes[] = {
      {0, {16, 56}}, {1, {16, 72}}, {7, {16, 168}}, {8, {136, 56}}, {14, {136, 152}}};
  for (auto [j, box] : boxes) EXPECT_EQ(MemoEntryBox(j), box) << "entry " << j;

  EXPECT_EQ(MemoPictureName(0, 0), "memo0.bmp");
  EXPECT_EQ(MemoPictureName(13, 0), "memo13.bmp");
  // Memo 14 has the second argument added to its name; memos 0 and 13 do not.
  EXPECT_EQ(MemoPictureName(14, 0), "memo140.bmp");
  EXPECT_EQ(MemoPictureName(14, 8), "memo148.bmp");
}

TEST(SpellNotes, PagesOfTheKnownSpells) {
  GameStateType g;
  std::array<uint8_t, 17> none;
  none.fill(255);
  EXPECT_EQ(SpellPages(g), none);
  // Set out of order on purpose: the pages come out by spell number, with 255 in the unused
  // places.
  g.SpellKnown[2] = g.SpellKnown[16] = g.SpellKnown[5] = 1;
  std::array<uint8_t, 17> three = none;
  three[0] = 2;
  three[1] = 5;
  three[2] = 16;
  EXPECT_EQ(SpellPages(g), three);
}

TEST(SpellNotes, FigureStrokesAndPeriod) {
  struct Case {
    std::array<int16_t, 8> Strokes;
    int Drawn;  // strokes with both ends
    int32_t Period;
  };
  // With the first 255 at index n the period is 15 + 5 * n, so 35 for n = 4; a full figure gives
  // 50. A leading 255 gives 1 and draws nothing, even though 0 and 1 after it form a pair.
  const Case cases[] = {
      {{0, 1, 2, 5, 255, 255, 255, 255}, 3, 35},  // four points
      {{0, 1, 2, 5, 8, 7, 6, 3}, 7, 50},          // all eight
      {{4, 255, 255, 255, 255, 255, 255, 255}, 0, 20},
      {{255, 0, 1, 255, 255, 255, 255, 255}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Period);
    const SpellFigure f = SpellFigureOf(c.Strokes);
    EXPECT_EQ(f.Period, c.Period);
    int drawn = 0;
    for (int k = 0; k < 7; ++k) {
      if (f.A[size_t(k)] == 255 || f.B[size_t(k)] == 255) continue;
      ++drawn;
      EXPECT_EQ(f.A[size_t(k)], c.Strokes[size_t(k)]);
      EXPECT_EQ(f.B[size_t(k)], c.Strokes[size_t(k + 1)]);
    }
    EXPECT_EQ(drawn, c.Drawn);
  }
}

TEST(SpellNotes, HighlightRunsAlongTheStrokes) {
  // In a period of 35 the first stroke is white at frames 10-14, then fades.
  for (int32_t h = 0; h < 35; ++h) {
    const int32_t expected = h < 10 ? -1 : h < 15 ? 255 : h < 20 ? 144 : h < 25 ? 112 : 96;
    EXPECT_EQ(StrokeHighlightGrey(h, 0), expected) << "h " << h;
  }
  // Stroke n turns white at frame 10 + 5 * n, so stroke 2 at 20 and stroke 6 at 40. At frame 34
  // stroke 2 is 14 frames old, hence 112.
  EXPECT_EQ(StrokeHighlightGrey(20, 2), 255);  // the last stroke of four points
  EXPECT_EQ(StrokeHighlightGrey(34, 2), 112);
  EXPECT_EQ(StrokeHighlightGrey(49, 6), 144);
  EXPECT_EQ(StrokeHighlightGrey(40, 6), 255);
}

}  // namespace
