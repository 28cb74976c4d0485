// A circle drawn in a running boss battle: the real recogniser sets the spell, and its
// bolt flies at the target slot.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/circle_strokes.h"
#include "boss_fixture.h"
#include "shell/data_tables.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/input.h"

namespace battle_test {
namespace {

using circle_test::DragPolls;
using circle_test::Poll;
using circle_test::PollPlayer;
using circle_test::StrokeCorners;

// Runs the whole loop with scripted mouse input instead of calling the spell code directly. The
// hook looks at the state after each frame, since the cast and its bolt exist only while the loop
// runs.
TEST_F(BossTest, ACircleDrawnInTheBattleCastsABoltAtTheTarget) {
  GameState.StoryStage = 1;
  GameState.SkillLevel[2] = 30;
  GameState.MagicPoints = 60;
  GameState.EquippedArmour = 0;
  GameState.ArmourDurability[0] = 60;
  std::ifstream in(std::string(TOLVANE_BINARY_DIR) + "/dat/dat/" + kSpellTableFile,
                   std::ios::binary);
  // The recogniser and the drawn path use the same table, so the strokes follow the spell's own
  // data.
  ParseTable(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), kSpellTableFile,
             SpellTable);
  const auto corners = StrokeCorners(SpellTable[2].Strokes, 120, 60, 20);
  CursorX = 160;
  CursorY = 120;
  // Polls carry movements, not positions. The first one takes the cursor from (160, 120) to the
  // first corner with the button up.
  std::vector<Poll> polls = {{int32_t(corners[0].X - 160), int32_t(corners[0].Y - 120), false}};
  for (const Poll& p : DragPolls(corners)) polls.push_back(p);
  float vx = 0, vy = 0, wantX = 0, wantY = 0;
  int16_t spell = 255;
  PollPlayer player(*machine, polls, [&](int32_t n, const gfx::Surface&) {
    const BattleStateType& b = BossBattleState;
    // SpellSlot is 255 while no spell is active, so the last real value is kept for the check
    // after the loop.
    if (b.SpellSlot != 255) spell = b.SpellSlot;
    for (const BattleShot& s : b.PlayerShots) {
      // Both speeds are 0 until a shot is found, so the bolt and its target are read once, in the
      // same frame.
      if (s.Active == -1 && vx == 0 && vy == 0) {
        vx = s.VX;
        vy = s.VY;
        const BossSlot& t = BossSlots.Slot[size_t(BossSlots.TargetSlot)];
        // Seen after its first step of the frame it was cast in.
        wantX = (t.X + t.Width / 2.0f - (s.X - s.VX)) / 16;
        wantY = (t.Y + t.Height / 2.0f - (s.Y - s.VY)) / 16;
      }
    }
    // Eighty frames after the last poll leave time for the cast, then the loop is told to quit.
    if (n > int32_t(polls.size()) + 80) QuitToTitle = -1;
  });
  const int32_t uses = GameState.MagicUseCount;
  uint8_t kind = 6;
  ActiveBattle = &OrdinaryBattle;
  EXPECT_EQ(RunBossBattle(kind), 0);
  EXPECT_EQ(spell, 2);
  EXPECT_EQ(GameState.MagicUseCount, uses + 1);
  EXPECT_NE(vx, 0);
  EXPECT_NEAR(vx, wantX, 1e-3);
  EXPECT_NEAR(vy, wantY, 1e-3);
}

}  // namespace
}  // namespace battle_test
