// Enemy placement files beside the maps.
#include "dungeon/map_files.h"
#include "tests/fuzz/fuzz_input.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] { ParseEnemyPlacements(fuzz::Bytes(data, size), "000.mape"); });
  return 0;
}
