#pragma once
// Journal pages and the map-state slots on disk.
#include <cstdint>

// Deletes every map-state file of a slot (0-5), the tutorial map's included.
void DeleteMapStates(int16_t slot);
