#pragma once
// The persistent state of the current map: removed objects and the cells seen.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/array2.h"

struct MapStateType {
  // Saved MapEventRecord.Present of objects 0-31: -1 present, 0 removed.
  std::array<int16_t, 32> EventObjectFlags{};
  // AutomapGrid(a, b): the mark of cell X = 19 - a, Y = b: 0 unseen, 1 visited, 2 exit.
  Array2<uint8_t, 20, 20> AutomapGrid{};
};

template <class IO>
void Transfer(IO& io, MapStateType& r) {
  io(r.EventObjectFlags);
  io(r.AutomapGrid);
}

inline constexpr int kMapStateBytes = 464;
extern MapStateType MapState;

// Writes the current map's state to the working slot file of CurrentMapName.
void SaveMapState();
// Marks the player's cell and a nearby exit, then draws the auto-map and the marker.
void UpdateAutomap();
// Re-creates picture slot 6 from AutomapGrid.
void RedrawAutomap();

// "\dat\save\" & mapName & "l5", the working slot file of a map.
std::string MapStateGamePath(const std::string& mapName);
std::vector<uint8_t> MapStateBytes(const MapStateType& state);
// The state a map-state file holds. A file shorter than 464 bytes, or a field the game
// never writes (an object flag other than -1 or 0, an auto-map mark above 2), throws
// DataError naming the file; bytes after the 464 are ignored.
MapStateType ParseMapState(const std::vector<uint8_t>& bytes, const std::string& fileName);
// The load's map-state step: clears AutomapGrid, then restores the working slot file of
// CurrentMapName into MapState and MapEvents' Present, or (no file) takes the Present
// values of MapEvents and writes the file at once. True when a file was read; a damaged
// file throws DataError naming it.
bool LoadOrCreateMapState();
