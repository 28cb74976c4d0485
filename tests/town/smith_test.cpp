// The smith's rules: the repair list and its costs, the hammer strikes, item 410 in the
// bag, and upgrades with their limits.
#include "town/smith.h"

#include <gtest/gtest.h>

#include <array>

#include "shop_fixture.h"

namespace {

using Smith = facility_test::Facility;

// Armour kinds 0-15 have maxima 60-75 in the sample tables.
TEST_F(Smith, RepairCostsAndRowsInKindOrder) {
  struct Armour {
    int16_t kind;
    uint8_t state;
    int16_t durability;
    uint8_t decay;
  };
  const Armour armours[] = {
      {0, 2, 40, 0},  // 40 of 60: 100
      {1, 2, 61, 1},  // full and decayed: 100
      {2, 2, 62, 0},  // full: no row
      {3, 1, 10, 0},  // in storage: no row
      {5, 2, 45, 1},  // 45 of 65, decayed: 200
      {9, 2, 0, 0},   // 0 of 69: 345
  };
  for (const Armour& a : armours) {
    GameState.ArmourState[size_t(a.kind)] = a.state;
    GameState.ArmourDurability[size_t(a.kind)] = a.durability;
    GameState.ArmourDecay[size_t(a.kind)] = a.decay;
  }
  const std::vector<RepairRow> expected = {{0, 100}, {1, 100}, {5, 200}, {9, 345}};
  EXPECT_EQ(RepairList(), expected);
}

TEST_F(Smith, StrikesRoundHalfToEvenAndStopAtTheMaximum) {
  struct Case {
    int16_t durability;
    uint8_t maximum;
    int16_t after;
  };
  const Case cases[] = {
      {0, 60, 21},  {21, 60, 42}, {42, 60, 60}, {50, 60, 60}, {0, 10, 4},  // 3.5 rounds to 4
      {0, 30, 10},                                                         // 10.5 rounds to 10
      {0, 255, 89},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RepairStrike(c.durability, c.maximum), c.after)
        << c.durability << " of " << int(c.maximum);
  }
  // Started below 30 %, the second strike leaves the gauge short and the third fills it,
  // unless two halves rounded up make up the missing point (14 of 50: 32, then 50).
  struct Three {
    uint8_t maximum;
    int16_t start;
    std::array<int16_t, 3> strikes;
  };
  const Three runs[] = {{60, 17, {38, 59, 60}},
                        {61, 0, {21, 42, 61}},
                        {200, 59, {129, 199, 200}},
                        {50, 14, {32, 50, 50}}};
  for (const Three& t : runs) {
    int16_t d = t.start;
    for (int16_t want : t.strikes) {
      d = RepairStrike(d, t.maximum);
      EXPECT_EQ(d, want) << t.start << " of " << int(t.maximum);
    }
  }
  GameState.ArmourDurability[4] = 5;
  GameState.ArmourDecay[4] = 1;
  GameState.Coins = 300;
  CompleteRepair({4, 290});
  EXPECT_EQ(GameState.ArmourDurability[4], 64);
  EXPECT_EQ(GameState.ArmourDecay[4], 0);
  EXPECT_EQ(GameState.Coins, 10);
}

TEST_F(Smith, Item410IsFoundAndRemovedColumnByColumn) {
  facility_test::FreshGame(4);
  EXPECT_EQ(IsItem410InBag(), 0);
  GameState.BagGrid(5, 0) = 410;  // outside the usable 5 x 5 bag
  EXPECT_EQ(IsItem410InBag(), 0);
  GameState.BagGrid(2, 0) = 410;
  GameState.BagGrid(1, 3) = 410;
  GameState.BagGrid(1, 1) = 410;
  EXPECT_EQ(IsItem410InBag(), -1);
  const std::pair<int, int> order[] = {{1, 1}, {1, 3}, {2, 0}};
  for (auto [c, r] : order) {
    ASSERT_EQ(GameState.BagGrid(c, r), 410);
    RemoveItem410FromBag();
    EXPECT_EQ(GameState.BagGrid(c, r), -1) << c << ", " << r;
  }
  EXPECT_EQ(IsItem410InBag(), 0);
  EXPECT_EQ(GameState.BagGrid(5, 0), 410);
  RemoveItem410FromBag();  // nothing left to remove
  EXPECT_EQ(GameState.BagGrid(5, 0), 410);
}

TEST_F(Smith, UpgradesRaiseTheTablesUpToLevelThreeAndWithinAByte) {
  // Weapon 1: attack 11, step 3; armour 2: maximum 62, step 5.
  ArmourTable[2].UpgradeStep = 5;
  GameState.ArmourDurability[2] = 7;
  for (int level = 0; level < 3; ++level) {
    ASSERT_TRUE(CanUpgrade(1));
    EXPECT_EQ(UpgradeSuffix(1), "+3");
    UpgradeItem(1);
    ASSERT_TRUE(CanUpgrade(202));
    UpgradeItem(202);
  }
  EXPECT_EQ(GameState.WeaponLevel[1], 3);
  EXPECT_EQ(WeaponTable[1].Attack, 20);
  EXPECT_EQ(GameState.ArmourLevel[2], 3);
  EXPECT_EQ(ArmourTable[2].MaxDurability, 77);
  EXPECT_EQ(GameState.ArmourDurability[2], 77);
  EXPECT_FALSE(CanUpgrade(1));
  EXPECT_FALSE(CanUpgrade(202));
  EXPECT_EQ(UpgradeSuffix(1), "　これ以上強化できません");

  struct Limit {
    uint8_t value;
    int16_t step;
    bool upgradable;
  };
  const Limit limits[] = {
      {250, 5, true}, {250, 6, false}, {255, 1, false}, {3, -3, true}, {3, -4, false}};
  for (const Limit& l : limits) {
    WeaponTable[4].Attack = l.value;
    WeaponTable[4].UpgradeStep = l.step;
    ArmourTable[4].MaxDurability = l.value;
    ArmourTable[4].UpgradeStep = l.step;
    EXPECT_EQ(CanUpgrade(4), l.upgradable) << int(l.value) << " + " << l.step;
    EXPECT_EQ(CanUpgrade(204), l.upgradable) << int(l.value) << " + " << l.step;
  }
  EXPECT_EQ(UpgradeSuffix(204), "　これ以上強化できません");
  EXPECT_FALSE(CanUpgrade(100));  // shields are not upgraded
  EXPECT_FALSE(CanUpgrade(400));
}

}  // namespace
