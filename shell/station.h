#pragma once
// The station screen, from which the player travels into the dungeon.
#include <cstdint>

// 0, 1, 2 a destination code, 3 the warp return, 255 cancelled.
int16_t RunStationScreen();
