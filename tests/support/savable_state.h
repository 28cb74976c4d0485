#pragma once
// The smallest game state that a journal page check accepts: a bag with the starting
// weapon, a potion and the notebook in its corner, the weapon worn, every skill at 1.
#include <string>
#include <vector>

#include "shell/game_state.h"
#include "world/map_state.h"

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

// A map state the reader accepts, told apart by the number of cells seen.
inline MapStateType SeenMapState(int seen) {
  MapStateType m;
  m.EventObjectFlags.fill(-1);
  for (int i = 0; i < seen; ++i) m.AutomapGrid.Items[size_t(i)] = 1;
  return m;
}
inline std::string SeenMapStateFile(int seen) {
  const std::vector<uint8_t> bytes = MapStateBytes(SeenMapState(seen));
  return {bytes.begin(), bytes.end()};
}

}  // namespace test_support
