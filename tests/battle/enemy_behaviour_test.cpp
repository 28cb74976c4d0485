// The enemy's choices, moves, preparations and attack scripts.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle.h"
#include "battle_fixture.h"
#include "common/data_error.h"
#include "common/numbers.h"
#include "shell/input.h"

namespace battle_test {
namespace {

// Drives UpdateEnemy one call per frame and checks the enemy's state machine. EnemyState is 0 when
// idle, 1 and 2 while moving right and left, 3 while preparing and 4 while the attack script runs.
// An idle enemy chooses when EnemyWait runs out, so tests set it to 1 to get the choice on the
// next call, or write state 4 directly to skip choice and preparation. Random draws are pinned by
// seeding just before the call that uses them.
class EnemyBehaviourTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetUpBattle(0);
    TakePlayedSounds();
  }
  EnemyRecord& Enemy() { return B().BattleEnemyData; }
  void Chances(std::array<uint8_t, 6> c) {
    // Fills the column of phase 0, the phase these tests stay in. The kinds are overwritten as
    // well, so a test that wants another kind must set it after this call.
    for (size_t i = 0; i < 6; ++i) {
      Enemy().AttackChances(i, 0) = c[i];
      Enemy().AttackKinds(i, 0) = int16_t(i);  // an attack kind per choice
    }
  }
  // The choice made on a roll n (0-100) of the choice.
  int16_t ChoiceOnRoll(int n) {
    // The choice takes the first draw after seeding, so nothing that draws may come between this
    // and UpdateEnemy.
    Randomize(SeedWhere(1, [n](const std::vector<float>& r) { return Int(101 * r[0]) == n; }));
    B().EnemyState = 0;
    B().EnemyWait = 1;
    UpdateEnemy();
    return B().EnemyChoice;
  }
  int Shots() {
    int n = 0;
    for (const BattleShot& s : B().EnemyShots) n += s.Active == -1;
    return n;
  }
};

// The first choice whose running sum is at least the roll wins. With 20 and 30 the sums are 20 and
// 50: roll 20 still gives choice 0, 21 gives 1 and 51 passes the zero chances to reach 5.
TEST_F(EnemyBehaviourTest, TheRollPicksTheChoiceByTheSummedChances) {
  Chances({20, 30, 0, 0, 0, 50});
  const std::pair<int, int16_t> rolls[] = {{0, 0}, {20, 0}, {21, 1}, {50, 1}, {51, 5}, {100, 5}};
  for (auto [n, choice] : rolls) EXPECT_EQ(ChoiceOnRoll(n), choice) << n;
  // A sum below 100 leaves the rest to choice 5, whatever its own chance.
  Chances({30, 30, 0, 0, 0, 0});
  EXPECT_EQ(ChoiceOnRoll(60), 1);
  EXPECT_EQ(ChoiceOnRoll(61), 5);
  EXPECT_EQ(ChoiceOnRoll(100), 5);
  EXPECT_EQ(B().EnemyState, 3);
  EXPECT_EQ(B().EnemyPrepTime, EnemyAttackTable[5].PrepTime);
}

