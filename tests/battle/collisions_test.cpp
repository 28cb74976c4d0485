// Blocks, hits, damage, statuses and the sword.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "battle/battle.h"
#include "battle_fixture.h"
#include "common/numbers.h"
#include "shell/game_state.h"

namespace battle_test {
namespace {

// Checks ResolveCollisions by laying out one frame by hand and reading back what the call changed.
// Fresh builds a known battle, Shot fills an enemy projectile slot and Swing sets up a sword
// stroke; a test then adjusts single values and makes the call. Its return value is checked too:
// 255 while the battle goes on, 0 once the enemy falls, 1 once the player does. Everything goes
// through the shared GameState, WeaponTable and B(), so a test's adjustments must come after
// Fresh, which overwrites them.
class CollisionsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Fresh();
  }
  // A new battle against the plain enemy, from a fresh game state.
  void Fresh() {
    // The game state is replaced before SetUpBattle and the battle values are fixed after it, so
    // neither an earlier case nor the setup decides the hit points or the shield box. The sounds
    // are drained last, so a test sees just those its own calls play.
    GameState = GameStateType{};
    GameState.EquippedWeapon = GameState.EquippedShield = 99;
    GameState.EquippedArmour = GameState.EquippedAccessory = 99;
    WeaponTable = test_support::SampleWeapons();
    SetUpBattle(0);
    B().EnemyPhase = 0;
    B().BattleHP = B().BattleMaxHP = 60;
    B().ShieldBox = {100, 100, 140, 140};
    TakePlayedSounds();
  }
  // An enemy shot whose centre is at (cx, cy).
  BattleShot& Shot(float cx, float cy, uint8_t frame, uint8_t damage = 10, int16_t reflectable = 0,
                   size_t index = 0) {
    // Positions are stored as the top left corner, so a centre of 120 becomes X 104. The slot is
    // cleared first to drop anything an earlier shot left. Active is -1 for a live shot and 0 once
    // it is used up. The returned reference is the slot itself: callers may set more fields, and a
    // later Shot with the same index changes what it shows.
    BattleShot& s = B().EnemyShots[index];
    s = BattleShot{};
    s.X = cx - 16;
    s.Y = cy - 16;
    s.Frame = frame;
    s.Period = 4;
    s.Damage = damage;
    s.Status = 255;
    s.Reflectable = reflectable;
    s.Active = -1;
    return s;
  }
  // A sword swing whose newest segment crosses the enemy's middle.
  void Swing(int16_t charge, int16_t hits = 0) {
    // Charge counts against ChargeMax 54, so 54 is a full swing and 27 half of one. Only the
    // segment from (150, 190) to (170, 190) has any length; the older points coincide. CriticalHit
    // and SwordBonus are cleared here, so a case that needs them must set them after this call.
    GameState.EquippedWeapon = 0;
    WeaponTable[0].Attack = 20;
    B().BattleInputMode = 2;
    B().ChargeMax = 54;
    B().ChargeValue = charge;
    B().SwingHits = hits;
    B().CriticalHit = 0;
    B().SwordBonus = 0;
    B().TrailX = {150, 170, 170, 170, 170};
    B().TrailY = {190, 190, 190, 190, 190};
  }
  static uint32_t Roll5() {
    // The seed is searched for rather than written down, so that the first draw is known to give 5
    // on a ten-way roll. The damages expected in SwordDamage hold for that roll.
    return SeedWhere(1, [](const std::vector<float>& r) { return Int(10 * r[0]) == 5; });
  }
};

