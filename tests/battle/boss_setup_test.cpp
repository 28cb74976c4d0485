// The boss set-up of every kind, the victory test, and what carries over between bosses.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "boss_fixture.h"
#include "common/data_error.h"
#include "common/random.h"
#include "shell/data_tables.h"
#include "shell/display.h"
#include "shell/flags.h"
#include "shell/game_state.h"

namespace battle_test {
namespace {

// The expected state of one boss slot after the set-up. A Wait of -2 marks a slot that takes no
// turns of its own: an unused one, a minion of kind 1, or a head that has fallen.
struct Placed {
  int16_t Active;
  float X, Y;
  int16_t Wait;
};

// Slot is an index into PictureSlot here, not a boss slot.
struct Picture {
  int Slot;
  int32_t W, H;
};

// Kind and variant are separate numbers: kinds 12 and 15 run as variants 2 and 5, with the same
// placement as kinds 2 and 5 but pictures of their own.
struct KindCase {
  uint8_t Kind;
  int16_t Variant;
  std::vector<Placed> Slots;  // slots 0 on; the rest inactive
  std::vector<Picture> Pictures;
};

// Every draw is 0.5: waits of 25, kind 2's 20 and 100.
TEST_F(BossTest, EachKindFillsItsSlotsAndPictures) {
  const std::vector<KindCase> cases = {
      {0,
       0,
       {{-1, 128, 160, 25}, {-1, 128, 160, 25}, {-1, 128, 160, 25}},
       {{6, 320, 64}, {7, 320, 64}, {8, 320, 64}}},
      {1,
       1,
       {{-1, 128, 160, 25},
        {-1, 128, 160, -2},
        {-1, 128, 160, -2},
        {-1, 128, 160, -2},
        {-1, 128, 160, -2}},
       {{6, 320, 64}, {7, 576, 64}, {10, 576, 64}}},
      {2, 2, {{-1, 80, 120, 20}, {-1, 176, 120, 100}}, {{6, 320, 64}, {7, 320, 64}, {8, 192, 64}}},
      {12, 2, {{-1, 80, 120, 20}, {-1, 176, 120, 100}}, {{8, 192, 64}}},
      {3, 3, {{-1, 112, 32, 80}, {-1, 112, 32, 80}}, {{6, 320, 64}, {8, 320, 249}}},
      {4,
       4,
       {{-1, 128, 120, 25},
        {0, 128, 120, 25},
        {0, 128, 120, 25},
        {0, 128, 120, 25},
        {0, 128, 120, 25}},
       {{6, 320, 64}, {10, 320, 64}}},
      {5,
       5,
       {{-1, 128, 180, 25}, {-1, 104, 116, 25}, {-1, 200, 116, 25}},
       {{6, 720, 120}, {7, 320, 64}, {8, 320, 64}}},
      {15, 5, {{-1, 128, 180, 25}, {-1, 104, 116, 25}, {-1, 200, 116, 25}}, {{6, 720, 120}}},
      {6, 6, {{-1, 80, 48, 25}, {-1, 160, 120, 25}, {-1, 160, 120, 25}}, {{6, 700, 198}}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.Kind));
    // Pictures outlive a set-up. Without this, one loaded by an earlier kind could satisfy a later
    // case, or make kind 6 appear to have a picture for its side slots.
    for (auto& p : PictureSlot) p = gfx::Surface{};
    // The slots are cleared as well, because a set-up leaves some of their fields as it finds
    // them.
    BossSlots = BossSlotsType{};
    ScriptRnd(std::vector<float>(10, 0.5f));
    SetUpKind(c.Kind);
    EXPECT_EQ(BossSlots.BossVariant, c.Variant);
    EXPECT_EQ(BossSlots.TargetSlot, 0);
    for (int i = 0; i < kBossSlotCount; ++i) {
      const BossSlot& s = Slot(i);
      // Slots past the end of the case's list must be inactive with a wait of -2.
      if (size_t(i) >= c.Slots.size()) {
        EXPECT_EQ(s.Active, 0) << i;
        EXPECT_EQ(s.Wait, -2) << i;
        continue;
      }
      const Placed& p = c.Slots[size_t(i)];
      EXPECT_EQ(s.Active, p.Active) << i;
      EXPECT_FLOAT_EQ(s.X, p.X) << i;
      EXPECT_FLOAT_EQ(s.Y, p.Y) << i;
      EXPECT_EQ(s.Wait, p.Wait) << i;
      EXPECT_EQ(s.ChosenAttack, 255) << i;
      EXPECT_EQ(s.SpecialShotPeriod, 2) << i;
    }
    for (const Picture& p : c.Pictures) {
      EXPECT_EQ(PictureSlot[size_t(p.Slot)].Width, p.W) << "picture slot " << p.Slot;
      EXPECT_EQ(PictureSlot[size_t(p.Slot)].Height, p.H) << "picture slot " << p.Slot;
    }
    if (c.Kind == 6) {
      // Its side slots have no picture at all.
      EXPECT_EQ(PictureSlot[7].Width, 0);
      // The final boss begins in phase 1, unlike the other kinds, which matters wherever its
      // attacks are looked up by phase.
      EXPECT_EQ(Slot(0).Phase, 1);
    }
    EXPECT_EQ(PictureSlot[3].Height, 416) << "the battle sheet at its full height";
  }
}

TEST_F(BossTest, TheReductionTakesFromActiveSlotsOnlyAndNeverMoreThanHalf) {
  // Level 10 takes slot 0's attack from 40 to 30. Kind 4's minions are inactive during the set-up,
  // so they keep 40 even though they may be summoned later.
  GameState.SkillLevel[3] = 10;
  SetUpKind(4);
  EXPECT_EQ(BossEnemyData[0].Attack, 30);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(BossEnemyData[size_t(i)].Attack, 40) << i;
  // Level 90 would take away more than the whole attack, so the result stops at half, 20. Kind 0
  // has three active slots and the reduction reaches all of them.
  GameState.SkillLevel[3] = 90;
  SetUpKind(0);
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(BossEnemyData[size_t(i)].Attack, 20) << i;
  // The big boss kinds keep their records' own values.
  GameState.SkillLevel[3] = 0;
  SetUpKind(12);
  // The fixture gives record i 200 + i hit points, so the value tells which record was loaded: 237
  // is record 37 for kind 12, and 234 below is record 34 for kind 15.
  EXPECT_EQ(Slot(0).HP, 237);
  EXPECT_EQ(BossEnemyData[0].Attack, 40);
  SetUpKind(15);
  EXPECT_EQ(Slot(0).MaxHP, 234);
}

TEST_F(BossTest, ImpactBonusAndEscapeClicksDifferFromTheOrdinaryBattle) {
  GameState.EquippedShield = 0;
  GameState.SkillLevel[1] = 20;  // impact reduction 10
  GameState.EquippedAccessory = 0;
  AccessoryTable[0].Effect = 5;
  GameState.TitleState[0] = 2;
  ActiveBattle = &OrdinaryBattle;
  // The ordinary set-up runs first as the yardstick, with the same skill, shield and accessory. It
  // must be the active battle at that moment, and the switch back is needed before B() is read for
  // the boss.
  SetUpBattle(0);
  EXPECT_EQ(OrdinaryBattle.CombatValues[10], 10);
  const int16_t speed = OrdinaryBattle.ShieldSpeed;
  ActiveBattle = &BossBattleState;
  SetUpKind(4);
  // The boss battle adds the accessory's 5 to the reduction of 10, which the ordinary battle does
  // not, while the shield's speed comes out the same in both.
  EXPECT_EQ(B().CombatValues[10], 15);
  EXPECT_EQ(B().ShieldSpeed, speed);
  // The fixture gives record 25 an EscapeClicks of 25. It arrives undivided although a title is
  // held.
  EXPECT_EQ(B().CombatValues[13], 25) << "no title division in a boss battle";
}

TEST_F(BossTest, AShortEnemyFileEndsTheSetUpNamingIt) {
  // Twenty records end at number 19. The error has to name the file, so the exception is caught
  // and its text searched rather than just its type checked.
  records.resize(20);
  Write();
  uint8_t kind = 4;  // record 25 is missing
  try {
    BossSetUpBattle(kind);
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Data012.dlq"), std::string::npos) << e.what();
  }
}

TEST_F(BossTest, TheSetUpOverwritesOnlyWhatItNames) {
  SetUpKind(1);
  // These fields carry over from one set-up to the next, as do the aura's particles, while the
  // phase and the weakening are reset. Code that needs a fresh value must set it itself, as the
  // picture tests do for the aura.
  Slot(2).VariantA = 33;
  Slot(2).VariantB = -12;
  Slot(3).Weakened = 1;
  Slot(0).Phase = 2;
  ElementAura[4].Active = -1;
  SetUpKind(1);
  EXPECT_EQ(Slot(2).VariantA, 33);
  EXPECT_EQ(Slot(2).VariantB, -12);
  EXPECT_EQ(Slot(3).Weakened, 0);
  EXPECT_EQ(Slot(0).Phase, 0);
  EXPECT_EQ(ElementAura[4].Active, -1);
  // The element counter of the last boss runs on.
  SetUpKind(6);
  Slot(0).VariantA = 11;
  SetUpKind(6);
  EXPECT_EQ(Slot(0).VariantA, 11);
}

// Result is -1 for a won battle and 0 for one that goes on. Active is the state of the slots after
// the call, which shows whether the fallen were removed.
struct DefeatCase {
  const char* What;
  uint8_t Kind;
  std::array<int16_t, 5> HP;
  int16_t Result;
  std::vector<int> Sounds;
  std::array<int16_t, 5> Active;
};

TEST_F(BossTest, IsBossDefeatedByVariant) {
  // Variant 2 needs both heads down; the other variants listed are decided by slot 0 alone. The
  // win is settled before any removal: in the last case escort 1 is at 0 too, yet it stays active
  // and no sound 17 is played. A fallen head also stays active here and is removed by the
  // variant's next frame.
  const std::vector<DefeatCase> cases = {
      {"both heads at once", 2, {0, -3, 9, 9, 9}, -1, {}, {-1, -1, 0, 0, 0}},
      {"the left head falls", 2, {0, 50, 9, 9, 9}, 0, {30}, {-1, -1, 0, 0, 0}},
      {"the right head falls", 2, {50, -1, 9, 9, 9}, 0, {30}, {-1, -1, 0, 0, 0}},
      {"the heart", 3, {0, 50, 9, 9, 9}, -1, {}, {-1, -1, 0, 0, 0}},
      {"the mind alone does not win", 3, {50, 0, 9, 9, 9}, 0, {}, {-1, -1, 0, 0, 0}},
      {"satellites stay", 0, {40, 0, -5, 9, 9}, 0, {}, {-1, -1, -1, 0, 0}},
      {"the guardian alone wins", 0, {0, 50, 50, 9, 9}, -1, {}, {-1, -1, -1, 0, 0}},
      {"minions at 0 stay in 1", 1, {5, 0, 0, 0, 0}, 0, {}, {-1, -1, -1, -1, -1}},
      {"the final boss", 6, {-1, 50, 50, 9, 9}, -1, {}, {-1, -1, -1, 0, 0}},
      {"fallen escorts are removed", 5, {50, 0, 20, 9, 9}, 0, {17}, {-1, 0, -1, 0, 0}},
      {"the crawler body wins", 5, {0, 0, 20, 9, 9}, -1, {}, {-1, -1, -1, 0, 0}},
  };
  for (const DefeatCase& c : cases) {
    SCOPED_TRACE(c.What);
    SetUpKind(c.Kind);
    for (int i = 0; i < 5; ++i) Slot(i).HP = c.HP[size_t(i)];
    B().Particles = {};
    EXPECT_EQ(IsBossDefeated(), c.Result);
    EXPECT_EQ(TakePlayedSounds(), c.Sounds);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Slot(i).Active, c.Active[size_t(i)]) << i;
  }
  // Variant 4: a minion at 0 is removed with sparks at its corner.
  SetUpKind(4);
  Slot(3).Active = -1;
  Slot(3).HP = 0;
  Slot(3).X = 77;
  Slot(3).Y = 55;
  // With no particle in use, the sparks start in record 0, where their place can be compared with
  // the minion's corner.
  B().Particles = {};
  EXPECT_EQ(IsBossDefeated(), 0);
  EXPECT_EQ(Slot(3).Active, 0);
  EXPECT_EQ(TakePlayedSounds(), std::vector<int>{17});
  EXPECT_EQ(B().Particles[0].Active, -1);
  EXPECT_FLOAT_EQ(B().Particles[0].X, 77);
  EXPECT_FLOAT_EQ(B().Particles[0].Y, 55);
}

