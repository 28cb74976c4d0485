#pragma once
// The tool shop: consumables for sale by story stage, and the buying of the player's
// equipment and consumables.
#include <cstdint>
#include <optional>
#include <vector>

#include "town/shop_common.h"

// Runs until the player leaves the shop.
void VisitShop();
// 0 buy, 1 sell, 255 leave (a right click); 0 also when QuitToTitle ended it.
uint8_t ChooseShopOption();
// The buy list with the chatter entry as its standing text; 1 when something was bought
// during this call.
int16_t BuyAtShop(int16_t chatter);
// The selling screen; returns on a right click.
void SellAtShop();

// The consumable kinds on sale at a story stage, in row order.
std::vector<int16_t> ShopGoods(uint8_t storyStage);
// The top of row i's window in a list whose last row is lastRow: the list ends at y 160.
int16_t ShopRowY(int row, int lastRow);
// What the shop pays for an item, or none for what it does not buy (the notebook).
std::optional<int32_t> SalePrice(int16_t code);

// The greeting by the visit counter.
int16_t ShopGreeting(uint8_t counter);
// The visit texts of a visit at the current story stage, in order; moves the visit counter
// (GameState.FacilityProgress(1)) as the visit does.
std::vector<int16_t> AdvanceShopVisit();
// The buy list's chatter for the random number r (0 <= r < 1).
int16_t ShopChatter(uint8_t counter, double r);

enum class Purchase {
  kIntoBag,      // paid and placed in the bag
  kIntoStorage,  // paid, the bag was full: one more in storage
  kRefused,      // neither the bag nor the storage (99 already) has room; nothing paid
};
// Buys one of a consumable kind at its price (the caller has checked that it is
// affordable).
Purchase BuyShopItem(int16_t kind);
// Sells an item of the bag: its price is paid, its cells are emptied, equipment is marked
// sold and no longer equipped; a consumable's storage stock stays as it is.
void SellBagItem(const BagItem& item);
