// Map-state files: a state the reader takes holds only values the game writes, and is
// the file's first 464 bytes exactly.
#include <algorithm>
#include <cstdlib>

#include "tests/fuzz/fuzz_input.h"
#include "world/map_state.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] {
    const std::vector<uint8_t> bytes = fuzz::Bytes(data, size);
    const MapStateType state = ParseMapState(bytes, "021.mapl5");
    for (int16_t flag : state.EventObjectFlags)
      if (flag != -1 && flag != 0) std::abort();
    for (uint8_t mark : state.AutomapGrid.Items)
      if (mark > 2) std::abort();
    const std::vector<uint8_t> written = MapStateBytes(state);
    if (!std::equal(written.begin(), written.end(), bytes.begin())) std::abort();
  });
  return 0;
}
