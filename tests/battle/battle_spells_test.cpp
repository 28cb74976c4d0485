// Circles drawn in a running battle and the spells they cast there.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_fixture.h"
#include "battle/circle_strokes.h"
#include "battle/magic_circle.h"
#include "shell/data_tables.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "support/golden_png.h"

namespace {

using circle_test::DragPolls;
using circle_test::Point;
using circle_test::Poll;
using circle_test::PollPlayer;
using circle_test::StrokeCorners;

class BattleCircles : public battle_test::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    GameState.StoryStage = 1;
    GameState.SkillLevel[2] = 30;
    GameState.MagicPoints = 60;
    GameState.EquippedArmour = 0;
    GameState.ArmourDurability[0] = 60;
    // The installation's figures and names.
    std::ifstream in(std::string(TOLVANE_BINARY_DIR) + "/dat/dat/" + kSpellTableFile,
                     std::ios::binary);
    ParseTable(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), kSpellTableFile,
               SpellTable);
  }
  // Spell s's figure from (120, 60), c 20.
  static std::vector<Point> Figure(int s) {
    return StrokeCorners(SpellTable[size_t(s)].Strokes, 120, 60, 20);
  }
};

TEST_F(BattleCircles, EachFigureDrawnInBattleSetsItsSpell) {
  for (int s : {0, 2, 3, 7, 8, 10, 14, 15}) {
    SCOPED_TRACE("spell " + std::to_string(s));
    SetUpBattle(0);
    const auto corners = Figure(s);
    CursorX = corners[0].X;
    CursorY = corners[0].Y;
    const int16_t mp = Battle().BattleMP;
    std::vector<Poll> polls = DragPolls(corners);
    // The drawing's own loop, as the battle runs it: the press enters the mode.
    for (size_t i = 0; i < polls.size(); ++i) {
      machine->MoveMouse(polls[i].Dx, polls[i].Dy);
      machine->SetButtons(false, polls[i].Right);
      PollMouse();
      if (Battle().BattleInputMode == 0)
        UpdateAimMode();
      else
        UpdateMagicDrawing();
    }
    EXPECT_EQ(Battle().SpellSlot, s);
    EXPECT_EQ(Battle().BattleInputMode, 0);
    // The rest right after the press stores vertex 0 again, at a point's cost; the
    // recogniser drops it as a repeat.
    EXPECT_EQ(mp - Battle().BattleMP, int(corners.size()));
    EXPECT_EQ(Battle().SpellCounter, s == 10 ? -5 : -60);
  }
}

TEST_F(BattleCircles, ABattleWonWithSpells) {
  // Heal, barrier, bolt, stream, homing shots and a last bolt, each left 100 frames.
  GameState.ArmourDurability[0] = 30;
  std::vector<Poll> polls = {{0, 0, false}};
  float x = 160, y = 120;
  CursorX = x;
  CursorY = y;
  std::vector<int32_t> castAt;
  for (int s : {0, 10, 2, 7, 3, 2}) {
    const auto corners = Figure(s);
    polls.push_back({int32_t(corners[0].X - x), int32_t(corners[0].Y - y), false});
    castAt.push_back(int32_t(polls.size()));
    for (const Poll& p : DragPolls(corners)) polls.push_back(p);
    x = corners.back().X;
    y = corners.back().Y;
    for (int i = 0; i < 100; ++i) polls.push_back({});
  }
  gfx::Surface lines, glow;
  const int32_t bolt = castAt[2] + int32_t(DragPolls(Figure(2)).size()) + 10;
  const int32_t heal = castAt[0] + int32_t(DragPolls(Figure(0)).size()) + 70;
  PollPlayer player(*machine, polls, [&](int32_t n, const gfx::Surface& picture) {
    if (n == bolt) lines = picture;
    if (n == heal) glow = picture;
    if (n > int32_t(polls.size()) + 300) QuitToTitle = -1;  // a battle that does not end
  });
  player.ClickWhenDone = true;
  const int32_t magicUses = GameState.MagicUseCount;
  EXPECT_EQ(RunBattle(0), 0);
  EXPECT_EQ(GameState.MagicUseCount - magicUses, 6);
  EXPECT_LT(Battle().EnemyHP, 1);
  EXPECT_EQ(GameState.ArmourDurability[0], 39);  // healed by 9 of 61 from 31 + 1
  golden::ExpectMatchesGolden(lines, "battle/casting_lines.png");
  golden::ExpectMatchesGolden(glow, "battle/heal_glow.png");
}

}  // namespace
