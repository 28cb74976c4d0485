// The set-up from the game state and the enemy's record, what a battle carries back, the
// stone shield and the results panel's time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/battle.h"
#include "battle_fixture.h"
#include "common/data_error.h"
#include "shell/drawing.h"
#include "shell/game_state.h"

namespace battle_test {
namespace {

using SetUpBattleTest = BattleTest;

// Checks the numbers on both edges of a battle: what SetUpBattle derives from GameState, the item
// tables and the enemy file, and what EndBattleEffects and CheckStoneShieldBreak write back. Most
// tests run a table of cases through one loop that arrange the globals, call the function and
// compare. Those globals outlive a case, so each loop has to reset or rewrite what its cases
// depend on. The last tests need no battle and check the text of the results panel.
struct SetUpCase {
  std::string Name;
  std::function<void()> Arrange;
  std::function<void(const BattleStateType&)> Check;
};

// The expected values pin down the rounding as well as the formulas: halves go to the even
// neighbour, so 12.5 gives 12 but 7.5 gives 8.
TEST_F(SetUpBattleTest, FormulasFollowTheEquipmentSkillsTitlesAndStatuses) {
  GameStateType& g = GameState;
  const std::vector<SetUpCase> cases = {
      {"charge 60 with sword skill 30",
       [&] {
         g.EquippedWeapon = 0;
         WeaponTable[0].ChargeTime = 60;
         g.SkillLevel[0] = 30;
       },
       [](const BattleStateType& b) { EXPECT_EQ(b.ChargeMax, 54); }},
      {"title 6 halves it",
       [&] {
         g.EquippedWeapon = 0;
         WeaponTable[0].ChargeTime = 60;
         g.SkillLevel[0] = 30;
         g.TitleState[6] = 2;
       },
       [](const BattleStateType& b) { EXPECT_EQ(b.ChargeMax, 27); }},
      {"charge time 1 with title 6 keeps a charge of 1",
       [&] {
         g.EquippedWeapon = 0;
         WeaponTable[0].ChargeTime = 1;
         g.TitleState[6] = 2;
       },
       [](const BattleStateType& b) { EXPECT_EQ(b.ChargeMax, 1); }},
      {"no weapon", [] {}, [](const BattleStateType& b) { EXPECT_EQ(b.ChargeMax, 1); }},
      {"attribute 4 throws sparks",
       [&] {
         g.EquippedWeapon = 0;
         WeaponTable[0].Attribute = 4;
       },
       [](const BattleStateType& b) {
         EXPECT_EQ(b.CombatValues[0], 4);
         EXPECT_EQ(b.CombatValues[9], 1);
       }},
      {"shield with skill 3 and title 5's box",
       [&] {
         g.EquippedShield = 2;  // box 22 x 16, speed 100
         g.SkillLevel[1] = 3;
         g.TitleState[5] = 2;
       },
       [](const BattleStateType& b) {
         EXPECT_EQ(b.ShieldSpeed, 101);
         EXPECT_EQ(b.CombatValues[10], 2);  // 1.5 to even
         // Title 5 widens the box by a quarter: 22 x 1.25 = 27.5 and 16 x 1.25 = 20.
         EXPECT_EQ(b.ShieldBoxWidth, 28);   // 27.5 to even
         EXPECT_EQ(b.ShieldBoxHeight, 20);
       }},
      {"no shield", [] {},
       [](const BattleStateType& b) {
         EXPECT_EQ(b.ShieldSpeed, 100);
         EXPECT_EQ(b.ShieldBoxWidth, 0);
       }},
      {"no armour: one hit point", [] {},
       [](const BattleStateType& b) {
         // A battle always has one hit point beyond the armour's durability, so with no armour
         // that one is all there is.
         EXPECT_EQ(b.BattleHP, 1);
         EXPECT_EQ(b.BattleMaxHP, 1);
       }},
      {"armour with decay",
       [&] {
         g.EquippedArmour = 1;  // max 61
         g.ArmourDurability[1] = 40;
         g.ArmourDecay[1] = 1;
       },
       [](const BattleStateType& b) {
         // Durability plus the one extra point: 40 + 1, and 61 + 1 for the maximum.
         // EndBattleEffects takes the point off again.
         EXPECT_EQ(b.BattleHP, 41);
         EXPECT_EQ(b.BattleMaxHP, 62);
         EXPECT_EQ(b.StatusTimers[2], 1);
       }},
      {"stage 0: no magic points",
       [&] {
         g.StoryStage = 0;
         g.SkillLevel[2] = 10;
         g.MagicPoints = 20;
       },
       [](const BattleStateType& b) {
         // Skill 10 would allow 25 points, but at stage 0 both the maximum and the 20 points held
         // count as nothing.
         EXPECT_EQ(b.BattleMaxMP, 0);
         EXPECT_EQ(b.BattleMP, 0);
       }},
      {"stage 1: magic skill 5 gives 12.5 to even",
       [&] {
         g.StoryStage = 1;
         g.SkillLevel[2] = 5;
         g.MagicPoints = 9;
       },
       [](const BattleStateType& b) {
         // The maximum is 2.5 points a skill level, 5 x 2.5 = 12.5. The 9 points held lie below it
         // and are taken as they are.
         EXPECT_EQ(b.BattleMaxMP, 12);
         EXPECT_EQ(b.BattleMP, 9);
       }},
      {"title 0: 2 escape clicks \\ 3 = 0", [&] { g.TitleState[0] = 2; },
       [](const BattleStateType& b) {
         // Whole-number division by 3, so 3 clicks become 1; a need of 2 clicks has a test of its
         // own below.
         EXPECT_EQ(b.CombatValues[13], 1);  // the plain enemy needs 3
       }},
      {"attack 20 against reduction 10 keeps 10", [&] { g.SkillLevel[3] = 10; },
       [](const BattleStateType& b) { EXPECT_EQ(b.BattleEnemyData.Attack, 10); }},
      {"attack 20 against reduction 11 keeps half", [&] { g.SkillLevel[3] = 11; },
       [](const BattleStateType& b) { EXPECT_EQ(b.BattleEnemyData.Attack, 10); }},
      {"dragon's blood",
       [&] {
         g.SkillLevel[3] = 5;
         g.DragonBloodActive = 1;
       },
       [](const BattleStateType& b) {
         // Skill 5 counts one and a half times: 5 x 1.5 = 7.5.
         EXPECT_EQ(b.CombatValues[11], 8);  // 7.5 to even
         EXPECT_EQ(b.CombatValues[10], 255);
         EXPECT_EQ(b.ChargeSpeed, 24);
       }},
      {"a sealed player starts sealed", [&] { g.MagicSealed = 1; },
       [](const BattleStateType& b) { EXPECT_EQ(b.StatusTimers[3], 1); }},
      {"elements of weapon, armour and accessory",
       [&] {
         g.EquippedWeapon = 0;
         WeaponTable[0].Element = 2;
         g.EquippedArmour = 0;
         ArmourTable[0].ResistElement = 0;
         ArmourTable[0].Special = 2;
         g.EquippedAccessory = 10;
         AccessoryTable[10].ResistElement = 5;
         AccessoryTable[10].AttackElement = 4;
       },
       [](const BattleStateType& b) {
         // Element n sets flag n + 1: the weapon's 2 and the accessory's 4 light flags 3 and 5. In
         // the resist flags, the armour's 0 and the accessory's 5 light flags 1 and 6.
         EXPECT_EQ(b.AttackElementFlags, (std::array<uint8_t, 7>{0, 0, 0, 1, 0, 1, 0}));
         EXPECT_EQ(b.ResistElementFlags, (std::array<uint8_t, 7>{0, 1, 0, 0, 0, 0, 1}));
         EXPECT_EQ(b.StatusImmunities[1], 1);
       }},
      {"the enemy stands at the bottom centre", [] {},
       [](const BattleStateType& b) {
         // EnemyX is the left edge: (320 - 64) / 2 = 128. With a height of 64 the enemy's feet are
         // at 160 + 64 = 224, 16 above the bottom of the view.
         EXPECT_EQ(b.EnemyX, 128);
         EXPECT_EQ(b.EnemyY, 160);
         EXPECT_EQ(b.EnemyHP, 50);
         EXPECT_EQ(b.EnemyChoice, 255);
         // Only the upper bound of the first wait is held, not one exact value.
         EXPECT_LT(b.EnemyWait, 50);
         EXPECT_EQ(b.SpellSlot, 255);
       }},
  };
  for (const SetUpCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The assignment fills the same object that g refers to, so g stays valid and the case starts
    // from a blank state.
    GameState = GameStateType{};
    // 99 stands for an empty equipment slot; a case then puts on only what it names.
    g.EquippedWeapon = g.EquippedShield = g.EquippedArmour = g.EquippedAccessory = 99;
    // These three tables are the ones that the cases write into, so each case gets them back
    // unchanged.
    WeaponTable = test_support::SampleWeapons();
    ArmourTable = test_support::SampleArmour();
    AccessoryTable = test_support::SampleAccessories();
    c.Arrange();
    SetUpBattle(0);
    c.Check(B());
  }
}

// Both sides of the half limit: 30 - 20 = 10 is less than half, so 15 stays, while 30 - 10 = 20 is
// above it and stands. The second set-up starts from the record's 30 again, not from the 15 left
// by the first.
TEST_F(SetUpBattleTest, AttackThirtyAgainstReductionsTwentyAndTen) {
  EnemyRecord e = PlainEnemy();
  e.Attack = 30;
  WriteEnemies({e});
  for (auto [reduction, attack] : {std::pair{20, 15}, {10, 20}}) {
    GameState.SkillLevel[3] = uint8_t(reduction);
    SetUpBattle(0);
    EXPECT_EQ(B().BattleEnemyData.Attack, attack) << reduction;
  }
}

TEST_F(SetUpBattleTest, TitleZeroLeavesTwoClicksAtNothing) {
  EnemyRecord e = PlainEnemy();
  e.EscapeClicks = 2;
  WriteEnemies({e});
  GameState.TitleState[0] = 2;
  SetUpBattle(0);
  EXPECT_EQ(B().CombatValues[13], 0);
}

// One accessory effect a case, over a base whose values are known without it: charge 54, shield
// speed 100 and 25 magic points at most.
TEST_F(SetUpBattleTest, AccessoryEffects) {
  struct Case {
    uint8_t Effect;
    std::function<void(const BattleStateType&)> Check;
  };
  const std::vector<Case> cases = {
      {0, [](const BattleStateType& b) { EXPECT_EQ(b.StatusImmunities[4], 1); }},
      {1, [](const BattleStateType& b) { EXPECT_EQ(b.StatusImmunities[3], 1); }},
      {2, [](const BattleStateType& b) { EXPECT_EQ(b.StatusImmunities[1], 1); }},
      {3, [](const BattleStateType& b) { EXPECT_EQ(b.StatusImmunities[2], 1); }},
      {4, [](const BattleStateType& b) { EXPECT_EQ(b.ChargeMax, 43); }},  // 54 x 0.8 = 43.2
      {5, [](const BattleStateType& b) { EXPECT_EQ(b.ShieldSpeed, 120); }},
      {6,
       [](const BattleStateType& b) {
         EXPECT_EQ(b.BattleMaxMP, 30);  // 25 x 1.2
         EXPECT_EQ(b.BattleMP, 12);     // 10 x 1.2
       }},
      {7, [](const BattleStateType& b) { EXPECT_EQ(b.CombatValues[11], 14); }},
      {12, [](const BattleStateType& b) { EXPECT_EQ(b.CombatValues[9], 1); }},
      {13, [](const BattleStateType& b) { EXPECT_EQ(b.CombatValues[1], 0); }},
      {14, [](const BattleStateType& b) { EXPECT_EQ(b.CombatValues[1], 1); }},
      {15, [](const BattleStateType& b) { EXPECT_EQ(b.CombatValues[1], 2); }},
      {16, [](const BattleStateType& b) { EXPECT_EQ(b.CombatValues[1], 5); }},
      {17, [](const BattleStateType& b) { EXPECT_EQ(b.CombatValues[7], 1); }},
      {18, [](const BattleStateType& b) { EXPECT_EQ(b.CombatValues[7], 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.Effect));
    // GameState is not reset between these cases, so every input that the base values rest on is
    // written again.
    GameState.EquippedWeapon = 0;
    WeaponTable[0].ChargeTime = 60;
    // Skill 30 gives the charge of 54 and skill 10 the 25 magic points; the 0 keeps the shield's
    // speed at the table's 100.
    GameState.SkillLevel = {30, 0, 10, 4};
    // Any stage above 0 would do; at stage 0 there would be no magic points for effect 6 to raise.
    GameState.StoryStage = 2;
    GameState.MagicPoints = 10;
    GameState.EquippedShield = 0;
    ShieldTable[0].Speed = 100;
    GameState.EquippedAccessory = 0;
    AccessoryTable[0].Effect = c.Effect;
    SetUpBattle(0);
    c.Check(B());
  }
}

TEST_F(SetUpBattleTest, AKindPastTheFileEndsTheGameNamingIt) {
  try {
    // The fixture's file holds a single enemy, so the only valid kind is 0.
    SetUpBattle(3);
    FAIL() << "no error";
  } catch (const DataError& e) {
    // The message has to name the file, so that a player with a damaged installation can tell
    // which one is at fault.
    EXPECT_NE(std::string(e.what()).find("Data012.dlq"), std::string::npos) << e.what();
  }
}

// A sheet from another installation may be shorter than the game's own: the slot takes
// the file's height, so the rows it lacks are not drawn instead of drawn black.
TEST_F(SetUpBattleTest, TheBattleSheetSlotTakesTheFilesHeight) {
  // One height below the fixture's 416, the same height, and one above it.
  for (int32_t height : {360, 416, 480}) {
    SCOPED_TRACE(height);
    folder->Write("pic/battle_system.bmp",
                  test_support::Bmp24(416, height, [](int32_t x, int32_t y) {
                    // The fixed 200 keeps every pixel from being black, even where x or y wraps to
                    // 0 at 256.
                    return test_support::RgbTriple{uint8_t(x), uint8_t(y), 200};
                  }));
    SetUpBattle(0);
    EXPECT_EQ(PictureSlot[3].Width, 416);
    // This has to stop the test on failure, because the next check reads row height - 1, which a
    // shorter slot does not have.
    ASSERT_EQ(PictureSlot[3].Height, height);
    EXPECT_NE(PictureSlot[3].Row(height - 1)[7], 0);  // the last row copied, not black
  }
}

// Arrange fills the battle state directly, without SetUpBattle; Check takes no battle, since the
// results land in GameState and the ticker.
struct EndCase {
  std::string Name;
  std::function<void(BattleStateType&)> Arrange;
  std::function<void()> Check;
};

TEST_F(SetUpBattleTest, EndEffectsCarryTheBattleBack) {
  GameStateType& g = GameState;
  const std::vector<EndCase> cases = {
      {"regain 3 % of 25 rounds to 1",
       [&](BattleStateType& b) {
         g.SkillLevel[2] = 10;
         b.BattleMaxMP = 25;
         b.BattleMP = 10;
       },
       [&] { EXPECT_EQ(g.MagicPoints, 11); }},
      {"regain of 0 % is still 1, capped by the skill",
       [&](BattleStateType& b) {
         g.SkillLevel[2] = 10;
         b.BattleMaxMP = 25;
         b.BattleMP = 25;
       },
       [&] { EXPECT_EQ(g.MagicPoints, 25); }},
      {"stage 0: 2 becomes 1",
       [&](BattleStateType& b) {
         g.SkillLevel[2] = 1;
         g.MagicPoints = 2;
         b.BattleMaxMP = 0;
         b.BattleMP = 0;
       },
       [&] { EXPECT_EQ(g.MagicPoints, 1); }},
      {"256 or more gives the skill's cap",
       [&](BattleStateType& b) {
         g.SkillLevel[2] = 100;
         b.BattleMaxMP = 255;
         b.BattleMP = 250;
       },
       [&] { EXPECT_EQ(g.MagicPoints, 250); }},
      {"durability and decay of the worn armour",
       [&](BattleStateType& b) {
         g.EquippedArmour = 4;
         b.BattleHP = 17;
         b.StatusTimers[2] = 1;
       },
       [&] {
         // The extra hit point of the set-up comes off: 17 - 1 = 16.
         EXPECT_EQ(g.ArmourDurability[4], 16);
         EXPECT_EQ(g.ArmourDecay[4], 1);
       }},
      {"a seal stays", [&](BattleStateType& b) { b.StatusTimers[3] = 1; },
       [&] { EXPECT_EQ(g.MagicSealed, 1); }},
      {"dragon's blood wears off", [&](BattleStateType&) { g.DragonBloodActive = 1; },
       [&] {
         EXPECT_EQ(g.DragonBloodActive, 0);
         EXPECT_EQ(TickerLines[0].Text, "竜の血の効果がなくなった。");
       }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.Name);
    GameState = GameStateType{};
    g.EquippedArmour = 99;
    B() = BattleStateType{};
    TickerLines = {};
    c.Arrange(B());
    EndBattleEffects();
    c.Check();
  }
}

// The count has to equal 1000; one less or one more changes nothing.
TEST_F(SetUpBattleTest, TheStoneShieldBreaksAtExactlyOneThousand) {
  GameStateType& g = GameState;
  for (int16_t count : {999, 1000, 1001}) {
    SCOPED_TRACE(count);
    g = GameStateType{};
    g.EventVars[30] = count;
    g.EquippedShield = 3;
    g.BagExtent = 3;
    // A bag cell holds 100 plus the shield's number, so 103 turns into 111 when shield 11 takes
    // over. A second 103 further down shows that every copy is replaced, not just the first.
    g.BagGrid(1, 2) = 103;
    g.BagGrid(1, 3) = 512;  // its second cell points at the head
    g.BagGrid(2, 0) = 103;
    CheckStoneShieldBreak();
    if (count != 1000) {
      EXPECT_EQ(g.EquippedShield, 3);
      EXPECT_EQ(g.BagGrid(1, 2), 103);
      continue;
    }
    // Moving the count on to 1001 keeps the next check from breaking the shield again.
    EXPECT_EQ(g.EventVars[30], 1001);
    EXPECT_EQ(g.ShieldState[3], 3);
    EXPECT_EQ(g.ShieldState[11], 2);
    EXPECT_EQ(g.EquippedShield, 11);
    EXPECT_EQ(g.BagGrid(1, 2), 111);
    EXPECT_EQ(g.BagGrid(1, 3), 512);
    EXPECT_EQ(g.BagGrid(2, 0), 111);
    EXPECT_EQ(TickerLines[0].Text, "ストーンシールドが砕け散った。");
  }
  // Not while its successor is already in use.
  g = GameStateType{};
  g.EventVars[30] = 1000;
  g.ShieldState[11] = 2;
  CheckStoneShieldBreak();
  // The count stays at 1000 here, so a refused break does not use it up.
  EXPECT_EQ(g.EventVars[30], 1000);
}

// The time is in milliseconds and its tenths are cut, not rounded: 9999 gives 0:09.9, not 0:10.0.
// Seconds have two digits, minutes as many as they need.
TEST(VictoryTime, MinutesSecondsAndTenths) {
  EXPECT_EQ(VictoryTimeText(61234), "1:01.2");
  EXPECT_EQ(VictoryTimeText(65300), "1:05.3");
  EXPECT_EQ(VictoryTimeText(600000), "10:00.0");
  EXPECT_EQ(VictoryTimeText(9999), "0:09.9");
}

// The points passed in are those from before the reward: stage 2 shows 150 and 20 apart, stage 3
// their sum, 170. Until stage 2 the second line is empty.
TEST(VictoryPanel, TheStagesAddTheTimeThenTheRewardThenTheSum) {
  using Lines = std::array<std::string, 2>;
  EXPECT_EQ(VictoryPanelLines(0, "魔", 65300, 150, 20), (Lines{"魔撃破", ""}));
  EXPECT_EQ(VictoryPanelLines(1, "魔", 65300, 150, 20), (Lines{"魔撃破　所要時間：1:05.3", ""}));
  EXPECT_EQ(VictoryPanelLines(2, "魔", 65300, 150, 20),
            (Lines{"魔撃破　所要時間：1:05.3", "スキルポイント：150　+ 20"}));
  EXPECT_EQ(VictoryPanelLines(3, "魔", 65300, 150, 20),
            (Lines{"魔撃破　所要時間：1:05.3", "スキルポイント：170"}));
}

}  // namespace
}  // namespace battle_test
