// The object pools, their movement and what the battle frame draws of them.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle.h"
#include "battle_fixture.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/game_state.h"

namespace battle_test {
namespace {

// Every test here starts with a battle already set up against enemy kind 0, the fixture's plain
// enemy, and then works on the pools and fields of the battle state directly.
class BattleObjectsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetUpBattle(0);
  }
  // The Active flags hold -1 for a taken entry and 0 for a free one, so the comparison is with -1;
  // adding the flags up would give a negative count.
  template <class Pool>
  static int Active(const Pool& pool) {
    int n = 0;
    for (const auto& e : pool) n += e.Active == -1;
    return n;
  }
  static uint16_t Screen(int x, int y) { return BackBuffer.Row(y)[x]; }
  // Slot 3 holds the battle sheet. The fixture colours it by x and y, so a screen pixel equal to a
  // sheet pixel tells which part was drawn. Pixels are 16 bits wide, so close neighbours can share
  // a colour.
  static uint16_t Sheet(int x, int y) { return PictureSlot[3].Row(y)[x]; }
  void ClearScreen() { FillRect(0, 0, 0, 0, 0, 320, 240); }
};

TEST_F(BattleObjectsTest, FullPoolsMakeNothingButTheDamageStillCounts) {
  // The first four loops each ask for one entry more than their pool has, such as 34 shots for 33
  // places. The eleven damage numbers just fill theirs, so the 99 that follows finds no place but
  // must still reach MaxDamage.
  for (int i = 0; i < 34; ++i) SpawnEnemyShot(10, 10, 0, 0, 0, 2, 0, 5, 0, 255, 0);
  for (int i = 0; i < 18; ++i) SpawnPlayerShot(10, 10, 0, 0, 0, 2, 0, 5, 0, 0, -1);
  for (int i = 0; i < 17; ++i) SpawnHitFlash(10, 10);
  for (int i = 0; i < 8; ++i) AddBattleVertexSparkle(10, 10);
  for (int i = 0; i < 11; ++i) SpawnDamageNumber(10, 10, 5);
  SpawnDamageNumber(10, 10, 99);
  EXPECT_EQ(Active(B().EnemyShots), 33);
  EXPECT_EQ(Active(B().PlayerShots), 17);
  EXPECT_EQ(Active(B().HitFlashes), 16);
  EXPECT_EQ(Active(B().VertexSparkles), 7);
  EXPECT_EQ(Active(B().DamageNumbers), 11);
  EXPECT_EQ(GameState.MaxDamage, 99);
  // Sparks: 3 to 5 particles each, until the 21 entries are taken.
  for (int i = 0; i < 10; ++i) SpawnSparks(50, 50);
  // Ten calls ask for at least 30 particles, so the pool is full whatever the rolls give.
  EXPECT_EQ(Active(B().Particles), 21);
}

TEST_F(BattleObjectsTest, SparksAreThreeToFiveParticlesOfPeriodOneToThree) {
  for (int round = 0; round < 20; ++round) {
    // Emptying the pool first makes the count that of one burst, and leaves room for its largest
    // size of 5. The rounds repeat because count, period and speed are random.
    for (auto& p : B().Particles) p.Active = 0;
    SpawnSparks(50, 60);
    const int n = Active(B().Particles);
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 5);
    for (const Particle& p : B().Particles) {
      if (p.Active == 0) continue;
      EXPECT_EQ(p.X, 50);
      EXPECT_GE(p.Period, 1);
      EXPECT_LE(p.Period, 3);
      EXPECT_LE(std::fabs(p.VX), 4.0f);
    }
  }
}

