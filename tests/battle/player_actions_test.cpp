// The player's input modes: shield, charge, swing, magic circle and escape.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle.h"
#include "battle/magic_circle.h"
#include "battle_fixture.h"
#include "shell/game_state.h"
#include "shell/input.h"

namespace battle_test {
namespace {

class PlayerActionsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    CursorX = 160;
    CursorY = 120;
    SetUpBattle(0);
    // Drops the sounds of the set-up, so that tests comparing the whole list of sounds see just
    // their own.
    TakePlayedSounds();
  }
  // For either button 1 is a press in this frame, 2 is held from before and 0 is up. The modes
  // treat a press and a hold differently, so a press is passed once and followed by 2.
  void Mouse(float x, float y, uint8_t left, uint8_t right = 0) {
    CursorX = x;
    CursorY = y;
    LeftClicked = left;
    RightClicked = right;
  }
  void WearSword(uint8_t reach = 95) {
    GameState.EquippedWeapon = 0;
    WeaponTable[0].Reach = reach;
    B().ChargeMax = 54;
  }
};

TEST_F(PlayerActionsTest, TheShieldFollowsByItsSpeed) {
  // The shield covers ShieldSpeed per cent of the way to the cursor: of 20 pixels, 50 gives 10 and
  // 150 gives 30, past the cursor. Slowed, 150 moves no further than a plain 100.
  struct Case {
    int16_t Speed;
    bool Slowed;
    float Expected;  // after a 20-pixel move to the right
  } cases[] = {{100, false, 180}, {150, true, 180}, {50, false, 170}, {150, false, 190}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Speed);
    B().ShieldX = B().AimX = 160;
    B().ShieldY = B().AimY = 120;
    B().ShieldSpeed = c.Speed;
    B().StatusTimers[4] = c.Slowed ? 100 : 0;
    Mouse(180, 120, 0);
    UpdateAimMode();
    EXPECT_FLOAT_EQ(B().ShieldX, c.Expected);
    EXPECT_FLOAT_EQ(B().AimX, c.Expected);
  }
}

TEST_F(PlayerActionsTest, ConfusionJittersTheShieldAndIgnoresClicks) {
  B().StatusTimers[1] = 40;
  WearSword();
  // The jitter is random, so it is tried many times. Both buttons are pressed each time, and with
  // the sword worn a press would otherwise leave mode 0.
  for (int i = 0; i < 50; ++i) {
    const float x = B().ShieldX, y = B().ShieldY;
    Mouse(200, 200, 1, 1);
    UpdateAimMode();
    EXPECT_LE(std::fabs(B().ShieldX - x), 2.0f);
    EXPECT_LE(std::fabs(B().ShieldY - y), 2.0f);
    EXPECT_EQ(B().BattleInputMode, 0);
  }
  EXPECT_EQ(B().AimX, 160);  // the aim point stays
}

