#pragma once
// Coins and items found on a map: chests and other events give them.
#include <cstdint>
#include <string>

// Tells the player of the coins, then adds them.
void GainCoins(int16_t amount);
// -1 the item was taken or turned into coins, 0 left or no room. quiet "" plays the
// finding sound first.
int16_t GiveFoundItem(int16_t code, const std::string& quiet);
// -1 take, 0 leave.
int16_t PromptTakeItem(int16_t code);
// Announces the item and puts it into the bag with its head at (column, row).
void PlaceFoundItem(int16_t column, int16_t row, int16_t code);
