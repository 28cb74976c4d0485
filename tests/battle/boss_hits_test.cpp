// The boss slots' behaviour and the frame's hits: the draws that differ from the ordinary
// battle's, shots and swords against several slots, and the player's side aimed at the
// target slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/spells.h"
#include "boss_fixture.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "shell/input.h"

namespace battle_test {
namespace {

// Runs one frame of a slot's behaviour. The parameter serves as a named variable for
// BossUpdateEnemy, so the tests can pass literals such as Step(1).
int16_t Step(int16_t slot) {
  BossUpdateEnemy(slot);
  return slot;
}

TEST_F(BossTest, NoStunOrPoisonAndStatusesWearOffOneInTwenty) {
  SetUpKind(0);
  Slot(1).Wait = 10;
  B().EnemyStun = 40;
  B().EnemyPoisoned = 1;
  // The scripted draw is bait: a slot with no status flag must leave it in the queue, which the
  // count of 1 below confirms.
  ScriptRnd({0.5f});
  Step(1);
  EXPECT_EQ(Slot(1).Wait, 9) << "no stun holds a slot";
  EXPECT_EQ(ScriptedRndLeft(), 1u) << "nothing is drawn for unflagged slots";
  struct Case {
    int16_t Weakened, Broken;
    std::vector<float> Draws;
    int16_t WantWeakened, WantBroken;
  };
  // The limit is strict: 0.049 ends a status and 0.05 keeps it. The last row sets both flags and
  // shows the order of the draws: 0.9 goes to the weakening, which stays, and 0.01 to the broken
  // armour, which mends.
  for (const Case& c : std::vector<Case>{{1, 0, {0.049f}, 0, 0},
                                         {1, 0, {0.05f}, 1, 0},
                                         {0, 1, {0.01f}, 0, 0},
                                         {1, 1, {0.9f, 0.01f}, 1, 0}}) {
    Slot(1).Weakened = c.Weakened;
    Slot(1).ArmourBroken = c.Broken;
    // A wait of 10 keeps the slot from choosing an action, so the status draws are the only ones
    // this step can use up.
    Slot(1).Wait = 10;
    ScriptRnd(c.Draws);
    Step(1);
    EXPECT_EQ(Slot(1).Weakened, c.WantWeakened);
    EXPECT_EQ(Slot(1).ArmourBroken, c.WantBroken);
    EXPECT_EQ(ScriptedRndLeft(), 0u);
  }
}

TEST_F(BossTest, TheSpecialShotHasItsFixedPeriodAndOneDrawFewer) {
  SetUpKind(0);
  BossEnemyData[1].Attack = 400;  // beyond 16 bits once multiplied
  BossSlot& s = Slot(1);
  s.State = 4;
  s.ChosenAttack = 0;
  BossEnemyData[1].AttackKinds(0, 0) = 40;
  // In state 4 with the counter at 0, a single step fires the shot and also ends the attack, hence
  // the idle state and the new wait checked below.
  s.FrameCounter = 0;
  ScriptRnd({0.5f, 1.0f / 8, 0.99f, 0.5f});
  Step(1);
  const BattleShot& shot = B().EnemyShots[0];
  ASSERT_EQ(shot.Active, -1);
  EXPECT_EQ(shot.Period, 2);
  EXPECT_FLOAT_EQ(shot.VX, 0);
  EXPECT_FLOAT_EQ(shot.VY, -1.875f);
  // The attack of 400 is raised by a factor of 1.09 to 436, which has to be held at 255 before it
  // goes into the byte; plain truncation would leave 180.
  EXPECT_EQ(shot.Damage, 255) << "436 stored as the byte's top";
  EXPECT_EQ(shot.Impact, 255);
  EXPECT_EQ(s.Wait, 25);
  EXPECT_EQ(s.State, 0);
  EXPECT_EQ(ScriptedRndLeft(), 0u);
  EXPECT_EQ(TakePlayedSounds(), std::vector<int>{26});
}

TEST_F(BossTest, AWeakenedSlotHalvesItsShotsAndTheSpawnerDoesNotCutThemAgain) {
  SetUpKind(0);
  BossSlot& s = Slot(0);
  s.State = 4;
  s.ChosenAttack = 0;
  BossEnemyData[0].AttackKinds(0, 0) = 3;
  BossEnemyData[0].Attack = 41;
  s.Weakened = 1;
  s.FrameCounter = 0;
  // The battle-wide flag is set beside the slot's own. If the spawner applied its cut as well, the
  // halved 20 would drop to 15.
  B().EnemyWeakened = 1;
  ScriptRnd({0.9f});  // the weakening stays
  Step(0);
  EXPECT_EQ(B().EnemyShots[0].Damage, 20);  // 20.5 to even, no further 0.75
}

// One scripted move and the target, state and step it must produce. Steps are an eighth of the
// distance: from 100 to 61 is -39, so StepX is -39 / 8. A TargetY of 0 marks a sideways move whose
// target height is not compared.
struct MoveCase {
  uint8_t Kind;
  int16_t Slot;
  std::vector<float> Draws;
  float TargetX, TargetY;
  int16_t State;
  float StepX, StepY;
};

// Every slot stands at (100, 100) with moves of 30-70 and is idle and ready; choice 0
// (the first draw, 0) is the move.
TEST_F(BossTest, MovesByVariant) {
  // For kinds 0 and 6 and for slot 0 of kind 4, the second draw picks the side (0.9 left, 0.1
  // right) and the third the distance from 30 up to below 70: 0.5 gives 30 + 20 = 50, 0.99 gives
  // 30 + 39 = 69. For kind 6 going right, 100 + 69 = 169 is cut to 128, where its 176 pixel
  // picture ends at 304.
  const std::vector<MoveCase> cases = {
      {2, 0, {0.0f, 0.5f, 0.5f}, 61, 77, 1, -39 / 8.0f, -23 / 8.0f},
      {2, 1, {0.0f, 0.5f, 0.5f}, 197, 77, 1, 97 / 8.0f, -23 / 8.0f},
      {3, 0, {0.0f, 0.5f, 0.5f}, 104, 48, 1, 0.5f, -6.5f},
      {4, 2, {0.0f, 0.9f, 0.5f, 0.5f}, 90, 100, 2, -10 / 8.0f, 0},
      {4, 2, {0.0f, 0.1f, 0.5f, 0.25f}, 110, 92, 1, 10 / 8.0f, -1},
      {4, 0, {0.0f, 0.9f, 0.5f}, 50, 0, 2, -50 / 8.0f, 0},
      {0, 1, {0.0f, 0.1f, 0.5f}, 150, 0, 1, 50 / 8.0f, 0},
      {6, 0, {0.0f, 0.9f, 0.99f}, 31, 0, 2, -69 / 8.0f, 0},
      {6, 0, {0.0f, 0.1f, 0.99f}, 128, 0, 1, 28 / 8.0f, 0},  // held at 304 - 176
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.Kind) + " slot " + std::to_string(c.Slot));
    SetUpKind(c.Kind);
    BossSlot& s = Slot(c.Slot);
    s.Active = -1;
    s.X = s.Y = 100;
    s.TargetY = 0;
    s.Wait = 1;
    s.State = 0;
    s.Phase = 0;
    EnemyRecord& e = BossEnemyData[size_t(c.Slot)];
    e.MoveMinX = 30;
    e.MoveMaxX = 70;
    ScriptRnd(c.Draws);
    Step(c.Slot);
    EXPECT_EQ(ScriptedRndLeft(), 0u);
    EXPECT_FLOAT_EQ(s.TargetX, c.TargetX);
    if (c.TargetY != 0) {
      EXPECT_FLOAT_EQ(s.TargetY, c.TargetY);
    }
    EXPECT_EQ(s.State, c.State);
    EXPECT_FLOAT_EQ(s.StepX, c.StepX);
    EXPECT_FLOAT_EQ(s.StepY, c.StepY);
    // A move leaves 255, meaning no attack is chosen.
    EXPECT_EQ(s.ChosenAttack, 255);
    EXPECT_EQ(s.Wait, 30);
  }
  // Escorts never move.
  SetUpKind(5);
  Slot(1).Wait = 1;
  // The one draw is the choice itself. It is used up, yet the slot stays idle, and no side or
  // distance is drawn.
  ScriptRnd({0.0f});
  Step(1);
  EXPECT_EQ(Slot(1).State, 0);
  EXPECT_EQ(ScriptedRndLeft(), 0u);
}

