// The notebook's status tab: the four skills as numbers and as a chart, and the only place
// where skill points are spent.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/numbers.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "town/notebook.h"

namespace {

// Regions 5 to 8 are the four skill rows, so the row is the region number less 5; a click on a
// lower region ends the tab with that number.
constexpr uint8_t kFirstRowRegion = 5;
constexpr uint8_t kLastLevel = 99;
// Sparkle frames run from 0 to 5, so a value of 6 or more draws nothing.
constexpr uint8_t kNoSparkle = 255;

struct SkillHelp {
  const char* Line1;
  const char* Line2;
};
constexpr SkillHelp kSkillHelp[4] = {
    {"剣の扱いの熟練度です。", "チャージ時間やクリティカル率に関係します。"},
    {"盾の扱いの熟練度です。", "盾の速度や衝撃軽減に関係します。"},
    {"魔導の熟練度です。", "魔導陣の入力回数や魔導の威力に関係します。"},
    {"身体さばきの熟練度です。", "ダメージの軽減率に関係します。"},
};

// The chart is a diamond centred near (63, 127): skill 0 points up, 1 right, 2 down and 3 left,
// each arm at most 30 pixels long. The filled shape is drawn last and covers the grey axes where
// they overlap.
void DrawChart(const std::array<uint8_t, 4>& levels) {
  DrawScreenLine(255, 255, 255, 63, 96, 31, 128);
  DrawScreenLine(255, 255, 255, 63, 158, 32, 127);
  DrawScreenLine(255, 255, 255, 63, 158, 94, 127);
  DrawScreenLine(255, 255, 255, 63, 96, 95, 128);
  DrawScreenLine(128, 128, 128, 63, 97, 63, 157);
  DrawScreenLine(128, 128, 128, 33, 127, 94, 127);

  const std::array<float, 4> v = SkillChartValues(levels);
  const ChartColour c = SkillChartColour(v);
  // One vertical line per step of x, from the left vertex to the right one.
  for (float x = 63.0f - v[3]; x <= 63.0f; x += 1.0f) {
    // d is the distance from the left vertex, so a column grows from nothing there to the full
    // v[0] above and v[2] below at the centre. With v[3] = 30 and v[0] = 15, the column at d = 10
    // reaches 5 pixels up.
    const float d = x - (63.0f - v[3]);
    DrawScreenLine(c.R, c.G, c.B, x, 127.0f - d * v[0] / v[3], x, 128.0f + d * v[2] / v[3]);
  }
  // Starting at exactly 63 draws the full-height middle column even when a fractional v[3] makes
  // the loop above step past it.
  for (float x = 63.0f; x <= 63.0f + v[1]; x += 1.0f) {
    const float e = v[1] - (x - 63.0f);
    DrawScreenLine(c.R, c.G, c.B, x, 127.0f - e * v[0] / v[1], x, 128.0f + e * v[2] / v[1]);
  }
}

void DrawStatusTexts() {
  const GameStateType& g = GameState;
  DrawTextWhite(20, 66, "スキルレベル：" + SkillLevelMeanText(g.SkillLevel));
  DrawTextWhite(120, 82, "剣スキル：");
  DrawTextWhite(120, 98, "盾スキル：");
  DrawTextWhite(108, 114, "魔導スキル：");
  DrawTextWhite(108, 130, "軽減スキル：");
  for (int i = 0; i < 4; ++i)
    DrawTextWhite(180, int16_t(82 + 16 * i), std::to_string(g.SkillLevel[size_t(i)]));
  DrawTextWhite(108, 154, "スキルポイント：" + std::to_string(g.SkillPoints));
}

}  // namespace

void DrawStatusWindow() {
  // 16 pixels wider than 208 (the screen has the room): five-digit skill points fit.
  DrawWindow(16, 64, kStatusWindowWidth, 112, 0);
  DrawChart(GameState.SkillLevel);
  DrawStatusTexts();
}

namespace {

// Guards both the pointer beside a row and the spending itself; the click branch relies on it to
// keep the points from going negative and the level from passing 99.
bool CanRaise(int skill) {
  const uint8_t level = GameState.SkillLevel[size_t(skill)];
  return level < kLastLevel && GameState.SkillPoints >= SkillCost(level);
}

}  // namespace

// The price of going from the given level to the next, about 1.6 points per level reached: from 1
// to 2 it is 3 (3.1995), from 98 to 99 it is 158 (158.38).
int32_t SkillCost(int32_t level) { return CLng(std::pow(1.31, 1.74) * double(level + 1)); }