// Frame 6 or 7 outside the box leaves the shot flying, while frame 8 must end it one way or the
// other. The box includes its edge: 140 blocks, 141 does not. Input modes 1 and 3 switch blocking
// off, so the same shot in the box at frame 8 hurts in mode 1.
TEST_F(CollisionsTest, FramesSixToEightBlockInTheBoxAndEightHitsOutsideIt) {
  struct Case {
    const char* Name;
    float Cx;
    uint8_t Frame;
    int16_t Mode;
    bool Blocked, Hit;
  } cases[] = {
      {"frame 6 in the box", 120, 6, 0, true, false},
      {"frame 7 on the box's edge", 140, 7, 0, true, false},
      {"frame 6 outside", 141, 6, 0, false, false},
      {"frame 5 in the box", 120, 5, 0, false, false},
      {"frame 8 in the box", 120, 8, 0, true, false},
      {"frame 8 outside", 150, 8, 0, false, true},
      {"frame 8 in the box while charging", 120, 8, 1, false, true},
      {"frame 6 in the box while drawing", 120, 6, 3, false, false},
  };
  // PlayerHitFlash is not reset between cases, so the last one, which follows two hits, also shows
  // that a call without a hit leaves it at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    B().BattleHP = 60;
    B().BattleInputMode = c.Mode;
    const BattleShot& s = Shot(c.Cx, 120, c.Frame);
    EXPECT_EQ(ResolveCollisions(), 255);
    EXPECT_EQ(s.Active, (c.Blocked || c.Hit) ? 0 : -1);
    EXPECT_EQ(B().BattleHP, c.Hit ? 50 : 60);
    EXPECT_EQ(B().PlayerHitFlash, c.Hit ? 1 : 0);
    const std::vector<int> sounds = TakePlayedSounds();
    EXPECT_EQ(sounds, c.Blocked ? std::vector<int>{14}
                      : c.Hit   ? std::vector<int>{15}
                                : std::vector<int>{});
  }
}

// The box is tested again at frame 8 with its position at that moment: x 160 lies outside 100 to
// 140 but inside 140 to 180. The count of 1 shows that the miss was not counted as a use.
TEST_F(CollisionsTest, AShotMissedAtSixIsBlockedAtEightByAMovedBox) {
  BattleShot& s = Shot(160, 120, 6);
  ResolveCollisions();
  EXPECT_EQ(s.Active, -1);
  s.Frame = 8;
  B().ShieldBox = {140, 100, 180, 140};
  ResolveCollisions();
  EXPECT_EQ(B().BattleHP, 60);
  EXPECT_EQ(GameState.ShieldUseCount, 1);
}

// The knock is impact less CombatValues[10]: 12 - 10 moves the shield 2 pixels, 10 - 10 none. Both
// axes are summed so that the test need not know the direction. AimX must stay, as the knock
// shifts the shield and not the point it is steered to.
TEST_F(CollisionsTest, ImpactBeyondTheReductionKnocksTheShield) {
  for (auto [impact, knock] : {std::pair{12, 2.0f}, {10, 0.0f}}) {
    SCOPED_TRACE(impact);
    B().ShieldX = 120;
    B().ShieldY = 120;
    B().AimX = B().AimY = 120;
    B().CombatValues[10] = 10;
    Shot(120, 120, 6).Impact = uint8_t(impact);
    ResolveCollisions();
    const float moved = std::fabs(B().ShieldX - 120) + std::fabs(B().ShieldY - 120);
    EXPECT_FLOAT_EQ(moved, knock);
    EXPECT_EQ(B().AimX, 120);
  }
}

// Half of 21 is 10.5, so the rounding falls on the remaining hit points: 50 leaves 39.5 and 51
// leaves 40.5, and both become 40. Rounding halves up would give 41 for the second.
TEST_F(CollisionsTest, MagicalDamageHalvedByAResistanceRoundsToEven) {
  struct Case {
    int16_t HP;
    bool Resist;
    int16_t Left;
  } cases[] = {{50, true, 40}, {51, true, 40}, {50, false, 29}, {51, false, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.HP) + (c.Resist ? " resisted" : ""));
    B().BattleHP = c.HP;
    B().ResistElementFlags[1] = c.Resist ? 1 : 0;
    Shot(200, 200, 8, 21, -1).Element = 1;
    ResolveCollisions();
    EXPECT_EQ(B().BattleHP, c.Left);
  }
}