TEST_F(BossTest, OneShotHurtsEveryOverlappingSlotWithItsOwnDraw) {
  SetUpKind(0);
  for (int i = 0; i <= 2; ++i) {
    Slot(i).X = 100;
    Slot(i).Y = 100;
    Slot(i).HP = 100;
  }
  Slot(2).Active = 0;
  BossEnemyData[1].ElementRates[2] = 50;
  PlayerShot(164, 164, 40, 2);  // the corner itself counts
  // Two draws serve the two active slots in slot order. The inactive slot 2 lies under the same
  // shot but takes neither a draw nor damage.
  ScriptRnd({0.5f, 0.0f});
  // The result is 255 while both sides stand, 0 once a slot has fallen below 1 and 1 once the
  // player has.
  EXPECT_EQ(BossResolveCollisions(), 255);
  EXPECT_EQ(Slot(0).HP, 100 - 40);  // x 1.00
  EXPECT_EQ(Slot(1).HP, 100 - 18);  // x 0.90 x 0.5
  EXPECT_EQ(Slot(2).HP, 100);
  EXPECT_EQ(ScriptedRndLeft(), 0u);
  PlayerShot(120, 120, 255);
  ScriptRnd({0.5f, 0.5f});
  EXPECT_EQ(BossResolveCollisions(), 0) << "a slot left below 1";
}