TEST_F(BattleObjectsTest, PeriodTwoReachesFrameSixAfterTwelveFramesAndEightAfterSixteen) {
  SpawnEnemyShot(100, 100, 0, 0, 0, 2, 0, 5, 0, 255, 0);
  const BattleShot& s = B().EnemyShots[0];
  for (int f = 1; f <= 16; ++f) {
    MoveBattleObjects();
    // Frame is the number of moves divided by the period, rounded down: 11 / 2 gives 5, 12 / 2
    // gives 6, 15 / 2 gives 7.
    if (f == 11 || f == 12 || f == 15) {
      EXPECT_EQ(s.Frame, f == 11 ? 5 : f == 12 ? 6 : 7) << f;
    }
  }
  EXPECT_EQ(s.Frame, 8);
}

TEST_F(BattleObjectsTest, AnOrbitTurnsInThirtySixFramesAboutTheAttacksOrigin) {
  B().EnemyOriginX = 160;
  B().EnemyOriginY = 120;
  // The spawn point 0, 0 plays no part. Each move sets the position from EnemyOriginX and
  // EnemyOriginY with radii 40 and 20, the angle going 10 degrees further, so it is back at 0
  // after 36 moves.
  SpawnEnemyShot(0, 0, 40, 20, 10, 255, 0, 5, 0, 255, 0);
  const BattleShot& s = B().EnemyShots[0];
  for (int f = 1; f <= 36; ++f) {
    MoveBattleObjects();
    const double a = 10.0 * f * 3.1415926535 / 180;
    EXPECT_NEAR(s.X, 160 + 40 * std::cos(a), 1e-3) << f;
    EXPECT_NEAR(s.Y, 120 + 20 * std::sin(a), 1e-3) << f;
  }
  EXPECT_EQ(s.Angle, 0);
  // An orbit that reaches beyond the screen frees the shot there.
  B().EnemyOriginX = 300;
  // The next angle is 10 degrees, which puts X at 300 + 40 x 0.985 = 339.4, past the screen's
  // width of 320.
  MoveBattleObjects();
  EXPECT_EQ(s.Active, 0);
}

TEST_F(BattleObjectsTest, AHomingShotAcceleratesTowardsTheEnemyAndSwingsAboutIt) {
  // The enemy's centre is (160, 192).
  SpawnPlayerShot(100, 192, 0, 0, 0, 255, 0, 5, 0, 1, -1);
  const BattleShot& s = B().PlayerShots[0];
  MoveBattleObjects();
  EXPECT_EQ(s.VX, 2);
  EXPECT_EQ(s.VY, 0);  // level with it
  float farthest = 0;
  bool passed = false;
  for (int f = 0; f < 40; ++f) {
    MoveBattleObjects();
    // The farthest X counts only once the shot is past the centre. Going beyond 170 shows that it
    // overshoots and swings, where a shot that stopped on the enemy would fail.
    passed = passed || s.X > 160;
    if (passed) farthest = std::max(farthest, s.X);
  }
  EXPECT_TRUE(passed);
  EXPECT_GT(farthest, 170);
  EXPECT_EQ(s.Active, -1);  // not freed at the edge
}

TEST_F(BattleObjectsTest, DamageNumbersJumpThreeTimesInSixteenFrames) {
  SpawnDamageNumber(50, 100, 7);
  const DamageNumber& d = B().DamageNumbers[0];
  std::vector<int> ys;
  for (int f = 0; f < 16; ++f) {
    MoveBattleObjects();
    ys.push_back(d.Y);
  }
  // From 100 the number rises 12 in steps of 3, then 4 in steps of 2, then 2 in steps of 1. The
  // jumps take 8, 4 and 4 frames, and the last landing frees the entry.
  EXPECT_EQ(ys,
            (std::vector<int>{97, 94, 91, 88, 91, 94, 97, 100, 98, 96, 98, 100, 99, 98, 99, 100}));
  EXPECT_EQ(d.Active, 0);
}

