#pragma once
// The station screen, from which the player travels into the dungeon, and the two short
// animations that give the town's facility screens their look.
#include <cstdint>
#include <string>
#include <vector>

// Opens (open non-zero) or closes the keeper's portrait of picture slot 3 like a venetian
// blind in 4 frames.
void AnimateKeeperPicture(uint8_t open);
// Every active click region's window pops open in 4 frames over picture slot 1.
// showPicture -1 draws the keeper's portrait; message 100 draws the empty message
// window, 0-99 that talk text, anything else no message window.
void AnimateWindowsOpen(int16_t showPicture, int16_t message);

// 0, 1, 2 a destination code, 3 the warp return, 255 cancelled.
int16_t RunStationScreen();

// The destinations the station lists for a StationCode, in order.
struct StationEntry {
  std::string Label;
  int16_t Code = 0;  // 0 snake road, 1 hidden cave, 2 temple passage
  bool operator==(const StationEntry&) const = default;
};
std::vector<StationEntry> StationEntries(uint8_t stationCode);