TEST_F(BossTest, TheSwordStrikesFromSlotFourDownOnceOrTwice) {
  SetUpKind(4);
  GameState.EquippedWeapon = 0;
  WeaponTable[0].Attack = 20;
  // All five slots share one place, so only the order of the search decides which of them the
  // blade hits.
  for (int i = 0; i <= 4; ++i) {
    Slot(i).Active = -1;
    Slot(i).X = 100;
    Slot(i).Y = 100;
    Slot(i).HP = 200;
  }
  // Sets up a fully charged swing along a short level trail. Hits of 0 means one strike and -1
  // means two; 255 stands for no weapon attribute. Equal draws make the damage of the two strikes
  // comparable.
  const auto swing = [&](int16_t hits) {
    B().BattleInputMode = 2;
    B().ChargeMax = B().ChargeValue = 50;
    B().CriticalHit = 0;
    B().SwordBonus = 0;
    B().SwingHits = hits;
    B().CombatValues[0] = 255;
    B().TrailX = {120, 140, 140, 140, 140};
    B().TrailY = {120, 120, 120, 120, 120};
    ScriptRnd({0.5f, 0.5f});
    BossResolveCollisions();
  };
  swing(0);
  EXPECT_LT(Slot(4).HP, 200);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(Slot(i).HP, 200) << i;
  swing(-1);
  EXPECT_LT(Slot(3).HP, 200) << "the second hit at the same point";
  EXPECT_EQ(Slot(2).HP, 200);
  EXPECT_EQ(ScriptedRndLeft(), 0u);
  // A broken armour takes 1.3 times.
  Slot(4).HP = Slot(3).HP = 200;
  Slot(4).ArmourBroken = 1;
  swing(-1);
  // Slot 3 took the same strike with whole armour, so its loss is the base figure: a loss of 20
  // there would mean 26 here.
  EXPECT_EQ(200 - Slot(4).HP, CInt((200 - Slot(3).HP) * 1.3));
}

