#pragma once
// Item codes and the bag grid. An ItemCode is 100 x category + kind; a bag cell holds -1
// (empty), an item's head (its top-left cell), a cover cell 500 + 10 x head column + head
// row for the other cells of a weapon, shield or armour, or 999, the notebook. The usable
// bag is columns and rows 0 to GameState.BagExtent; the notebook lies in its corner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int16_t kEmptyCell = -1;
inline constexpr int16_t kNotebookCode = 999;

inline constexpr int16_t kWeaponCategory = 0;
inline constexpr int16_t kShieldCategory = 1;
inline constexpr int16_t kArmourCategory = 2;
inline constexpr int16_t kAccessoryCategory = 3;
inline constexpr int16_t kConsumableCategory = 4;
inline constexpr int16_t kCoverCategory = 5;
inline constexpr int16_t kNotebookCategory = 9;

// code \ 100 and code mod 100 (both keep the sign of the code).
inline int16_t ItemCategory(int16_t code) { return static_cast<int16_t>(code / 100); }
inline int16_t ItemKind(int16_t code) { return static_cast<int16_t>(code % 100); }
inline int16_t MakeItemCode(int16_t category, int16_t kind) {
  return static_cast<int16_t>(100 * category + kind);
}

inline bool IsCoverCell(int16_t value) { return ItemCategory(value) == kCoverCategory; }
inline int16_t CoverCellValue(int column, int row) {
  return static_cast<int16_t>(500 + 10 * column + row);
}

struct BagCell {
  int Column = 0;
  int Row = 0;
  bool operator==(const BagCell&) const = default;
};

// A cell of GameState.BagGrid; a cell outside the 6 x 6 grid throws DataError.
int16_t& BagCellAt(int column, int row);
// The head cell of whatever lies at (column, row): a cover cell's head, else the cell.
BagCell BagHeadOf(int column, int row);

// Cells taken, columns x rows: a weapon 1 x 2, a shield or armour 2 x 2, anything else
// (an empty cell included) 1 x 1.
struct ItemFootprint {
  int Columns = 1;
  int Rows = 1;
};
ItemFootprint FootprintOf(int16_t code);

// Whether the item fits with its head at (column, row) of the usable bag: every cell of
// its footprint empty and inside the bag. Only categories 0-4 ever fit. The one test for
// every screen that puts an item into the bag (first fit, moving, buying, storage).
bool ItemFitsAt(int16_t code, int column, int row);

// The first place the item fits, rows before columns over the usable bag; none for a
// category that is never placed.
std::optional<BagCell> FirstFitInBag(int16_t code);

// The bag column or row under a cursor coordinate for a bag whose first cell starts at
// origin: Int(cursor - origin) \ 16 kept inside the usable bag, so a cursor between whole
// pixels never names a cell past the bag's edge.
int BagIndexUnder(float cursor, int16_t origin);
// The cell under the cursor for a bag at (bagX, bagY), or none outside the bounds
// bagX < x < bagX + 16 x (BagExtent + 1) - shortBy (and likewise for y): 0 takes the grid
// to its exact edges, 1 stops one pixel short of them.
std::optional<BagCell> BagCellUnder(float x, float y, int16_t bagX, int16_t bagY, int shortBy);

// Writes the item into the grid (head and cover cells) without any test and without
// touching its state.
void PlaceInBag(uint8_t column, uint8_t row, int16_t code);
// Empties the head cell at (column, row) and the rest of its item's footprint.
void RemoveFromBag(int column, int row);
// First fit, rows before columns. -1 placed (equipment's state becomes 2, in the bag);
// 0 no room, or a category that is never placed, with nothing changed.
int16_t AddToBag(int16_t code);

// The per-kind state of a weapon, shield, armour or accessory code (nullptr for
// consumables and the notebook), and the equipped field of its category (nullptr
// likewise). A kind outside its table throws DataError.
uint8_t* ItemStateOf(int16_t code);
uint8_t* EquippedFieldOf(int16_t code);

// Texts from the item's table (the notebook's own); a kind outside its table, or a code
// of no category, throws DataError.
const std::string& ItemName(int16_t code);
const std::string& ItemDescription(int16_t code);

// One picture copy of DrawBag from PictureSlot 0.
struct BagBlit {
  float X = 0, Y = 0, SourceX = 0, SourceY = 0, Width = 0, Height = 0;
  bool operator==(const BagBlit&) const = default;
};
// The item's icon from PictureSlot 0 drawn at (x, y); none for a code of no category.
std::optional<BagBlit> ItemIconAt(int16_t code, float x, float y);
// The icons and equipped marks DrawBag draws for a bag at (x, y), in drawing order.
std::vector<BagBlit> BagBlits(int16_t x, int16_t y);
// The side of DrawBag's window: 16 pixels a usable cell plus its 5-pixel rim.
int16_t BagPanelSize();
// The bag panel with its top-left cell at (x, y).
void DrawBag(int16_t x, int16_t y);

// The yellow outline of an item's footprint whose head is at (column, row) of a bag drawn
// at (bagX, bagY).
void DrawItemOutline(int16_t bagX, int16_t bagY, int column, int row, int16_t code);

// The item details lines in the message window: name, description and, for weapons the
// attack, for armour the durability gauge.
struct ItemDetailsText {
  int16_t X = 0, Y = 0;
  std::string Text;
  bool operator==(const ItemDetailsText&) const = default;
};
struct DurabilityGauge {
  int16_t FillWidth = 0;
  uint8_t R = 0, G = 0, B = 0;
};
// Where the details lines go: the bag screens write them from the window's left edge, the
// found-item screens after the item's icon.
struct ItemDetailsLayout {
  int16_t TextX = 4;
  int16_t GaugeX = 52;  // the gauge frame; the bar starts a pixel inside it
  int16_t NumbersX = 120;
  bool Icon = false;  // the item's icon at the window's left
};
inline constexpr ItemDetailsLayout kBagDetailsLayout{};
inline constexpr ItemDetailsLayout kFoundItemDetailsLayout{34, 84, 152, true};
struct ItemDetails {
  std::vector<ItemDetailsText> Texts;    // in drawing order
  std::optional<DurabilityGauge> Gauge;  // armour only, drawn before its last text
  int16_t GaugeX = 52;
  std::optional<BagBlit> Icon;
};
ItemDetails ItemDetailsOf(int16_t code, const ItemDetailsLayout& layout = kBagDetailsLayout);
void DrawItemDetails(int16_t code, const ItemDetailsLayout& layout = kBagDetailsLayout);
