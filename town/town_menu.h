#pragma once
// The town menu between dungeon trips, and the camp.
#include <cstdint>

// 0 camp, 1 bar, 2 smith, 3 tool shop, 4 horse rental; 0 when QuitToTitle ended it.
int16_t RunTownMenu();
// Runs the camp storage until it closes.
void OpenCamp();

// The title bonuses that take effect on entering the town: "マーチャント" (title 8)
// fills every consumable kind to 99, "コレクター" (title 11) sets the coins to 99999.
void ApplyTownTitleBonuses();