TEST_F(BossTest, WeaponAttributesActOnTheSlotHitAndStunKillAndPoisonDoNothing) {
  SetUpKind(0);
  B().ChargeValue = B().ChargeMax;
  struct Case {
    int16_t Attribute;
    int16_t Weakened, Broken;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {6, 0, 0}, {7, 0, 0}}) {
    Slot(2) = BossSlot{};
    Slot(2).HP = 50;
    B().CombatValues[0] = c.Attribute;
    B().EnemyStun = B().EnemyPoisoned = 0;
    // A draw of 0 would pass any chance test, so a kill roll would show both in the HP and in the
    // emptied queue.
    ScriptRnd({0.0f});
    int16_t slot = 2;
    BossApplyWeaponAttribute(slot);
    EXPECT_EQ(Slot(2).Weakened, c.Weakened) << c.Attribute;
    EXPECT_EQ(Slot(2).ArmourBroken, c.Broken) << c.Attribute;
    EXPECT_EQ(Slot(2).HP, 50) << c.Attribute;
    EXPECT_EQ(B().EnemyStun, 0);
    EXPECT_EQ(B().EnemyPoisoned, 0);
    EXPECT_EQ(ScriptedRndLeft(), 1u) << "no instant-kill draw";
  }
  // Attribute 5 gives magic points back, and the gain stops at the maximum of 40.
  B().CombatValues[0] = 5;
  B().BattleMaxMP = 40;
  B().BattleMP = 30;
  int16_t slot = 0;
  BossApplyWeaponAttribute(slot);
  EXPECT_EQ(B().BattleMP, 40);
}

TEST_F(BossTest, PhasesOnlyRiseAndOnlyWhileIdle) {
  SetUpKind(0);
  // Entry n is the HP level that brings phase n: 90 is under 100 and gives phase 1, 40 is under 50
  // and gives phase 2. Recovering to 150 does not lower the phase, and state 3 holds it back
  // altogether.
  BossEnemyData[0].PhaseThresholds = {32767, 100, 50};
  struct Case {
    int16_t HP, State, Phase, Want;
  };
  for (const Case& c : std::vector<Case>{
           {90, 0, 0, 1}, {40, 0, 0, 2}, {40, 3, 0, 0}, {150, 0, 2, 2}, {90, 0, 2, 2}}) {
    Slot(0).HP = c.HP;
    Slot(0).State = c.State;
    Slot(0).Phase = c.Phase;
    BossResolveCollisions();
    EXPECT_EQ(Slot(0).Phase, c.Want) << c.HP << " " << c.State << " " << c.Phase;
  }
}

// A head preparing or firing choice 2 when the other falls: in phase 2 that choice is a
// sideways move, so the attack is dropped and the head waits as after a move.
TEST_F(BossTest, AnAttackThatThePhaseTurnsIntoAMoveIsDropped) {
  for (const int16_t state : {3, 4}) {
    SCOPED_TRACE(state);
    SetUpKind(2);
    EnemyRecord& e = BossEnemyData[1];
    // The first index is the choice and the second the phase, so choice 2 is attack 3 in phase 0
    // but the move 39 in phase 2.
    e.AttackKinds(2, 0) = 3;
    e.AttackKinds(2, 2) = 39;
    e.AttackWaits(2, 2) = 17;
    BossSlot& s = Slot(1);
    s.State = state;
    s.ChosenAttack = 2;
    s.PrepTime = 100;
    s.FrameCounter = 0;
    Slot(0).HP = 0;
    // This check also lifts the surviving head to phase 2, even in the middle of an attack, unlike
    // the HP thresholds, which wait for an idle slot.
    EXPECT_EQ(IsBossDefeated(), 0);
    ASSERT_EQ(s.Phase, 2);
    Step(1);
    EXPECT_EQ(s.State, 0);
    EXPECT_EQ(s.Wait, 17);
    EXPECT_EQ(s.ChosenAttack, 255);
    for (const BattleShot& shot : B().EnemyShots) EXPECT_EQ(shot.Active, 0);
  }
}