// Reflectable -1 marks the shot as magical, which is what the barrier looks at. The final total of
// 7 shows that the 21 points it stopped never entered DamageTakenTotal.
TEST_F(CollisionsTest, TheBarrierStopsMagicalDamageButNotItsStatus) {
  B().BarrierTimer = 5;
  BattleShot& s = Shot(200, 200, 8, 21, -1);
  s.Status = 3;
  ResolveCollisions();
  EXPECT_EQ(B().BattleHP, 60);
  EXPECT_EQ(B().StatusTimers[3], 1);
  EXPECT_EQ(TakePlayedSounds(), (std::vector<int>{15, 14}));
  // A plain shot still hurts under it.
  Shot(200, 200, 8, 7, 0);
  ResolveCollisions();
  EXPECT_EQ(B().BattleHP, 53);
  EXPECT_EQ(GameState.DamageTakenTotal, 7);
}

TEST_F(CollisionsTest, StatusesTheirTimersAndImmunities) {
  struct Case {
    int16_t Status;
    int16_t Timer;
  } cases[] = {{1, 40}, {2, 1}, {3, 1}, {4, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Status);
    B().StatusTimers = {};
    B().StatusImmunities = {};
    Shot(200, 200, 8, 1).Status = uint8_t(c.Status);
    ResolveCollisions();
    EXPECT_EQ(B().StatusTimers[size_t(c.Status)], c.Timer);
    // The timers are cleared again because the first half has just set this one; without that, the
    // 0 expected under immunity could not be told from a leftover.
    B().StatusTimers = {};
    B().StatusImmunities[size_t(c.Status)] = 1;
    Shot(200, 200, 8, 1).Status = uint8_t(c.Status);
    ResolveCollisions();
    EXPECT_EQ(B().StatusTimers[size_t(c.Status)], 0);
  }
}

// Hit points reaching exactly 0 are a loss. The call returns at once, so the same shot's status is
// not applied and the shot in slot 1 is still live.
TEST_F(CollisionsTest, TheLossIsDecidedBeforeTheStatusAndTheRest) {
  B().BattleHP = 5;
  Shot(200, 200, 8, 5).Status = 1;
  Shot(120, 120, 6, 5, 0, 1);  // would be blocked after it
  EXPECT_EQ(ResolveCollisions(), 1);
  EXPECT_EQ(B().StatusTimers[1], 0);
  EXPECT_EQ(B().EnemyShots[1].Active, -1);
}

