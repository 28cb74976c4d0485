// Spells in battle: the delay, each spell's effect window, its shots and its end.
#include "battle/spells.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle.h"
#include "common/random.h"
#include "shell/game_state.h"

namespace {

// Steps the spell effects call by call, without the battle loop around them. A test casts by
// writing the slot, a negative counter and the cast point into the ordinary battle's state, then
// calls UpdateSpellEffect an exact number of times and reads the shots, timers and life it left.
// Slot 255 means that no spell is running. Most tests never move the shots, so these keep the
// positions and speeds they were made with; the bolt and barrier tests also resolve collisions.
class BattleSpell : public ::testing::Test {
 protected:
  // Tests that loop over cases call this again for each one, so it has to reset the whole battle
  // and game state. The fixed seed keeps the random draws the same on each run.
  void SetUp() override {
    OrdinaryBattle = BattleStateType{};
    ActiveBattle = &OrdinaryBattle;
    GameState = GameStateType{};
    GameState.SkillLevel[2] = 30;
    BattleStateType& b = Battle();
    // The enemy's box puts its centre at (160, 80), which the aiming tests rely on: 140 + 40 / 2
    // and 60 + 40 / 2.
    b.EnemyX = 140;
    b.EnemyY = 60;
    b.EnemyWidth = 40;
    b.EnemyHeight = 40;
    b.BattleHP = b.BattleMaxHP = 40;
    Randomize(9);
  }
  // As a recognised circle sets it.
  static void Cast(int16_t s, float x = 100, float y = 100) {
    BattleStateType& b = Battle();
    b.SpellSlot = s;
    // The negative start is the delay, counted in calls of UpdateSpellEffect. From -60 the first
    // effect comes on call 60 or 61, depending on the spell; from -5 it comes on call 6.
    b.SpellCounter = (s == 10 || s == 11) ? -5 : -60;
    b.CastX = x;
    b.CastY = y;
  }
  static int ActiveShots() {
    int n = 0;
    for (const BattleShot& s : Battle().PlayerShots) n += s.Active != 0;
    return n;
  }
};

TEST_F(BattleSpell, DelayWindowAndEndOfEverySpell) {
  // The call that first shows an effect, the shots made, the call that frees the slot.
  const struct {
    int16_t Spell;
    int First, Shots, Freed;
  } cases[] = {{0, 61, 0, 62},  {1, 61, 0, 62}, {2, 61, 1, 62},  {3, 60, 9, 69},  {4, 61, 1, 62},
               {5, 60, 11, 71}, {6, 60, 8, 69}, {7, 60, 16, 76}, {8, 60, 10, 71}, {9, 60, 16, 77},
               {10, 6, 0, 7},   {11, 6, 0, 7},  {12, 0, 0, 62},  {13, 0, 0, 62},  {14, 0, 0, 62},
               {15, 0, 0, 62},  {16, 0, 0, 62}};
  for (const auto& k : cases) {
    SCOPED_TRACE("spell " + std::to_string(k.Spell));
    SetUp();
    // Any change from 39 counts as an effect below, and the maximum of 60 leaves a heal room to
    // show.
    Battle().BattleHP = 39;  // room for a heal
    Battle().BattleMaxHP = 60;
    Cast(k.Spell);
    int first = 0, freed = 0;
    // The limit of 100 lies above the longest spell, which frees its slot on call 77. A spell that
    // never frees it leaves `freed` at 0 and fails.
    for (int call = 1; call <= 100 && freed == 0; ++call) {
      UpdateSpellEffect();
      // A spell may show itself through a shot, healed life, a glow or a wall, so the four signs
      // are checked together. Spells 12 to 16 give none of them, yet still hold the slot until
      // call 62.
      const bool happened = ActiveShots() > 0 || Battle().BattleHP != 39 ||
                            Battle().SpellGlowTimer != 0 || Battle().WallRect.Bottom != 0;
      if (happened && first == 0) first = call;
      if (Battle().SpellSlot == 255) freed = call;
    }
    EXPECT_EQ(first, k.First);
    EXPECT_EQ(ActiveShots(), k.Shots);
    EXPECT_EQ(freed, k.Freed);
  }
}

// Spell 0 takes 10 of 40 to 16, but 39 of 40 only to 40, because the maximum cuts the heal off.
// Spell 1 takes 5 of 21 to 11. The 61st call is the one that heals, so the glow timer is read at
// its full 24.
TEST_F(BattleSpell, HealsTheBattleLifeRoundedAndCapped) {
  const struct {
    int16_t Spell, HP, MaxHP, After;
  } cases[] = {{0, 10, 40, 16}, {0, 39, 40, 40}, {1, 5, 21, 11}, {1, 1, 1, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE("spell " + std::to_string(k.Spell) + " at " + std::to_string(k.HP));
    SetUp();
    Battle().BattleHP = k.HP;
    Battle().BattleMaxHP = k.MaxHP;
    Cast(k.Spell);
    for (int i = 0; i < 61; ++i) UpdateSpellEffect();
    EXPECT_EQ(Battle().BattleHP, k.After);
    EXPECT_EQ(Battle().SpellGlowKind, k.Spell);
    EXPECT_EQ(Battle().SpellGlowTimer, 24);
  }
}

TEST_F(BattleSpell, ShotsOfEachSpellAtMagicSkill30) {
  // Power, period (0: drawn 1-3 or 1-4), element, extra and homing of the first shot.
  const struct {
    int16_t Spell;
    uint8_t Power, Period, Element, Extra, Homing;
  } cases[] = {{2, 40, 2, 1, 0, 0}, {3, 13, 3, 1, 0, 1},  {4, 35, 1, 2, 0, 0},
               {5, 14, 1, 2, 0, 0}, {6, 12, 1, 3, 15, 0}, {7, 18, 1, 3, 30, 0},
               {8, 7, 0, 4, 0, 0},  {9, 20, 0, 4, 0, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE("spell " + std::to_string(k.Spell));
    SetUp();
    Cast(k.Spell);
    // Eighty calls outlast each spell in the table, so its shots have all been made before they
    // are checked.
    for (int i = 0; i < 80; ++i) UpdateSpellEffect();
    for (const BattleShot& s : Battle().PlayerShots) {
      if (s.Active == 0) continue;
      EXPECT_EQ(s.Damage, k.Power);
      // A period of 0 in the table marks a random one, which can only be checked against its
      // range: 1 to 3 for spell 8, 1 to 4 for spell 9.
      if (k.Period != 0) {
        EXPECT_EQ(s.Period, k.Period);
      } else {
        EXPECT_GE(s.Period, 1);
        EXPECT_LE(s.Period, k.Spell == 8 ? 3 : 4);
      }
      EXPECT_EQ(s.Element, k.Element);
      EXPECT_EQ(s.Impact, k.Extra);
      EXPECT_EQ(s.Status, k.Homing);
      EXPECT_EQ(s.Reflectable, -1);
      EXPECT_EQ(s.OrbitStep, 0);
    }
  }
}

TEST_F(BattleSpell, StreamsStartAlongTheirRows) {
  Cast(7);
  // Calls 60 to 75 make one shot each, and call 76 frees the slot. The index in PlayerShots is
  // therefore the order of making.
  for (int i = 0; i < 76; ++i) UpdateSpellEffect();
  const auto& shots = Battle().PlayerShots;
  for (int n = 0; n <= 15; ++n) {
    const BattleShot& s = shots[size_t(n)];
    SCOPED_TRACE(n);
    // The first nine shots start on the cast row from x 68 to 196 and fly right. The other seven
    // start 32 pixels lower, from x 228 back to 132, and fly left.
    if (n <= 8) {
      EXPECT_EQ(s.X, 100 - 32 + 16 * n);
      EXPECT_EQ(s.Y, 100);
      EXPECT_GE(s.VX, 8);
    } else {
      EXPECT_EQ(s.X, 100 + 272 - 16 * n);
      EXPECT_EQ(s.Y, 132);
      EXPECT_LE(s.VX, -8);
    }
  }
}

TEST_F(BattleSpell, RandomDrawsInTheirWindowsOnly) {
  // Per call of the whole spell: spell 5 draws its point on every call (the delay too);
  // the others only per shot: 6 and 7 two, 8 and 9 three.
  const struct {
    int16_t Spell;
    int Calls, Draws;
  } cases[] = {{5, 71, 142}, {6, 69, 16}, {7, 76, 32}, {8, 71, 30}, {9, 77, 48}, {2, 62, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE("spell " + std::to_string(k.Spell));
    SetUp();
    Randomize(21);
    Cast(k.Spell);
    for (int i = 0; i < k.Calls; ++i) UpdateSpellEffect();
    EXPECT_EQ(Battle().SpellSlot, 255);
    // The number drawn after the spell fixes how many it used. Reseeding and skipping the expected
    // count must give the same number: spell 7 makes 16 shots of two draws, so 32 are skipped. A
    // draw too many or too few would shift the sequence.
    const float next = Rnd();
    Randomize(21);
    for (int i = 0; i < k.Draws; ++i) Rnd();
    EXPECT_EQ(Rnd(), next);
  }
}

TEST_F(BattleSpell, BoltsAimAtTheEnemysCentreOfThatFrame) {
  Cast(5);
  for (int i = 0; i < 60; ++i) UpdateSpellEffect();
  const BattleShot first = Battle().PlayerShots[0];
  // Eight steps at the shot's speed must end on the enemy's centre. After the enemy moves to x 20
  // its centre is 40, and the second bolt aims there, so the aim is taken per shot and not once
  // per cast.
  EXPECT_FLOAT_EQ(first.X + 8 * first.VX, 160);
  EXPECT_FLOAT_EQ(first.Y + 8 * first.VY, 80);
  Battle().EnemyX = 20;  // the enemy has moved
  UpdateSpellEffect();
  const BattleShot second = Battle().PlayerShots[1];
  EXPECT_FLOAT_EQ(second.X + 8 * second.VX, 40);
}

TEST_F(BattleSpell, TheBoltHitsOnItsEighthFrame) {
  BattleStateType& b = Battle();
  // Full rates let the bolt do damage, since the hit is detected by the enemy's life falling below
  // 200.
  b.BattleEnemyData.ElementRates.fill(100);
  b.BattleEnemyData.MagicRate = 100;
  b.EnemyHP = b.EnemyMaxHP = 200;
  // The shot's top-left reaches the enemy's centre (160, 80) after 16 frames.
  Cast(2, 96, 96);
  for (int i = 0; i < 61; ++i) UpdateSpellEffect();
  ASSERT_EQ(ActiveShots(), 1);
  int hitAt = 0;
  for (int frame = 1; frame <= 20 && hitAt == 0; ++frame) {
    // Moving comes before colliding, so the frame counted is the one on which the shot arrives.
    // From (96, 96) it needs 8 across and -2 down per step, and its period of 2 makes eight steps
    // last 16 frames.
    MoveBattleObjects();
    ResolveCollisions();
    if (b.EnemyHP < 200) hitAt = frame;
  }
  EXPECT_EQ(hitAt, 16);  // eight steps of two frames
  EXPECT_EQ(ActiveShots(), 0);
}

TEST_F(BattleSpell, BarrierAndWall) {
  Cast(10);
  for (int i = 0; i < 6; ++i) UpdateSpellEffect();
  EXPECT_EQ(Battle().BarrierTimer, 80);
  EXPECT_EQ(Battle().SpellGlowKind, 2);
  EXPECT_EQ(Battle().SpellGlowTimer, 80);
  // A magical shot that reaches the player unblocked does nothing while it lasts.
  BattleStateType& b = Battle();
  b.BattleInputMode = 3;
  // Rebuilds the same acting shot each time and resolves it at once, so the two uses differ only
  // in what is left of the barrier.
  auto magicalShot = [&b] {
    b.EnemyShots[0] = BattleShot{};
    b.EnemyShots[0].Frame = 8;
    b.EnemyShots[0].Damage = 10;
    b.EnemyShots[0].Status = 255;
    b.EnemyShots[0].Reflectable = -1;
    b.EnemyShots[0].Active = -1;
    ResolveCollisions();
  };
  for (int frame = 1; frame <= 80; ++frame) {
    if (b.BarrierTimer > 0) --b.BarrierTimer;  // as the battle counts it, every frame
    // After 79 countdowns the barrier still has 1 left and the life stays at 40. The same shot at
    // 0 takes its 10 points.
    if (frame == 79) magicalShot();
  }
  EXPECT_EQ(b.BattleHP, 40);
  EXPECT_EQ(b.BarrierTimer, 0);
  magicalShot();
  EXPECT_EQ(b.BattleHP, 30);

  // The wall is 64 pixels square from the rounded cast point. 100.5 goes down to 100 and 61.5 up
  // to 62, so the far corner is (164, 126).
  Cast(11, 100.5f, 61.5f);
  for (int i = 0; i < 6; ++i) UpdateSpellEffect();
  const WallRectType& w = Battle().WallRect;
  EXPECT_EQ(w.Left, 100);  // halves to even
  EXPECT_EQ(w.Top, 62);
  EXPECT_EQ(w.Right, 164);
  EXPECT_EQ(w.Bottom, 126);
}

TEST_F(BattleSpell, ANewCircleDuringAStreamStopsIt) {
  Cast(7);
  for (int i = 0; i < 65; ++i) UpdateSpellEffect();  // shots n = 0-5
  EXPECT_EQ(ActiveShots(), 6);
  // The new cast overwrites the slot and the counter, so the stream's ten remaining shots are
  // never made. The six already flying stay, and the seventh is spell 2's own, after its full
  // delay of 60 calls.
  Cast(2);  // recognised while the stream runs
  for (int i = 0; i < 60; ++i) UpdateSpellEffect();
  EXPECT_EQ(ActiveShots(), 6);
  EXPECT_EQ(Battle().SpellSlot, 2);
  UpdateSpellEffect();
  EXPECT_EQ(ActiveShots(), 7);
}

}  // namespace