// A shot of 20 with the player's defences, and what must remain of 60 HP. Resistance counts only
// for reflectable shots: 20 less 35 % is 13, leaving 47, while the plain shot still takes 20 with
// the resistance set.
struct PlayerHitCase {
  const char* What;
  int16_t Reflectable;
  int16_t Barrier;
  uint8_t Resist;
  int16_t WantHP;
  uint8_t WantFlash;
  std::vector<int> Sounds;
};

TEST_F(BossTest, ShotsOnThePlayerBarrierAndResistance) {
  const std::vector<PlayerHitCase> cases = {
      {"plain", 0, 0, 1, 40, 1, {15}},
      {"magical", -1, 0, 0, 40, 1, {15}},
      {"magical, resisted: 35 % off", -1, 0, 1, 47, 1, {15}},
      {"stopped by the barrier", -1, 5, 0, 60, 0, {14}},
      {"the barrier does not stop a plain shot", 0, 5, 0, 40, 1, {15}},
  };
  for (const PlayerHitCase& c : cases) {
    SCOPED_TRACE(c.What);
    SetUpKind(0);
    // With no slot active, only the shot against the player can change anything, and the battle is
    // still not reported as won.
    for (BossSlot& s : BossSlots.Slot) s.Active = 0;
    B().BarrierTimer = c.Barrier;
    B().ResistElementFlags = {};
    B().ResistElementFlags[2] = c.Resist;
    BattleShot& s = EnemyShot(20, c.Reflectable, 2);
    s.Status = 4;
    EXPECT_EQ(BossResolveCollisions(), 255);
    EXPECT_EQ(B().BattleHP, c.WantHP);
    EXPECT_EQ(B().PlayerHitFlash, c.WantFlash);
    EXPECT_EQ(TakePlayedSounds(), c.Sounds);
    // This holds for the shot the barrier stopped too: it takes no HP but still starts its status
    // timer.
    EXPECT_EQ(B().StatusTimers[4], 400) << "the status still applies";
  }
  SetUpKind(0);
  EnemyShot(200, 0);
  EXPECT_EQ(BossResolveCollisions(), 1);
}

TEST_F(BossTest, SpellsHomingShotsAndSparksAimAtTheTargetSlotOrbitsAtSlotZero) {
  SetUpKind(4);
  Slot(3).Active = -1;
  Slot(3).X = 200;
  Slot(3).Y = 20;  // centre (232, 52)
  BossSlots.TargetSlot = 3;
  B().SpellSlot = 2;
  // A counter of 0 is the frame on which the bolt leaves. Its speed covers the way to the target's
  // centre in 16 frames: 132 / 16 across and -48 / 16 up.
  B().SpellCounter = 0;
  B().CastX = 100;
  B().CastY = 100;
  BossUpdateSpellEffect();
  const BattleShot& bolt = B().PlayerShots[0];
  ASSERT_EQ(bolt.Active, -1);
  EXPECT_FLOAT_EQ(bolt.VX, (232 - 100) / 16.0f);
  EXPECT_FLOAT_EQ(bolt.VY, (52 - 100) / 16.0f);
  // A homing shot steers to the target; an orbiting enemy shot circles slot 0's centre.
  BattleShot& homing = B().PlayerShots[1];
  homing = BattleShot{};
  homing.X = 100;
  homing.Y = 100;
  homing.Status = 1;
  homing.Period = 9;
  homing.Active = -1;
  BattleShot& orbit = B().EnemyShots[0];
  orbit = BattleShot{};
  orbit.VX = orbit.VY = 10;
  orbit.OrbitStep = 90;
  orbit.Period = 9;
  orbit.Active = -1;
  // With a radius of 10 and an angle of 90 degrees the shot belongs straight below this centre, at
  // (150, 120). Circling the target slot would put it elsewhere.
  Slot(0).CentreX = 150;
  Slot(0).CentreY = 110;
  Slot(1).CentreX = 20;
  BossMoveBattleObjects();
  // The homing shot starts from rest and gains 2 on each axis towards (232, 52), right and up.
  EXPECT_FLOAT_EQ(homing.VX, 2);
  EXPECT_FLOAT_EQ(homing.VY, -2);
  EXPECT_NEAR(orbit.X, 150, 1e-4);
  EXPECT_NEAR(orbit.Y, 120, 1e-4);
  // The three sparks of a full charge fly to the target too.
  GameState.EquippedWeapon = 0;
  B().CombatValues[9] = 1;
  B().BattleInputMode = 1;
  B().ChargeValue = B().ChargeMax;
  B().AimX = 100;
  B().AimY = 100;
  CursorX = 140;
  CursorY = 100;
  LeftClicked = 2;
  // Clears the bolt and the homing shot so that the first spark is found at index 0.
  B().PlayerShots = {};
  BossUpdateSwordCharge();
  EXPECT_FLOAT_EQ(B().PlayerShots[0].VX, (232 - 100) / 16.0f);
  EXPECT_FLOAT_EQ(B().PlayerShots[0].VY, (52 - 100) / 16.0f);
}