// The chances may not sum to more than 255 (200 + 56 is 256), and 31 is one past the last script
// in the attack table. The message must name the data file and the enemy kind, so that the faulty
// record can be found.
TEST_F(EnemyBehaviourTest, BrokenChoicesEndTheGameNamingTheFile) {
  struct Case {
    const char* Name;
    std::array<uint8_t, 6> Chances;
    int16_t Kind;
  } cases[] = {{"chances above 255", {200, 56, 0, 0, 0, 0}, 0},
               {"attack kind 31", {100}, 31},
               {"attack kind -1", {100}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Chances(c.Chances);
    Enemy().AttackKinds(0, 0) = c.Kind;
    B().EnemyState = 0;
    B().EnemyWait = 1;
    try {
      UpdateEnemy();
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("Data012.dlq"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("enemy kind 0"), std::string::npos) << e.what();
    }
  }
}

TEST_F(EnemyBehaviourTest, AMoveIsClampedAndTakesFiveFrames) {
  // 64 wide at x 230, a right move of 40 to 270 is clamped to 304 - 64 = 240.
  B().EnemyX = 230;
  // Equal limits take the chance out of the distance.
  Enemy().MoveMinX = 40;
  Enemy().MoveMaxX = 40;
  Enemy().AttackWaits(0, 0) = 33;
  // The second draw picks the side, 0 for right and 1 for left; the first belongs to the choice.
  Randomize(SeedWhere(2, [](const std::vector<float>& r) { return Int(2 * r[1]) == 0; }));
  B().EnemyWait = 1;
  UpdateEnemy();
  ASSERT_EQ(B().EnemyState, 1);
  EXPECT_EQ(B().EnemyTargetX, 240);
  EXPECT_FLOAT_EQ(B().EnemyStepX, 1.25f);
  EXPECT_EQ(B().EnemyWait, 33);
  EXPECT_EQ(B().EnemyChoice, 255);
  for (int f = 1; f <= 5; ++f) {
    EXPECT_EQ(B().EnemyState, 1) << f;
    UpdateEnemy();
  }
  EXPECT_EQ(B().EnemyState, 0);
  // The end is not snapped to the target: the five frames cover nine steps of 1.25, 230 + 11.25,
  // and leave the enemy just past 240.
  EXPECT_FLOAT_EQ(B().EnemyX, 241.25f);
  // A left move below 16 stops at 16.
  B().EnemyX = 30;
  Randomize(SeedWhere(2, [](const std::vector<float>& r) { return Int(2 * r[1]) == 1; }));
  B().EnemyWait = 1;
  UpdateEnemy();
  EXPECT_EQ(B().EnemyState, 2);
  EXPECT_EQ(B().EnemyTargetX, 16);
}

// Preparation grows by ChargeSpeed each frame, so 100 at 10 a frame is full on the tenth call. The
// sounds are drained in every frame to prove that the name is announced once, on the third.
TEST_F(EnemyBehaviourTest, ThePreparedAttackShowsItsNameOnThirdFrameAndStartsOnTheTenth) {
  Chances({100, 0, 0, 0, 0, 0});
  EnemyAttackTable[0].PrepTime = 100;
  Enemy().ChargeSpeed = 10;
  B().EnemyWait = 1;
  UpdateEnemy();  // the choice
  ASSERT_EQ(B().EnemyState, 3);
  for (int frame = 1; frame <= 10; ++frame) {
    UpdateEnemy();
    const std::vector<int> sounds = TakePlayedSounds();
    if (frame == 3) {
      EXPECT_EQ(sounds, std::vector<int>{24});
      EXPECT_EQ(TickerLines[0].Text, "攻撃0");
    } else {
      EXPECT_EQ(sounds, std::vector<int>{}) << frame;
    }
    EXPECT_EQ(B().EnemyState, frame == 10 ? 4 : 3) << frame;
  }
  EXPECT_EQ(B().EnemyOriginX, B().EnemyX + 32);
  EXPECT_EQ(B().EnemyNameShown, 0);
}

// Kind 40 has no script in the table: its preparation is a fixed 30 units, which takes three
// frames here, and no name is shown. An attack of 400 must be held at 255 in the shot instead of
// wrapping round to 144.
TEST_F(EnemyBehaviourTest, TheSpecialAttackPreparesThirtyUnitsSilentlyAndFiresOnce) {
  EnemyRecord e = PlainEnemy();
  e.Attack = 400;  // beyond 16-bit arithmetic and the shot's byte
  e.AttackKinds(0, 0) = 40;
  // The changed record goes through the data file and a new SetUpBattle, so the large attack value
  // also passes through the reading of the file.
  WriteEnemies({e});
  SetUpBattle(0);
  TakePlayedSounds();
  B().EnemyWait = 1;
  UpdateEnemy();
  EXPECT_EQ(B().EnemyPrepTime, 30);
  UpdateEnemy();
  UpdateEnemy();
  EXPECT_EQ(B().EnemyState, 3);
  UpdateEnemy();  // 30
  EXPECT_EQ(B().EnemyState, 4);
  EXPECT_TRUE(TickerLines[0].Text.empty());
  UpdateEnemy();
  EXPECT_EQ(TakePlayedSounds(), std::vector<int>{26});
  EXPECT_EQ(Shots(), 1);
  const BattleShot& s = B().EnemyShots[0];
  EXPECT_EQ(s.Damage, 255);
  EXPECT_EQ(s.Impact, 255);
  EXPECT_EQ(s.Status, 255);
  EXPECT_EQ(s.Reflectable, 0);
  EXPECT_TRUE(s.Period == 1 || s.Period == 2);
  EXPECT_EQ(B().EnemyState, 0);
  EXPECT_GE(B().EnemyWait, 20);
  EXPECT_LE(B().EnemyWait, 29);
}

TEST_F(EnemyBehaviourTest, ScriptStepsFireOnTheirFramesInAnyOrder) {
  EnemyAttackRecord& a = EnemyAttackTable[0];
  a = EnemyAttackRecord{};
  a.Name = "三連";
  a.PrepTime = 10;
  for (int i : {0, 1, 2}) {
    a.Steps[size_t(i)].FireFrame = int16_t(i == 0 ? 10 : 3);  // 10, 3, 3: unordered, shared
    a.Steps[size_t(i)].Power = 50;
    a.Steps[size_t(i)].FramePeriod = 2;
    a.Steps[size_t(i)].Status = 255;
    a.Steps[size_t(i)].OffsetX = float(10 * i);
  }
  a.Steps[1].Sound = 6;
  Chances({100, 0, 0, 0, 0, 0});
  Enemy().AttackWaits(0, 0) = 44;
  B().EnemyWait = 1;
  UpdateEnemy();  // choose
  UpdateEnemy();  // prepared
  ASSERT_EQ(B().EnemyState, 4);
  TakePlayedSounds();
  std::vector<int> fired;
  for (int frame = 1; B().EnemyState == 4; ++frame) {
    const int before = Shots();
    UpdateEnemy();
    // Frame and number of shots are packed into one value: 32 means frame 3 with two shots.
    if (Shots() > before) fired.push_back(frame * 10 + (Shots() - before));
  }
  EXPECT_EQ(fired, (std::vector<int>{32, 101}));  // two on frame 3, one on frame 10
  EXPECT_EQ(B().EnemyAttackFrame, 10);
  EXPECT_EQ(B().EnemyWait, 44);
  // Step sounds are stored one higher than the sound played, so 6 plays 5, and the steps left at 0
  // are silent.
  EXPECT_EQ(TakePlayedSounds(), std::vector<int>{5});
  // Damage 50 % of attack 20; weakened: (100 - 50) % first, then x 0.75 at spawn.
  EXPECT_EQ(B().EnemyShots[0].Damage, 10);
  // Slot 0 holds step 1, with its offset of 10, because it fires on frame 3, before step 0 on
  // frame 10.
  EXPECT_EQ(B().EnemyShots[0].X, B().EnemyX + 32 + 10);
}

TEST_F(EnemyBehaviourTest, WeakeningIsAppliedTwiceAndTitleTenHalves) {
  EnemyAttackRecord& a = EnemyAttackTable[0];
  a.Steps[0].Power = 100;
  a.ScreenAnchored = -1;
  a.Steps[0].OffsetX = 4;
  a.Steps[0].OffsetY = -6;
  const auto fire = [&] {
    // Clearing the slots makes the new shot land in slot 0. The lambda returns a copy, so a result
    // stays valid after the next call.
    for (auto& s : B().EnemyShots) s.Active = 0;
    B().EnemyChoice = 0;
    B().EnemyState = 4;
    B().EnemyAttackFrame = 0;
    UpdateEnemy();
    return B().EnemyShots[0];
  };
  Chances({100, 0, 0, 0, 0, 0});
  Enemy().Attack = 30;
  EXPECT_EQ(fire().Damage, 30);
  EXPECT_EQ(fire().X, 164);  // anchored on the screen's centre
  EXPECT_EQ(fire().Y, 114);
  B().EnemyWeakened = 1;
  // Keeps the first draw off 0 on a roll of fifty, so that a 1 in 50 event cannot disturb the
  // case.
  Randomize(SeedWhere(1, [](const std::vector<float>& r) { return Int(50 * r[0]) != 0; }));
  EXPECT_EQ(fire().Damage, 11);  // 15, then 11.25
  GameState.TitleState[10] = 2;
  B().EnemyWeakened = 0;
  EXPECT_EQ(fire().Damage, 15);
}

// Steps left at their defaults do not fire, and with none pending the script ends at once instead
// of holding the enemy in state 4.
TEST_F(EnemyBehaviourTest, AnAttackOfUnusedStepsEndsOnItsFirstFrame) {
  EnemyAttackTable[0] = EnemyAttackRecord{};
  EnemyAttackTable[0].PrepTime = 1;
  Chances({100, 0, 0, 0, 0, 0});
  B().EnemyChoice = 0;
  B().EnemyState = 4;
  B().EnemyAttackFrame = 0;
  UpdateEnemy();
  EXPECT_EQ(B().EnemyState, 0);
  EXPECT_EQ(Shots(), 0);
}

// Two frames of stun use up two calls, and the preparation is lost, not resumed. The unchanged 10
// hit points show that the stun is handled before the poison.
TEST_F(EnemyBehaviourTest, AStunHoldsTheEnemyIdleAndDropsItsAttack) {
  B().EnemyState = 3;
  B().EnemyWait = 0;
  B().EnemyStun = 2;
  B().EnemyPoisoned = 1;
  B().EnemyHP = 10;
  UpdateEnemy();
  UpdateEnemy();
  EXPECT_EQ(B().EnemyState, 0);
  EXPECT_EQ(B().EnemyHP, 10);  // no poison while stunned
  Chances({100, 0, 0, 0, 0, 0});
  B().EnemyPoisoned = 0;
  UpdateEnemy();  // the old wait has run out: it chooses again at once
  EXPECT_EQ(B().EnemyState, 3);
}

TEST_F(EnemyBehaviourTest, ThisPoisonNeverKills) {
  B().EnemyPoisoned = 1;
  B().EnemyHP = 2;
  // A wait longer than the 200 calls keeps the enemy idle, so that no attack comes in between.
  B().EnemyWait = 1000;
  for (int i = 0; i < 200; ++i) UpdateEnemy();
  EXPECT_EQ(B().EnemyHP, 1);
}

// The step is checked when the attack runs, so the error comes out of UpdateEnemy and names file,
// attack kind and step.
TEST_F(EnemyBehaviourTest, AttackStepsOutsideTheirRangesAreReported) {
  EnemyAttackTable[0].Steps[0].Element = 7;
  Chances({100, 0, 0, 0, 0, 0});
  B().EnemyChoice = 0;
  B().EnemyState = 4;
  B().EnemyAttackFrame = 0;
  try {
    UpdateEnemy();
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("data011.dlq: attack kind 0, step 0"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace battle_test
