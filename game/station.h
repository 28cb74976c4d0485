#pragma once
// The station screen, from which the player travels into the dungeon.
#include <cstdint>
#include <string>
#include <vector>

// 0, 1, 2 a destination code, 3 the warp return, 255 cancelled.
int16_t RunStationScreen();

// The destinations the station lists for a StationCode, in order.
struct StationEntry {
  std::string Label;
  int16_t Code = 0;  // 0 snake road, 1 hidden cave, 2 temple passage
  bool operator==(const StationEntry&) const = default;
};
std::vector<StationEntry> StationEntries(uint8_t stationCode);
