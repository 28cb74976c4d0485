// Map files: the cells and the event records.
#include "tests/fuzz/fuzz_input.h"
#include "world/map_files.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] {
    MapCellsType cells;
    std::array<MapEventRecord, kMapEventCount> events;
    ParseMapFile(fuzz::Bytes(data, size), "000.map", cells, events);
  });
  return 0;
}