std::string SkillLevelMeanText(const std::array<uint8_t, 4>& levels) {
  int32_t sum = 0;
  for (uint8_t l : levels) sum += l;
  char text[32];
  // to_chars writes the shortest exact form without trailing zeros, so a sum of 10 gives "2.5" and
  // a sum of 8 gives "2". It adds no terminating null, hence the string is built up to the
  // returned end.
  const auto end = std::to_chars(text, text + sizeof text, double(sum) / 4.0).ptr;
  return std::string(text, end);
}

// Scales the skills against the highest one, which gets 30, so the chart shows their proportions
// and not their absolute size: levels 10, 5, 20, 10 become 15, 7.5, 30, 15.
std::array<float, 4> SkillChartValues(const std::array<uint8_t, 4>& levels) {
  const double best = *std::max_element(levels.begin(), levels.end());
  std::array<float, 4> v{};
  for (size_t i = 0; i < 4; ++i) v[i] = float(double(levels[i]) / best * 30.0);
  return v;
}

// Skill 0 feeds red, skill 2 blue, and skills 1 and 3 share green at half weight. Values of at
// most 30 keep each channel at or below 128 + 120 = 248, and four equal skills give a near white.
ChartColour SkillChartColour(const std::array<float, 4>& v) {
  return {CByte(128.0 + 4.0 * double(v[0])), CByte(128.0 + 2.0 * double(v[1]) + 2.0 * double(v[3])),
          CByte(128.0 + 4.0 * double(v[2]))};
}

// The first picture is held for k 0 to 9, as the integer division still gives 0 at k = 9; then
// five more follow for two frames each, ending at x 144 for k 18 and 19.
int16_t RaisePointerSourceX(int32_t k) {
  return k <= 8 ? int16_t(64) : int16_t(64 + 16 * ((k - 8) / 2));
}

// Tests the level cap and then the points, as CanRaise does, so the spending text appears exactly
// when a click would be accepted.
std::string SkillRowCostText(uint8_t level, int32_t skillPoints) {
  if (level >= kLastLevel) return "これ以上強化できません。";
  const int32_t cost = SkillCost(level);
  if (skillPoints < cost) return "次のレベルまでに必要なスキルポイント：" + std::to_string(cost);
  return "消費スキルポイント：" + std::to_string(cost);
}

// Adds the skill rows without clearing the hotspots that are already set, because regions 0 to 4
// must stay clickable here.
int16_t ShowStatusTab() {
  for (int i = 0; i < 4; ++i)
    SetHotspot(116, int16_t(80 + 16 * i), 96, 16, uint8_t(kFirstRowRegion + i));
  int32_t k = 0;
  uint8_t sparkle = kNoSparkle;
  int sparkleRow = 0;

  while (QuitToTitle != -1) {
    PollMouse();
    DrawNotebookFrame(0);
    DrawStatusWindow();
    if (RightClicked == 1) return 255;

    const uint8_t hovered = HoveredHotspot;
    const int row = int(hovered) - kFirstRowRegion;
    const bool onRow = row >= 0 && row < 4;
    // The pointer animation restarts only after the cursor has been off every region; moving
    // straight from one row to another carries its phase over.
    if (hovered == 255) k = 0;
    if (onRow) {
      const uint8_t level = GameState.SkillLevel[size_t(row)];
      DrawTextWhite(4, 194, kSkillHelp[row].Line1);
      DrawTextWhite(4, 210, kSkillHelp[row].Line2);
      DrawTextWhite(4, kMessageLineY[2], SkillRowCostText(level, GameState.SkillPoints));
      if (CanRaise(row)) {
        DrawPicture(0, 192, float(78 + 16 * row), RaisePointerSourceX(k), 208, 16, 16);
        k = (k + 1) % 20;
      }
    }

    if (LeftClicked == 1) {
      if (hovered < 5) return hovered;
      if (onRow && CanRaise(row)) {
        // level refers into GameState, so the cost has to be taken before the increment;
        // afterwards it would be the price of the level after this one.
        uint8_t& level = GameState.SkillLevel[size_t(row)];
        GameState.SkillPoints -= SkillCost(level);
        ++level;
        // The sum is made as an int and held to 255 before it is narrowed, so 254 becomes 255 and
        // does not wrap to 0.
        if (row == 2) GameState.MagicPoints = uint8_t(std::min(255, GameState.MagicPoints + 2));
        PlaySound(3);
        sparkle = 0;
        sparkleRow = row;
      }
    }
    // Placed after the click so that the first sparkle shows in the same frame as the raise.
    // Another raise restarts it on its own row.
    if (sparkle < 6) {
      DrawPicture(0, 172, float(74 + 16 * sparkleRow), float(16 * sparkle), 128, 16, 16);
      ++sparkle;
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  // The same value as a click on region 0; only QuitToTitle tells the two apart.
  return 0;
}
