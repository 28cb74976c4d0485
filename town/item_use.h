#pragma once
// Using, equipping, removing and throwing away the items of the bag.
#include <cstdint>

// A click in use mode on the item at the clicked cell (column, row): equipment is
// equipped or removed, a consumable used with its table's effect.
void UseBagItem(int16_t code, int16_t column, int16_t row);
// The armour kind 0-15 clicked in the bag, or 255 when cancelled.
int16_t PickArmourFromBag();

// One-button confirmations opening under the cursor: 1 confirmed, 0 cancelled.
int16_t ConfirmUseItem(int16_t code);
int16_t ConfirmEquipItem(int16_t code);
int16_t ConfirmUnequipItem(int16_t code);
// -1 the held item was thrown away (its equipped field and state updated), 0 cancelled.
int16_t ConfirmDiscardItem(int16_t code);
