#pragma once
// The smallest game state that a journal page check accepts: a bag with the starting
// weapon, a potion and the notebook in its corner, the weapon worn, every skill at 1.
#include <string>

#include "shell/game_state.h"

namespace test_support {

inline GameStateType SavableState(const std::string& map) {
  GameStateType g;
  g.CurrentMapName = map;
  g.BagExtent = 3;
  g.BagGrid.Items.fill(-1);
  g.BagGrid(0, 0) = 1;
  g.BagGrid(0, 1) = 500;
  g.BagGrid(3, 3) = 999;
  g.EquippedWeapon = 1;
  g.EquippedShield = 99;
  g.SkillLevel = {1, 1, 1, 1};
  return g;
}

}  // namespace test_support