TEST_F(BattleObjectsTest, DamageNumbersShowOneTwoOrThreeDigits) {
  struct Case {
    int16_t Value;
    bool Hundreds, Tens;
  } cases[] = {{5, false, false}, {57, false, true}, {250, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    ClearScreen();
    // Numbers of the earlier cases would otherwise be drawn again and light the digit places that
    // this case expects to be black.
    for (auto& d : B().DamageNumbers) d.Active = 0;
    SpawnDamageNumber(100, 50, c.Value);
    DrawDamageNumbers();
    EXPECT_EQ(Screen(103, 52) != 0, c.Hundreds);
    EXPECT_EQ(Screen(110, 52) != 0, c.Tens);
    // The units digit's sheet cell.
    EXPECT_EQ(Screen(118, 52), Sheet(112 + 8 * (c.Value % 10) + 4, 9));
  }
}

TEST_F(BattleObjectsTest, TheFullHeightSheetShowsTheGlowsAndTheWall) {
  ClearScreen();
  CreatePictureSurface(1, 320, 240);
  B().SpellGlowKind = 2;
  B().SpellGlowTimer = 5;
  B().WallRect = {200, 40, 264, 104};
  DrawBattle();
  // The barrier glow at 240 - 24 x 5 from row 320 of the sheet.
  EXPECT_EQ(Screen(10, 121), Sheet(10, 321));
  // Every wall tile comes from row 368; a 64 x 64 wall shows 5 x 5 of them.
  for (int c = 0; c < 5; ++c) {
    // The fifth tile starts at x = 264, on the wall's right edge. Any of the three tiles at sheet
    // x 0, 16 and 32 may stand in a place, so each is accepted.
    const uint16_t p = Screen(200 + 16 * c + 1, 40 + 1);
    EXPECT_TRUE(p == Sheet(1, 369) || p == Sheet(17, 369) || p == Sheet(33, 369)) << c;
  }
  // The timer is left at 5, because drawing does not count it down; only the kind and the wall
  // change for the second frame.
  B().SpellGlowKind = 0;
  B().WallRect = {};
  DrawBattle();
  EXPECT_EQ(Screen(10, 191), Sheet(10, 385));  // the heal glow at 240 - 10 x 5
}

TEST_F(BattleObjectsTest, AnEscapeGaugeAgainstNoClicksIsEmpty) {
  CreatePictureSurface(1, 320, 240);
  B().BattleInputMode = 4;
  // Entry 13 is the clicks needed and entry 14 the clicks made. At 0 of 0 there is no ratio to
  // draw, and the gauge must come out empty.
  B().CombatValues[13] = 0;
  B().CombatValues[14] = 0;
  DrawBattle();
  EXPECT_EQ(Screen(199, 121), Sheet(159, 305));  // the gauge, no fill
  B().CombatValues[13] = 4;
  B().CombatValues[14] = 2;
  DrawBattle();
  // The filled gauge lies 8 rows below the empty one on the sheet. At 2 of 4 the fill ends between
  // x = 159 and 161.
  EXPECT_EQ(Screen(199, 121), Sheet(159, 313));  // half filled from the right
  EXPECT_EQ(Screen(161, 121), Sheet(121, 313));
  EXPECT_EQ(Screen(159, 121), Sheet(119, 305));
}

TEST_F(BattleObjectsTest, TheShieldBoxIsSetOnlyInModeZero) {
  CreatePictureSurface(1, 320, 240);
  B().ShieldBoxWidth = 40;
  B().ShieldBoxHeight = 30;
  B().ShieldX = 100;
  B().ShieldY = 100;
  DrawBattle();
  // The box is centred on the shield: 100 - 40 / 2 = 80 and 100 + 30 / 2 = 115.
  EXPECT_EQ(B().ShieldBox.Left, 80);
  EXPECT_EQ(B().ShieldBox.Bottom, 115);
  B().BattleInputMode = 1;
  B().ShieldX = 200;
  DrawBattle();
  // Following the shield to 200 would have put the left edge at 180.
  EXPECT_EQ(B().ShieldBox.Left, 80);
}

}  // namespace
}  // namespace battle_test