TEST_F(BossTest, AFallenHeadDropsTowardsItsAnchorAndGivesTheOtherPhaseTwo) {
  SetUpKind(2);
  Slot(0).HP = 0;
  Slot(0).X = 80;
  Slot(0).Y = 120;
  EXPECT_EQ(IsBossDefeated(), 0);
  // While a head falls, CentreX and CentreY hold its step for one frame and VariantA counts the
  // frames left. One run of the behaviour therefore moves it from 80 to 80 + 16 = 96, lowers the
  // count from 7 to 6 and makes the slot inactive.
  EXPECT_EQ(Slot(0).VariantA, 7);
  EXPECT_FLOAT_EQ(Slot(0).CentreX, 16);
  EXPECT_FLOAT_EQ(Slot(0).CentreY, 24);
  EXPECT_EQ(Slot(0).Wait, -2);
  EXPECT_EQ(Slot(1).Phase, 2);
  RunBossVariantBehaviour();
  EXPECT_EQ(Slot(0).Active, 0);
  EXPECT_FLOAT_EQ(Slot(0).X, 96);
  EXPECT_EQ(Slot(0).VariantA, 6);
}

TEST_F(BossTest, TheVictoryStopsTheMusicOnEveryMapAndPaysSlotZerosReward) {
  GameState.CurrentMapName = "600.map";
  SetUpKind(2);
  records[13].SkillPoints = 70;
  BossEnemyData[0].SkillPoints = 70;
  GameState.SkillPoints = 5;
  const int16_t kills = GameState.KillCount;
  // The set-up makes audio calls as well. They are dropped so that the stop and the load found
  // below belong to the victory.
  machine->Recorder().ClearCalls();
  QuitToTitle = -1;  // the sequence cut short still pays
  BossShowVictory();
  bool stopped = false, loaded = false;
  for (const audio::AudioCall& c : machine->Recorder().Calls()) {
    stopped = stopped || c.What == audio::AudioCall::kStopMusic;
    loaded =
        loaded || (c.What == audio::AudioCall::kLoadSound && c.Slot == 30 && c.File == "30.wav");
  }
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(loaded);
  // The 70 points of slot 0's record are paid as skill points, 5 + 70 = 75, and again as
  // experience.
  EXPECT_EQ(GameState.SkillPoints, 75);
  EXPECT_EQ(GameState.KillCount, kills + 1);
  EXPECT_EQ(GameState.ExperienceTotal, 70);
  // A head that fell first leaves the break-up to where the other stood.
  SetUpKind(2);
  // 0 means that slot 0's head has finished its fall and has no place of its own any more. The
  // break-up is drawn at slot 0, so the victory copies slot 1's position there first.
  Slot(0).VariantA = 0;
  Slot(1).X = 200;
  Slot(1).Y = 33;
  BossShowVictory();
  EXPECT_FLOAT_EQ(Slot(0).X, 200);
  EXPECT_FLOAT_EQ(Slot(0).Y, 33);
}