TEST_F(BossTest, TheEdgeEscapesOnlyFromTheQueen) {
  SetUpKind(0);
  B().BattleInputMode = 4;
  LeftClicked = 1;
  EXPECT_EQ(BossUpdateEscape(), 0);
  EXPECT_EQ(B().BattleInputMode, 0);
  // For a kind without escape the click only leaves the mode; it is not counted towards an escape.
  EXPECT_EQ(B().CombatValues[14], 0);
  // A flat background makes any gauge visible as a difference between a pixel in its place and one
  // far from it.
  FillRectOnSlot(1, 30, 40, 60, 0, 0, 320, 240);
  for (BossSlot& s : BossSlots.Slot) s.Active = 0;
  B().BattleInputMode = 4;
  BossDrawBattle();
  EXPECT_EQ(BackBuffer.Row(110)[160], BackBuffer.Row(100)[300]) << "no gauge is drawn";
  // Kind 4 with a record that needs no clicks: the first click escapes, and the gauge
  // is drawn empty instead of dividing by 0.
  records[25].EscapeClicks = 0;
  // The changed record must be written out before the set-up below, which loads the boss data
  // anew.
  Write();
  SetUpKind(4);
  B().BattleInputMode = 4;
  BossDrawBattle();
  LeftClicked = 1;
  EXPECT_EQ(BossUpdateEscape(), 1);
}

// One frame of the loop: the slots draw first, then the variant. Kind 2: the waits of the
// set-up, slot 0's choice and move, then the target of the frame.
TEST_F(BossTest, TheVariantDrawsAfterEverySlot) {
  machine->OnFrame = [](int32_t n, const gfx::Surface&) {
    if (n == 2) QuitToTitle = -1;
  };
  // The last two values tell the order: 0.25 gives the move's height of 54 and 0.7 picks target
  // slot 1. Were the variant to draw before the slots, it would get a 0 and these results would
  // shift.
  ScriptRnd({0.0f, 0.0f, 0.0f, 0.5f, 0.25f, 0.7f});
  uint8_t kind = 2;
  // The fixture has already selected the boss state, so the ordinary one is put back here to show
  // that the run switches over by itself and restores what it found.
  ActiveBattle = &OrdinaryBattle;
  EXPECT_EQ(RunBossBattle(kind), 0);
  EXPECT_EQ(ScriptedRndLeft(), 0u);
  EXPECT_FLOAT_EQ(Slot(0).TargetX, 61);
  EXPECT_FLOAT_EQ(Slot(0).TargetY, 54);
  EXPECT_EQ(BossSlots.TargetSlot, 1);
  EXPECT_EQ(ActiveBattle, &OrdinaryBattle);
}

}  // namespace
}  // namespace battle_test
