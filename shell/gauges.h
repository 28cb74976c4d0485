#pragma once
// The status gauges at the top left of the exploration and menu screens.
#include <array>
#include <cstdint>

// The lengths the bars show: 0 the armour gauge (durability + 1), 1 the magic gauge.
extern std::array<int16_t, 2> GaugeDisplay;