// Each factor is tried alone against a base of 20. Element rates multiply in turn, 20 x 1.5 = 30
// and 30 x 0.5 = 15, while SwordBonus is added, 20 + 5 = 25.
TEST_F(CollisionsTest, SwordDamage) {
  struct Case {
    const char* Name;
    std::function<void()> Arrange;
    int16_t Damage;
  } cases[] = {
      {"attack 20, skill 10, full charge: 20", [] {}, 20},
      {"elements 1 and 3 against 150 and 50: 30 then 15",
       [this] {
         B().AttackElementFlags[1] = 1;
         B().AttackElementFlags[3] = 1;
         B().BattleEnemyData.ElementRates[1] = 150;
         B().BattleEnemyData.ElementRates[3] = 50;
       },
       15},
      {"half charge", [this] { B().ChargeValue = 27; }, 10},
      {"armour broken", [this] { B().EnemyArmourBroken = 1; }, 26},
      {"critical", [this] { B().CriticalHit = 1; }, 30},
      {"title 3 doubles", [] { GameState.TitleState[3] = 2; }, 40},
      {"physical rate 50", [this] { B().BattleEnemyData.PhysicalRate = 50; }, 10},
      {"a sword bonus", [this] { B().SwordBonus = 5; }, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh();
    GameState.SkillLevel[0] = 10;
    Swing(54);
    c.Arrange();
    // Seeded after the setup and the case's changes, so that no draw made by them can use up the
    // roll meant for the damage.
    Randomize(Roll5());
    const int16_t hp = B().EnemyHP;
    ResolveCollisions();
    EXPECT_EQ(hp - B().EnemyHP, c.Damage);
    EXPECT_EQ(B().SwingHits, 1);
    EXPECT_EQ(B().DamageNumbers[0].Value, c.Damage);
    EXPECT_EQ(B().DamageNumbers[0].X, 134);  // the first point inside, 16 to the left
    EXPECT_EQ(GameState.MaxDamage, c.Damage);
  }
}

// SwingHits is the limiter: a hit is allowed while it is below 1. From 0 the second call does
// nothing; from -1 it goes through 0 to 1 within one call. The earlier damage number is still
// active then, hence 1 + 2 = 3.
TEST_F(CollisionsTest, OneHitPerSwingOrTwoFromMinusOne) {
  GameState.SkillLevel[0] = 10;
  Swing(54, 0);
  ResolveCollisions();
  ResolveCollisions();
  EXPECT_EQ(B().SwingHits, 1);
  int numbers = 0;
  for (const auto& d : B().DamageNumbers) numbers += d.Active == -1;
  EXPECT_EQ(numbers, 1);
  Swing(54, -1);
  ResolveCollisions();  // both in one frame
  EXPECT_EQ(B().SwingHits, 1);
  numbers = 0;
  for (const auto& d : B().DamageNumbers) numbers += d.Active == -1;
  EXPECT_EQ(numbers, 3);
}

TEST_F(CollisionsTest, WeaponAttributesAtFullChargeOrUnderTitleTwo) {
  struct Case {
    int16_t Attribute;
    std::function<bool(const BattleStateType&)> Took;
  } cases[] = {
      {0, [](const BattleStateType& b) { return b.EnemyStun == 40; }},
      {1, [](const BattleStateType& b) { return b.EnemyWeakened == 1; }},
      {2, [](const BattleStateType& b) { return b.EnemyArmourBroken == 1; }},
      {7, [](const BattleStateType& b) { return b.EnemyPoisoned == 1; }},
  };
  for (const Case& c : cases) {
    for (bool titleTwo : {false, true}) {
      SCOPED_TRACE(std::to_string(c.Attribute) + (titleTwo ? " with title 2" : ""));
      Fresh();
      GameState.SkillLevel[0] = 10;
      GameState.TitleState[2] = titleTwo ? 2 : 0;
      Swing(27);  // half charge: damage, but no attribute without the title
      B().CombatValues[0] = c.Attribute;
      ResolveCollisions();
      EXPECT_EQ(c.Took(B()), titleTwo);
    }
  }
  // Attribute 5 gives 15 magic points, capped.
  Fresh();
  // At full charge the attribute works without the title. 10 + 15 would be 25, so BattleMaxMP
  // holds it at 20.
  Swing(54);
  B().CombatValues[0] = 5;
  B().BattleMaxMP = 20;
  B().BattleMP = 10;
  ResolveCollisions();
  EXPECT_EQ(B().BattleMP, 20);
}

// The seed makes the poison take the last point in this call, yet the result stays 255: the fall
// is decided when a hit lands, not when the points run out. The poison is then switched off so
// that the swing alone brings the 0.
TEST_F(CollisionsTest, APoisonedEnemyAtNothingFallsToTheNextHitEvenOfNoDamage) {
  B().EnemyPoisoned = 1;
  B().EnemyHP = 1;
  Randomize(SeedWhere(1, [](const std::vector<float>& r) { return Int(50 * r[0]) == 0; }));
  EXPECT_EQ(ResolveCollisions(), 255);
  EXPECT_EQ(B().EnemyHP, 0);
  B().EnemyPoisoned = 0;
  GameState.SkillLevel[0] = 0;
  Swing(0);  // a swing of no charge does no damage
  EXPECT_EQ(ResolveCollisions(), 0);
  EXPECT_EQ(B().EnemyHP, 0);
}

// An offset of 16 puts the shot's centre 32 into the enemy. The seeded roll of 10 gives a factor
// of 1.00, so 40 x 1.5 = 60, halved by MagicRate to 30.
TEST_F(CollisionsTest, PlayerShotsActAtFrameEightOnTheEnemy) {
  BattleShot& s = B().PlayerShots[0];
  s = BattleShot{};
  s.X = B().EnemyX + 16;
  s.Y = B().EnemyY + 16;
  s.Frame = 8;
  s.Element = 2;
  s.Damage = 40;
  s.Active = -1;
  B().BattleEnemyData.ElementRates[2] = 150;
  B().BattleEnemyData.MagicRate = 50;
  Randomize(SeedWhere(1, [](const std::vector<float>& r) { return Int(20 * r[0]) == 10; }));
  ResolveCollisions();
  EXPECT_EQ(s.Active, 0);
  EXPECT_EQ(B().EnemyHP, 50 - 30);  // 1.00 x 60 x 0.5
  EXPECT_EQ(B().HitFlashes[0].Active, -1);
}

// The last case has the points of phase 2 but state 3, so the phase must wait until the enemy is
// idle again.
TEST_F(CollisionsTest, ThePhaseFollowsTheHitPointsWhileIdle) {
  struct Case {
    int16_t HP, State, Phase;
  } cases[] = {{30, 0, 0}, {19, 0, 1}, {9, 0, 2}, {9, 3, 0}};
  for (const Case& c : cases) {
    B().EnemyPhase = 0;
    B().EnemyHP = c.HP;
    B().EnemyState = c.State;
    ResolveCollisions();
    EXPECT_EQ(B().EnemyPhase, c.Phase) << c.HP << " " << c.State;
  }
}

TEST_F(CollisionsTest, ShieldSpecialsAndArmourReactions) {
  // Starting each block from Fresh empties the player's shot slots, so a shot found in slot 0 was
  // reflected by this very block. Special 4 needs a magical shot and returns 10 damage as 15,
  // special 5 also returns plain ones, and 6 and 2 pay 3 magic points for a magical shot or for
  // element 3.
  const auto block = [&](int16_t special, int16_t reflectable, uint8_t element) {
    Fresh();
    B().CombatValues[3] = special;
    B().BattleMaxMP = 10;
    B().BattleMP = 0;
    Shot(120, 120, 6, 10, reflectable).Element = element;
    ResolveCollisions();
  };
  const auto reflected = [&] { return B().PlayerShots[0].Active == -1; };
  block(4, -1, 0);
  EXPECT_TRUE(reflected());
  EXPECT_EQ(B().PlayerShots[0].Damage, 15);
  block(4, 0, 0);
  EXPECT_FALSE(reflected());
  block(5, 0, 0);
  EXPECT_TRUE(reflected());
  block(6, -1, 0);
  EXPECT_EQ(B().BattleMP, 3);
  block(6, 0, 0);
  EXPECT_EQ(B().BattleMP, 0);
  block(2, 0, 3);  // element code 3 is special 2's
  EXPECT_EQ(B().BattleMP, 3);
  block(2, 0, 2);
  EXPECT_EQ(B().BattleMP, 0);
  // The stone shield counts its blocks up to 1000.
  Fresh();
  GameState.EquippedShield = 3;
  GameState.EventVars[30] = 999;
  for (int i = 0; i < 2; ++i) {
    Shot(120, 120, 6);
    ResolveCollisions();
  }
  EXPECT_EQ(GameState.EventVars[30], 1000);

  Fresh();
  // Armour reactions answer a hit that gets through, so the shot lands outside the box at frame 8
  // with just 1 damage.
  B().CombatValues[6] = 0;
  B().CombatValues[7] = 1;
  B().ChargeSpeed = 140;
  Shot(200, 200, 8, 1);
  ResolveCollisions();
  EXPECT_EQ(B().ChargeSpeed, 150);
  EXPECT_EQ(B().SwordBonus, 5);
}

}  // namespace
}  // namespace battle_test
