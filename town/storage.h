#pragma once
// The camp storage: every item the player owns but does not carry. Storage is the set of
// kinds whose state is 1 and the consumable counts; items move by a click that lifts one
// and a second click that drops it into the bag or back into storage.
#include <cstdint>
#include <string>

#include "world/bag_grid.h"

// Runs until a right click or QuitToTitle.
void RunStorageScreen();
// Moves one item until it is dropped. source 0: lifted from the bag, its head at (column,
// row); -1: taken from storage (column and row 255). scroll is the list offset to show.
void TransferStorageItem(int16_t code, int16_t column, int16_t row, int16_t source, int16_t scroll);

// The largest list offset of a category: eight rows are shown of all its kinds.
int16_t StorageLastOffset(int16_t category);
// Kind k's list row; while an item is moved every row but a stocked consumable's is grey.
struct StorageRow {
  std::string Text;   // at (20, row y)
  std::string Count;  // a consumable's stock, at (144, row y); "" for none
  bool Grey = false;
  bool operator==(const StorageRow&) const = default;
};
StorageRow StorageRowOf(int16_t category, int16_t kind, bool moving);
// Whether an equipment kind lies in storage, or storage holds some of a consumable.
bool IsInStorage(int16_t code);

// A moved item put into the bag with its head at the cell (where it fits): equipment is in
// the bag; a consumable taken from storage leaves one fewer there.
void DropIntoBag(int16_t code, BagCell cell, bool fromStorage);
// A moved item put into storage: equipment is stored and no longer equipped; a consumable
// from the bag adds one to the stock. False, with nothing changed, when the stock could
// not count one more.
bool DropIntoStorage(int16_t code, bool fromStorage);