TEST_F(BossTest, TheBarrierGlowComesFromTheFullHeightSheet) {
  SetUpKind(0);
  // Without active slots no enemy is drawn over the glow.
  for (BossSlot& s : BossSlots.Slot) s.Active = 0;
  B().SpellGlowKind = 2;
  B().SpellGlowTimer = 5;  // drawn from y 120
  BossDrawBattle();
  // The glow is copied from 200 rows further down the sheet: screen row 130 shows sheet row 330
  // and row 160 shows 360. This needs the sheet's full 416 rows.
  EXPECT_EQ(BackBuffer.Row(130)[10], PictureSlot[3].Row(330)[10]);
  EXPECT_EQ(BackBuffer.Row(160)[300], PictureSlot[3].Row(360)[300]);
}

// The boss battle keeps its own state; only the circle being drawn is shared.
TEST_F(BossTest, TheOrdinaryBattleStateIsLeftAloneButTheCircleIsShared) {
  // Marker values in the ordinary battle. Input and collisions then run on the boss battle's
  // state, and each marker has to survive them.
  OrdinaryBattle.BattleHP = 77;
  OrdinaryBattle.EnemyHP = 5;
  OrdinaryBattle.PlayerShots[3].Active = -1;
  SetUpKind(0);
  B().BattleMP = 5;
  CursorX = 100;
  CursorY = 90;
  // The right click starts the aiming: the boss state goes to mode 3 and the first vertex is
  // stored at the cursor, in the circle variables that both battles use.
  RightClicked = 1;
  BossUpdateAimMode();
  PlayerShot(100, 100, 30);
  BossResolveCollisions();
  EXPECT_EQ(OrdinaryBattle.BattleHP, 77);
  EXPECT_EQ(OrdinaryBattle.EnemyHP, 5);
  EXPECT_EQ(OrdinaryBattle.PlayerShots[3].Active, -1);
  EXPECT_EQ(OrdinaryBattle.BattleInputMode, 0);
  EXPECT_EQ(BossBattleState.BattleInputMode, 3);
  EXPECT_EQ(CircleDrawing, -1);
  EXPECT_EQ(CircleVertexCount, 1);
  EXPECT_FLOAT_EQ(CircleVertices[0].X, 100);
}

}  // namespace
}  // namespace battle_test