TEST_F(PlayerActionsTest, PressesChooseTheMode) {
  // Mode 0 is the shield, 1 the charge, 2 the swing, 3 the circle and 4 the escape. The edge rows
  // pin its bounds: x 7 and y 233 are on the edge, x 8 and y 232 inside. On the edge a left press
  // means escape, with or without a weapon.
  struct Case {
    const char* Name;
    float X, Y;
    uint8_t Left, Right;
    bool Weapon;
    int16_t MP;
    int16_t Mode;
  } cases[] = {
      {"left press inside with a sword", 100, 100, 1, 0, true, 0, 1},
      {"left press inside without a weapon", 100, 100, 1, 0, false, 0, 0},
      {"left press at the left edge", 7, 100, 1, 0, true, 0, 4},
      {"left press at the bottom edge", 100, 233, 1, 0, false, 0, 4},
      {"left press just inside the edge", 8, 232, 1, 0, true, 0, 1},
      {"right press with magic points", 100, 100, 0, 1, true, 3, 3},
      {"right press without magic points", 100, 100, 0, 1, true, 0, 0},
      {"both at once: the right press wins", 100, 100, 1, 1, true, 3, 3},
      {"held buttons do nothing", 100, 100, 2, 2, true, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    B().BattleInputMode = 0;
    // Shield, aim point and cursor share one spot, so following the cursor cannot shift the
    // position before the press is judged.
    B().ShieldX = B().AimX = c.X;
    B().ShieldY = B().AimY = c.Y;
    B().BattleMP = c.MP;
    GameState.EquippedWeapon = c.Weapon ? 0 : 99;
    Mouse(c.X, c.Y, c.Left, c.Right);
    UpdateAimMode();
    EXPECT_EQ(B().BattleInputMode, c.Mode);
  }
  // A sealed player cannot start a circle.
  B().BattleInputMode = 0;
  B().BattleMP = 3;
  B().StatusTimers[3] = 1;
  Mouse(100, 100, 0, 1);
  UpdateAimMode();
  EXPECT_EQ(B().BattleInputMode, 0);
}

TEST_F(PlayerActionsTest, ChargingHoldsTheCursorWithinEightPixels) {
  WearSword();
  B().BattleInputMode = 1;
  B().AimX = 100;
  B().AimY = 100;
  // 18 a frame, at most the full 54: three frames.
  for (int16_t expected : {18, 36, 54, 54}) {
    // The cursor is off by 8 on both axes, over 11 pixels along the diagonal, and still counts as
    // held: the limit applies to each axis alone.
    Mouse(108, 92, 2);
    UpdateSwordCharge();
    EXPECT_EQ(B().ChargeValue, expected);
    EXPECT_EQ(B().BattleInputMode, 1);
    EXPECT_EQ(CursorX, 100);  // put back on the aim point
    EXPECT_EQ(CursorY, 100);
  }
  // Slowed: half speed, 9 a frame; a raised speed decays by 1 a charging frame.
  B().ChargeValue = 0;
  // The decay comes before the use: 38 drops to 37 and gives 18, where 38 itself would give 19.
  B().ChargeSpeed = 38;
  B().StatusTimers[4] = 10;
  Mouse(100, 100, 2);
  UpdateSwordCharge();
  EXPECT_EQ(B().ChargeSpeed, 37);
  EXPECT_EQ(B().ChargeValue, 18);  // 37 x 0.5 = 18.5 to even
  // Released without moving: back to the shield, the charge lost.
  Mouse(100, 100, 0);
  UpdateSwordCharge();
  EXPECT_EQ(B().BattleInputMode, 0);
  EXPECT_EQ(B().ChargeValue, 0);
}

TEST_F(PlayerActionsTest, AMoveOfNinePixelsStartsTheSwing) {
  WearSword(95);
  // The move counts even when the button is up, so the first row swings instead of dropping back
  // to the shield. Of the full 54, 16 is 29.6 % and 53 is 98.1 %, the last whole values below the
  // bounds at 30 % and 100 %.
  struct Case {
    const char* Name;
    int16_t Charge;
    uint8_t Left;
    int Sound;
  } cases[] = {
      {"a release with a big move: no charge", 0, 0, 10},
      {"under 30 %", 16, 2, 10},
      {"30 % to 99 %", 53, 2, 11},
      {"full", 54, 2, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    B().BattleInputMode = 1;
    B().AimX = 100;
    B().AimY = 100;
    B().ChargeSpeed = 0;  // the charge stays where the case puts it
    B().ChargeValue = c.Charge;
    Mouse(109, 100, c.Left);
    UpdateSwordCharge();
    EXPECT_EQ(B().BattleInputMode, 2);
    EXPECT_EQ(B().SwingFrames, 9);
    // The trail takes the old aim point, 100, and not the cursor's 109.
    EXPECT_EQ(B().TrailX[4], 100);
    EXPECT_EQ(TakePlayedSounds(), std::vector<int>{c.Sound});
  }
}

TEST_F(PlayerActionsTest, OnlyAFullChargeCanBeCritical) {
  WearSword();
  GameState.SkillLevel[0] = 20;  // 10 %
  const auto swing = [&](int16_t charge) {
    B().BattleInputMode = 1;
    B().AimX = B().AimY = 100;
    B().ChargeSpeed = 0;
    B().ChargeValue = charge;
    B().CriticalHit = 0;
    Mouse(120, 100, 2);
    UpdateSwordCharge();
    return B().CriticalHit;
  };
  // A roll below 0.1 is critical at full charge and draws nothing below it.
  Randomize(SeedWhere(1, [](const std::vector<float>& r) { return 100 * r[0] < 10; }));
  // The order matters: the seed promises a low value for the first roll only. If swing(53) drew a
  // number, swing(54) would get the second one, of which nothing is known.
  EXPECT_EQ(swing(53), 0);
  EXPECT_EQ(swing(54), 1);
  EXPECT_EQ(B().CriticalMark, 1);
  Randomize(SeedWhere(1, [](const std::vector<float>& r) { return 100 * r[0] >= 10; }));
  EXPECT_EQ(swing(54), 0);
  // Title 9 triples the chance: 30 %.
  GameState.TitleState[9] = 2;
  // A roll from 10 up to 30 fails at the plain 10 % and passes at 30 %, so a critical hit here
  // must come from the title.
  Randomize(SeedWhere(
      1, [](const std::vector<float>& r) { return 100 * r[0] >= 10 && 100 * r[0] < 30; }));
  EXPECT_EQ(swing(54), 1);
}

TEST_F(PlayerActionsTest, TwoHitsAndSparksAtFullChargeOrUnderTitleTwo) {
  WearSword();
  const auto swing = [&](int16_t charge) {
    B().BattleInputMode = 1;
    B().AimX = B().AimY = 100;
    B().ChargeSpeed = 0;
    B().ChargeValue = charge;
    // Emptying the pool makes each later count that of a single swing.
    for (auto& s : B().PlayerShots) s.Active = 0;
    Mouse(120, 100, 2);
    UpdateSwordCharge();
  };
  B().CombatValues[0] = 3;
  B().CombatValues[9] = 1;
  swing(54);
  EXPECT_EQ(B().SwingHits, -1);
  int shots = 0;
  for (const auto& s : B().PlayerShots) shots += s.Active == -1;
  EXPECT_EQ(shots, 3);
  EXPECT_EQ(B().PlayerShots[0].Element, 5);
  EXPECT_EQ(B().PlayerShots[0].Damage, 10);
  swing(20);
  EXPECT_EQ(B().SwingHits, 0);
  // Either the title or a full charge sets SwingHits to -1. With both, the shots are released once
  // for each, 3 + 3.
  GameState.TitleState[2] = 2;
  swing(20);
  EXPECT_EQ(B().SwingHits, -1);
  swing(54);  // the extras twice
  shots = 0;
  for (const auto& s : B().PlayerShots) shots += s.Active == -1;
  EXPECT_EQ(shots, 6);
}

TEST_F(PlayerActionsTest, ASwingEndsByItsFramesOrItsReach) {
  WearSword(95);
  const auto start = [&] {
    B().BattleInputMode = 2;
    B().SwingFrames = 9;
    B().TrailX.fill(100);
    B().TrailY.fill(100);
    B().SwordBonus = 5;
  };
  start();
  int frames = 0;
  while (B().BattleInputMode == 2) {
    Mouse(100, 100, 0);
    UpdateSwordSwing();
    ++frames;
  }
  EXPECT_EQ(frames, 9);
  EXPECT_EQ(B().SwordBonus, 0);
  // 25 pixels a frame: after four frames the trail spans 100 > 95.
  start();
  frames = 0;
  float x = 100;
  // The reach is checked before the new point is taken. After three moves the span is 75, within
  // 95; the fifth update finds 100 to 200, ends the swing and leaves out the cursor's 225, so the
  // aim point is 200.
  while (B().BattleInputMode == 2) {
    x += 25;
    Mouse(x, 100, 0);
    UpdateSwordSwing();
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(B().AimX, 200);  // the newest trail point when it ended
  // Reach 5 still swings for one frame.
  WearSword(5);
  B().BattleInputMode = 1;
  B().AimX = B().AimY = 100;
  Mouse(120, 100, 2);
  UpdateSwordCharge();
  EXPECT_EQ(B().SwingFrames, 1);
  UpdateSwordSwing();
  EXPECT_EQ(B().BattleInputMode, 0);
}

TEST_F(PlayerActionsTest, ThreeMagicPointsStoreThreeMoreVerticesThenTheCircleEnds) {
  B().BattleMP = 3;
  // The press stores vertex 0 free of charge. A later corner takes two updates, because a rest
  // means that the cursor stands where the update before saw it.
  Mouse(100, 100, 0, 1);
  UpdateAimMode();
  ASSERT_EQ(B().BattleInputMode, 3);
  EXPECT_EQ(TakePlayedSounds(), std::vector<int>{7});
  // A rest right after the press stores vertex 1 on vertex 0, for a magic point.
  Mouse(100, 100, 0, 2);
  UpdateMagicDrawing();
  EXPECT_EQ(CircleVertexCount, 2);
  EXPECT_EQ(B().BattleMP, 2);
  EXPECT_EQ(CircleVertices[1].X, 100);
  const std::pair<float, float> corners[] = {{120, 60}, {140, 100}};
  for (auto [x, y] : corners) {
    Mouse(x, y, 0, 2);  // moving
    UpdateMagicDrawing();
    Mouse(x, y, 0, 2);  // resting
    UpdateMagicDrawing();
  }
  EXPECT_EQ(CircleVertexCount, 4);
  EXPECT_EQ(B().BattleMP, 0);
  EXPECT_EQ(B().BattleInputMode, 3);
  // The next rest finishes the circle and still stores its vertex.
  Mouse(100, 120, 0, 2);
  UpdateMagicDrawing();
  Mouse(100, 120, 0, 2);
  UpdateMagicDrawing();
  EXPECT_EQ(B().BattleInputMode, 0);
  EXPECT_EQ(B().BattleMP, -1);
  EXPECT_EQ(CircleVertexCount, 5);
  EXPECT_EQ(B().AimX, 100);
  EXPECT_EQ(B().AimY, 120);
}

TEST_F(PlayerActionsTest, TheTwentyFirstVertexOverwritesTheFirst) {
  B().BattleMP = 50;
  Mouse(10, 10, 0, 1);
  UpdateAimMode();
  // The first update of each pair sees a move, the second a rest that stores the vertex. The press
  // took index 0, so i 19 lands at index 19 with x 200, and i 20 wraps to index 0 with x 210 and
  // the count back at 1.
  for (int i = 1; i <= 20; ++i) {
    Mouse(float(10 + 10 * i), 10, 0, 2);
    UpdateMagicDrawing();
    UpdateMagicDrawing();
  }
  EXPECT_EQ(CircleVertexCount, 1);
  EXPECT_EQ(CircleVertices[19].X, 200);
  EXPECT_EQ(CircleVertices[0].X, 210);
  int sparkles = 0;
  for (const auto& v : B().VertexSparkles) sparkles += v.Active == -1;
  EXPECT_EQ(sparkles, 7);  // the pool is full
  // Letting go ends the circle (no spell here) and clears the sparkles.
  Mouse(210, 10, 0, 0);
  UpdateMagicDrawing();
  EXPECT_EQ(B().BattleInputMode, 0);
  for (const auto& v : B().VertexSparkles) EXPECT_EQ(v.Active, 0);
}

TEST_F(PlayerActionsTest, ASealAbandonsTheCircle) {
  B().BattleMP = 5;
  Mouse(100, 100, 0, 1);
  UpdateAimMode();
  // Set after the press, since a sealed player could not have started the circle. Abandoning it
  // spends no point and puts the shield at the cursor.
  B().StatusTimers[3] = 1;
  Mouse(130, 90, 0, 2);
  UpdateMagicDrawing();
  EXPECT_EQ(B().BattleInputMode, 0);
  EXPECT_EQ(B().ShieldX, 130);
  EXPECT_EQ(B().BattleMP, 5);
}

TEST_F(PlayerActionsTest, EscapeCountsLeftPresses) {
  // Effect 9 takes one press off the three. Under title 0 the whole-number third of 2 clicks is 0,
  // yet one press is still needed.
  struct Case {
    const char* Name;
    uint8_t Clicks;
    uint8_t Effect;
    bool TitleZero;
    int Presses;  // to escape
  } cases[] = {{"three clicks", 3, 255, false, 3},
               {"three clicks with effect 9", 3, 9, false, 2},
               {"one click", 1, 255, false, 1},
               {"two clicks under title 0, 2 \\ 3 = 0", 2, 255, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EnemyRecord e = PlainEnemy();
    e.EscapeClicks = c.Clicks;
    WriteEnemies({e});
    GameState.EquippedAccessory = c.Effect == 255 ? 99 : 9;
    GameState.TitleState[0] = c.TitleZero ? 2 : 0;
    SetUpBattle(0);
    B().BattleInputMode = 4;
    int presses = 0;
    int16_t escaped = 0;
    // The limit of 10 stops the loop if the escape never comes, so that a wrong count fails the
    // comparison below and does not hang the test.
    while (escaped == 0 && presses < 10) {
      Mouse(2, 2, 1);
      escaped = UpdateEscape();
      ++presses;
      Mouse(2, 2, 2);
      if (escaped == 0) {
        EXPECT_EQ(UpdateEscape(), 0);  // holding counts nothing
      }
    }
    EXPECT_EQ(presses, c.Presses);
  }
  // A right press leaves with the count cleared; an enemy without clicks cannot be fled.
  B().BattleInputMode = 4;
  // Stands for two presses already counted. The 0 expected afterwards means that a later attempt
  // to flee starts afresh.
  B().CombatValues[14] = 2;
  Mouse(2, 2, 0, 1);
  EXPECT_EQ(UpdateEscape(), 0);
  EXPECT_EQ(B().BattleInputMode, 0);
  EXPECT_EQ(B().CombatValues[14], 0);
  B().BattleEnemyData.EscapeClicks = 0;
  B().BattleInputMode = 4;
  Mouse(2, 2, 1);
  EXPECT_EQ(UpdateEscape(), 0);
  EXPECT_EQ(B().BattleInputMode, 0);
}

}  // namespace
}  // namespace battle_test
