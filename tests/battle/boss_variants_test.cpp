// What each boss variant does every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "boss_fixture.h"
#include "common/random.h"
#include "shell/display.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "support/golden_png.h"

namespace battle_test {
namespace {

using audio::AudioCall;

// VariantA is a satellite's angle in degrees. Slot 1 advances by 5, from 85 to 90, and slot 2 by
// 10, so 350 wraps to 0. They run on an ellipse around (148, 104) with radii of 48 and 32: at 90
// degrees slot 1 is 32 below that point, and at 0 slot 2 is 48 to the right.
TEST_F(BossTest, SatellitesCircleTheGuardianAndWaitWhileItPrepares) {
  SetUpKind(0);
  Slot(0).X = 100;
  Slot(0).Y = 40;
  Slot(1).VariantA = 85;
  Slot(2).VariantA = 350;
  Slot(1).State = 3;
  Slot(1).PrepProgress = 20;
  Slot(2).State = 4;
  RunBossVariantBehaviour();
  EXPECT_EQ(Slot(1).VariantA, 90);
  EXPECT_EQ(Slot(2).VariantA, 0);
  EXPECT_NEAR(Slot(1).X, 148, 1e-3);
  EXPECT_NEAR(Slot(1).Y, 104 + 32, 1e-3);
  EXPECT_NEAR(Slot(2).X, 148 + 48, 1e-3);
  EXPECT_NEAR(Slot(2).Y, 104, 1e-3);
  // The guardian is idle: the satellites keep their own attacks.
  EXPECT_EQ(Slot(1).State, 3);
  EXPECT_EQ(Slot(1).PrepProgress, 20);
  // Once the guardian prepares, the satellites' own attacks are cancelled and the progress of
  // their preparation is lost, not paused.
  Slot(0).State = 3;
  RunBossVariantBehaviour();
  EXPECT_EQ(Slot(1).State, 0);
  EXPECT_EQ(Slot(1).PrepProgress, 0);
  EXPECT_EQ(Slot(2).State, 0);
}

TEST_F(BossTest, MinionsHomeOnTheLichAndStayOnTheScreen) {
  SetUpKind(1);
  struct Case {
    float X, Y;
    int16_t VA, VB;
    float WantX, WantY;
    int16_t WantVA, WantVB;
  };
  // VariantA and VariantB are speeds in sevenths of a pixel. In the first case VariantB gains 3
  // towards the lich, so y moves by 3/7, while x passes 320, is put back to 292 and loses its
  // speed. Leaving at the top or left puts a minion at 0, and leaving at the bottom puts it at
  // 202.
  const std::vector<Case> cases = {
      {319, 100, 20, 0, 292, 100 + 3 / 7.0f, 0, 3},  // past 320: back to 292
      {2, 239, -40, 20, 0, 202, 0, 0},               // below 0 and past 240
      {1, 1, -14, -14, 0, 0, 0, 0},
  };
  Slot(0).X = 150;
  Slot(0).Y = 100;
  for (const Case& c : cases) {
    Slot(3).X = c.X;
    Slot(3).Y = c.Y;
    Slot(3).VariantA = c.VA;
    Slot(3).VariantB = c.VB;
    // For these minions State is an animation frame, not the stage of an attack, so 8 steps to 9
    // and wraps to 0.
    Slot(3).State = 8;
    RunBossVariantBehaviour();
    EXPECT_FLOAT_EQ(Slot(3).X, c.WantX) << c.X;
    EXPECT_NEAR(Slot(3).Y, c.WantY, 1e-4) << c.X;
    EXPECT_EQ(Slot(3).VariantA, c.WantVA) << c.X;
    EXPECT_EQ(Slot(3).VariantB, c.WantVB) << c.X;
    EXPECT_EQ(Slot(3).State, 0) << "the animation wraps at 9";
  }
  // The lich teleports with sound 3 instead of walking.
  Slot(0).State = 1;
  // The two draws give the new x and y, and the slot is idle again in the same update, with no
  // walking frames between.
  ScriptRnd({0.5f, 0.25f});
  int16_t s0 = 0;
  BossUpdateEnemy(s0);
  EXPECT_FLOAT_EQ(Slot(0).X, 160);
  EXPECT_FLOAT_EQ(Slot(0).Y, 84);
  EXPECT_EQ(Slot(0).State, 0);
  EXPECT_EQ(TakePlayedSounds(), std::vector<int>{3});
}

TEST_F(BossTest, TwoHeadsDrawTheTargetEveryFrame) {
  SetUpKind(2);
  // One draw a frame: 0.7 aims at the right head and 0.2 at the left, so the target can change
  // while a shot is in flight.
  ScriptRnd({0.7f, 0.2f});
  RunBossVariantBehaviour();
  EXPECT_EQ(BossSlots.TargetSlot, 1);
  RunBossVariantBehaviour();
  EXPECT_EQ(BossSlots.TargetSlot, 0);
}

TEST_F(BossTest, TheCountdownFadesTheMusicAroundItsForcedAttack) {
  SetUpKind(3);
  machine->Recorder().ClearCalls();
  // Phase 1 starts the countdown. VariantB falls from 80 by one a frame, and VariantA is the
  // stage: 0 fading out, 1 the forced attack, 2 fading in, 3 finished. The attack begins on the
  // frame after VariantB reaches 0.
  Slot(0).Phase = 1;
  for (int i = 0; i < 80; ++i) RunBossVariantBehaviour();
  EXPECT_EQ(Slot(0).VariantB, 0);
  EXPECT_EQ(Slot(0).VariantA, 0);
  RunBossVariantBehaviour();
  EXPECT_EQ(Slot(0).VariantA, 1);
  EXPECT_EQ(Slot(0).State, 3);
  EXPECT_EQ(Slot(0).PrepTime, 300);
  EXPECT_EQ(Slot(0).ChosenAttack, 4);
  // Choice 4 of phase 1 ends as attack kind 21, which starts the music's return.
  BossEnemyData[0].AttackKinds(4, 1) = 21;
  // The forced preparation lasts 300, so a charge of 100 a frame completes it in three updates.
  BossEnemyData[0].ChargeSpeed = 100;
  int16_t s0 = 0;
  for (int i = 0; i < 3; ++i) BossUpdateEnemy(s0);
  EXPECT_EQ(Slot(0).State, 4);
  BossUpdateEnemy(s0);
  BossUpdateEnemy(s0);
  EXPECT_EQ(Slot(0).VariantA, 2);
  for (int i = 0; i < 80; ++i) RunBossVariantBehaviour();
  EXPECT_EQ(Slot(0).VariantB, 80);
  EXPECT_EQ(Slot(0).VariantA, 3);
  std::vector<int32_t> volumes;
  for (const AudioCall& c : machine->Recorder().Calls()) {
    if (c.What == AudioCall::kSetMusicVolume) volumes.push_back(c.Centibels);
  }
  // One volume call for each of the 80 frames down and the 80 frames up. The frame that forces the
  // attack adds none.
  EXPECT_EQ(volumes.size(), 160u);
  // A heart that jumps from phase 0 to 2 never counts down.
  SetUpKind(3);
  Slot(0).Phase = 2;
  for (int i = 0; i < 200; ++i) RunBossVariantBehaviour();
  EXPECT_EQ(Slot(0).VariantA, 0);
  EXPECT_EQ(Slot(0).VariantB, 80);
}

TEST_F(BossTest, SummonsReviveOneMinionAFrameWhichIsNotYetTheTarget) {
  SetUpKind(4);
  Slot(1).Active = -1;
  Slot(3).HP = 0;
  // The revival restores hit points and position but keeps the old wait, so an odd value shows
  // that it was left alone.
  Slot(3).Wait = 17;
  // Slot 1 is active; slot 2 fails its 1 in 400; slot 3 is revived.
  ScriptRnd({0.5f, 0.001f, 0.5f, 0.5f});
  RunBossVariantBehaviour();
  // The target is settled before the revived minion counts, so slot 3 becomes the target one frame
  // later, ahead of slot 1.
  EXPECT_EQ(BossSlots.TargetSlot, 1);
  EXPECT_EQ(Slot(2).Active, 0);
  EXPECT_EQ(Slot(3).Active, -1);
  EXPECT_EQ(Slot(3).HP, Slot(3).MaxHP);
  EXPECT_FLOAT_EQ(Slot(3).X, 160);
  EXPECT_FLOAT_EQ(Slot(3).Y, 80);
  EXPECT_EQ(Slot(3).Wait, 17);
  EXPECT_EQ(TakePlayedSounds(), std::vector<int>{21});
  EXPECT_EQ(ScriptedRndLeft(), 0u);
  ScriptRnd({0.5f});
  RunBossVariantBehaviour();
  EXPECT_EQ(BossSlots.TargetSlot, 3);
}

TEST_F(BossTest, EscortsFollowAndComeBackWithHalfTheirHitPoints) {
  SetUpKind(5);
  // Escort 1 is held at 24 left of and 64 above the boss, giving (76, 116), and escort 2 at 72
  // right of it. A relaunched escort first appears at (204, 180), level with the boss, and takes
  // its place at (172, 116) on the next frame.
  Slot(0).X = 100;
  Slot(0).Y = 180;
  Slot(2).Active = 0;
  Slot(2).MaxHP = 205;
  ScriptRnd({0.9f, 0.001f});  // target 2 is down: the boss; escort 2 relaunched
  RunBossVariantBehaviour();
  EXPECT_EQ(BossSlots.TargetSlot, 0);
  EXPECT_FLOAT_EQ(Slot(1).X, 76);
  EXPECT_FLOAT_EQ(Slot(1).Y, 116);
  EXPECT_EQ(Slot(2).Active, -1);
  EXPECT_EQ(Slot(2).HP, 102);  // 102.5 to even
  EXPECT_FLOAT_EQ(Slot(2).X, 204);
  EXPECT_FLOAT_EQ(Slot(2).Y, 180);
  ScriptRnd({0.9f});
  RunBossVariantBehaviour();
  EXPECT_EQ(BossSlots.TargetSlot, 2);
  EXPECT_FLOAT_EQ(Slot(2).X, 172);
  EXPECT_FLOAT_EQ(Slot(2).Y, 116);
}

TEST_F(BossTest, TheCrawlerJumpsOntoItsTarget) {
  SetUpKind(5);
  BossEnemyData[0].MoveMinX = 30;
  BossEnemyData[0].MoveMaxX = 40;
  Slot(0).X = 100;
  Slot(0).Wait = 1;
  // Choice 0 is a move; left by 30 + Int(40 * 0.5).
  ScriptRnd({0.0f, 0.9f, 0.5f});
  int16_t s0 = 0;
  BossUpdateEnemy(s0);
  EXPECT_FLOAT_EQ(Slot(0).TargetX, 50);
  EXPECT_FLOAT_EQ(Slot(0).StepX, -50 / 24.0f);
  EXPECT_EQ(Slot(0).State, 1);
  float top = 180, x = 0;
  int frames = 0;
  // The limit of 100 frames ends the loop if the jump never returns to idle. A full jump takes 34:
  // the 50 pixels are covered in 24 steps of 50 / 24, and the other 10 frames do not move it
  // sideways.
  while (Slot(0).State != 0 && frames < 100) {
    BossUpdateEnemy(s0);
    top = std::fmin(top, Slot(0).Y);
    ++frames;
  }
  x = Slot(0).X;
  EXPECT_FLOAT_EQ(top, 180 - 78);
  EXPECT_NEAR(x, 50, 1e-3);
  EXPECT_FLOAT_EQ(Slot(0).Y, 180);
  EXPECT_EQ(frames, 34);
  // A target beyond the floor is held at 160.
  Slot(0).X = 150;
  Slot(0).State = 0;
  Slot(0).Wait = 1;
  // A draw of 0.1 jumps right, and 150 + 50 = 200 would pass the limit.
  ScriptRnd({0.0f, 0.1f, 0.5f});
  BossUpdateEnemy(s0);
  EXPECT_FLOAT_EQ(Slot(0).TargetX, 160);
}

TEST_F(BossTest, TheFinalBossChangesElementsAndLosesThemInPhaseTwo) {
  SetUpKind(6);
  // The first draw passes the small chance of a change and the second picks element 3. That
  // element's rate becomes 300 and the others 0.
  ScriptRnd({0.001f, 0.6f});
  RunBossVariantBehaviour();
  EXPECT_EQ(Slot(0).VariantB, 3);
  for (int j = 0; j <= 6; ++j) {
    EXPECT_EQ(BossEnemyData[0].ElementRates[size_t(j)], j == 3 ? 300 : 0) << j;
  }
  // A sword without an element keeps its damage; one of another element does none.
  GameState.EquippedWeapon = 0;
  B().ChargeValue = B().ChargeMax;
  B().AttackElementFlags = {};
  EXPECT_GT(SwordDamageAgainst(BossEnemyData[0], false), 0);
  // The rate of element 1 is now 0, so the sword does nothing. Without a flag no rate is applied
  // at all, which is why the plain sword still hurts although entry 0 is 0 as well.
  B().AttackElementFlags[1] = 1;
  EXPECT_EQ(SwordDamageAgainst(BossEnemyData[0], false), 0);
  Slot(0).Phase = 2;
  // Two rounds show that phase 2 writes the rate back to 100 on both frames, not just on the frame
  // of the change. A VariantB of 255 means no element.
  for (int i = 0; i < 2; ++i) {
    BossEnemyData[0].ElementRates[2] = 7;
    RunBossVariantBehaviour();
    EXPECT_EQ(BossEnemyData[0].ElementRates[2], 100);
    EXPECT_EQ(Slot(0).VariantB, 255);
    EXPECT_EQ(Slot(1).Phase, 1);
  }
  // The aura turns white; one particle is born a frame.
  ScriptRnd({0.75f, 0.25f});
  BossDrawBattle();
  EXPECT_EQ(ElementAura[0].Active, -1);
  EXPECT_EQ(ElementAura[0].R, 255);
  EXPECT_EQ(ElementAura[0].B, 255);
  EXPECT_FLOAT_EQ(ElementAura[0].VX, 8);
  EXPECT_FLOAT_EQ(ElementAura[0].VY, -8);
  EXPECT_EQ(ElementAura[1].Active, 0);
  EXPECT_EQ(ScriptedRndLeft(), 0u) << "the aura's are the frame's only draws";
}

struct LayerCase {
  uint8_t Kind;
  const char* Golden;
  std::function<void()> Arrange;
  int Frames;  // variant frames run before the picture
};

// Each variant's enemy layer over a plain background, with the player's shield on top.
TEST_F(BossTest, EachVariantDrawsItsEnemyLayer) {
  FillRectOnSlot(1, 30, 40, 60, 0, 0, 320, 240);
  const std::vector<LayerCase> cases = {
      {0, "battle/boss_satellites.png", [] { Slot(0).X = 120, Slot(0).Y = 60; }, 9},
      {1, "battle/boss_minions.png",
       [] {
         for (int i = 1; i <= 4; ++i) {
           Slot(i).X = float(30 + 60 * i);
           Slot(i).Y = float(20 * i);
           Slot(i).VariantA = int16_t(7 * i);
           Slot(i).VariantB = int16_t(-5 * i);
         }
       },
       3},
      {2, "battle/boss_necks.png",
       [] {
         Slot(0).X = 40, Slot(0).Y = 40;
         Slot(1).X = 200, Slot(1).Y = 60;
       },
       1},
      {3, "battle/boss_closing_circle.png",
       [] {
         Slot(0).State = 3;
         Slot(0).PrepTime = 300;
         Slot(0).PrepProgress = 100;
       },
       0},
      {4, "battle/boss_summons.png",
       [] {
         Slot(2).Active = -1, Slot(2).X = 60, Slot(2).Y = 50;
         Slot(4).Active = -1, Slot(4).X = 220, Slot(4).Y = 70, Slot(4).State = 3;
       },
       0},
      {5, "battle/boss_escorts.png", [] { Slot(0).State = 2; }, 1},
      {6, "battle/boss_aura_digit.png",
       [] {
         Slot(0).VariantA = 7;
         Slot(0).VariantB = 1;
         Slot(0).X = 190;
       },
       0},
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.Golden);
    // A fixed seed makes the random parts of the picture come out the same on each run.
    Randomize(5);
    // The set-up keeps the aura's particles, so those of an earlier case are removed here.
    ElementAura = {};
    SetUpKind(c.Kind);
    // Has to follow the set-up, which would overwrite the positions and states arranged here.
    c.Arrange();
    for (int i = 0; i < c.Frames; ++i) RunBossVariantBehaviour();
    B().ShieldX = 160;
    B().ShieldY = 200;
    B().ShieldBoxWidth = B().ShieldBoxHeight = 0;
    // The aura builds up over frames, each drawn over the last.
    for (int i = 0; i < (c.Kind == 6 ? 6 : 1); ++i) BossDrawBattle();
    golden::ExpectMatchesGolden(BackBuffer, c.Golden);
  }
}

}  // namespace
}  // namespace battle_test
