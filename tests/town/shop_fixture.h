#pragma once
// The small world of the facility tests: the sample tables in memory and a fresh game
// with an empty bag of the given extent, the notebook in its corner and nothing equipped.
#include <gtest/gtest.h>

#include "shell/data_tables.h"
#include "shell/game_state.h"
#include "shell/talk_table.h"
#include "support/installation_fixture.h"
#include "world/bag_grid.h"

namespace facility_test {

inline void FreshGame(uint8_t extent = 3) {
  WeaponTable = test_support::SampleWeapons();
  ShieldTable = test_support::SampleShields();
  ArmourTable = test_support::SampleArmour();
  AccessoryTable = test_support::SampleAccessories();
  ConsumableTable = test_support::SampleConsumables();
  TalkTable = test_support::SampleTalk();
  GameState = GameStateType{};
  GameState.BagExtent = extent;
  GameState.BagGrid.Items.fill(-1);
  PlaceInBag(extent, extent, kNotebookCode);
  GameState.EquippedWeapon = GameState.EquippedShield = GameState.EquippedArmour =
      GameState.EquippedAccessory = 99;
}

// Fills every empty usable cell with consumable 400.
inline void FillBag() {
  for (int r = 0; r <= GameState.BagExtent; ++r) {
    for (int c = 0; c <= GameState.BagExtent; ++c) {
      if (GameState.BagGrid(c, r) == -1) GameState.BagGrid(c, r) = 400;
    }
  }
}

class Facility : public ::testing::Test {
 protected:
  void SetUp() override { FreshGame(); }
};

}  // namespace facility_test
