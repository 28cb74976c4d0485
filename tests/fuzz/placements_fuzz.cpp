// Enemy placement files beside the maps.
#include "tests/fuzz/fuzz_input.h"
#include "world/map_files.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] { ParseEnemyPlacements(fuzz::Bytes(data, size), "000.mape"); });
  return 0;
}
