#pragma once
// Coins and items found in the dungeon.
#include <cstdint>
#include <string>

// Shows the coins found and adds them to Coins.
void GainCoins(int16_t& amount);
// Gives the player the item (ItemCode) found; quiet as the script gives it. -1 when it was
// taken or turned into coins, 0 when the player left it or the bag had no room.
int16_t GiveFoundItem(int16_t& code, std::string& quiet);
