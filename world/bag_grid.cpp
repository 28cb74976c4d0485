/*
 * Keeps the bag as a grid of item codes in GameState and answers questions about it: what lies
 * where, what fits, what is under the cursor and how it is drawn. An item's category decides its
 * footprint, icon and table, while its kind indexes the table and state arrays. Placing goes from
 * ItemFitsAt through FirstFitInBag to PlaceInBag, and grid access goes through BagCellAt, which
 * checks the bounds. Drawing is split in two: BagBlits and ItemDetailsOf compute positions and
 * texts as plain data, and DrawBag and DrawItemDetails put them on the screen.
 */
#include "world/bag_grid.h"

#include <algorithm>
#include <string>

#include "common/data_error.h"
#include "common/numbers.h"
#include "shell/data_tables.h"
#include "shell/drawing.h"
#include "shell/game_state.h"

namespace {

const std::string kNotebookName = "手記";
const std::string kNotebookDescription = "様々な記録の書きとめ、閲覧をします。";

std::string CodeText(int16_t code) { return "item code " + std::to_string(code); }

// The last usable column and row; a saved extent past the grid would index outside it.
int UsableExtent() {
  // The extent is the last index, not a count: 3 means columns and rows 0 to 3, a 4 x 4 bag.
  int extent = GameState.BagExtent;
  if (extent > 5) {
    throw DataError("the bag extent " + std::to_string(extent) + " is larger than the 6 x 6 bag");
  }
  return extent;
}

// Picks the entry for the code's kind out of a table or state array, whose size N is taken from
// the argument. The sign is tested before the cast, as a negative kind would turn into a huge
// index. With 16 shields, code 115 gives entry 15 and code 116 throws.
template <class T, std::size_t N>
T& KindEntry(std::array<T, N>& entries, int16_t code, const char* what) {
  int16_t kind = ItemKind(code);
  if (kind < 0 || static_cast<std::size_t>(kind) >= N) {
    throw DataError(CodeText(code) + ": " + what + " kind " + std::to_string(kind) +
                    " is outside its table of " + std::to_string(N));
  }
  return entries[static_cast<std::size_t>(kind)];
}

// One text of an item's table entry; the notebook has no table and brings its own.
template <class Text>
const std::string& ItemText(int16_t code, const std::string& notebook, Text text) {
  // The result is a reference into the table or to the notebook constant, so no text is copied
  // here. An empty cell's -1 divides to category 0 and lands in the weapon case, where KindEntry
  // rejects kind -1.
  switch (ItemCategory(code)) {
    case kWeaponCategory:
      return text(KindEntry(WeaponTable, code, "weapon"));
    case kShieldCategory:
      return text(KindEntry(ShieldTable, code, "shield"));
    case kArmourCategory:
      return text(KindEntry(ArmourTable, code, "armour"));
    case kAccessoryCategory:
      return text(KindEntry(AccessoryTable, code, "accessory"));
    case kConsumableCategory:
      return text(KindEntry(ConsumableTable, code, "consumable"));
    case kNotebookCategory:
      return notebook;
    default:
      throw DataError(CodeText(code) + " names no item");
  }
}

// A rectangle in picture slot 0, in pixels.
struct IconSource {
  float X, Y, Width, Height;
};

// The icon depends on the category alone, so two weapons of different kinds look the same. -1 has
// category 0 and would get the weapon icon, which is why BagBlits skips empty cells before asking.
std::optional<IconSource> IconOf(int16_t value) {
  switch (ItemCategory(value)) {
    case kWeaponCategory:
      return IconSource{0, 80, 16, 32};
    case kShieldCategory:
      return IconSource{16, 80, 32, 32};
    case kArmourCategory:
      return IconSource{48, 80, 32, 32};
    case kAccessoryCategory:
      return IconSource{80, 80, 16, 16};
    case kConsumableCategory:
      return IconSource{80, 96, 16, 16};
    case kNotebookCategory:
      return IconSource{96, 80, 16, 16};
    default:
      return std::nullopt;
  }
}

}  // namespace

// Returns a reference, so reads and writes share one bounds check. The check covers the whole 6 x
// 6 grid, not the usable part; callers that care about BagExtent test it themselves.
int16_t& BagCellAt(int column, int row) {
  if (column < 0 || column > 5 || row < 0 || row > 5) {
    throw DataError("bag cell (" + std::to_string(column) + ", " + std::to_string(row) +
                    ") is outside the 6 x 6 bag");
  }
  return GameState.BagGrid(static_cast<std::size_t>(column), static_cast<std::size_t>(row));
}

BagCell BagHeadOf(int column, int row) {
  int16_t value = BagCellAt(column, row);
  if (!IsCoverCell(value)) return {column, row};
  // Undoes CoverCellValue: 523 leaves 23, so the head is at column 2, row 3.
  BagCell head{(value % 100) / 10, value % 10};
  BagCellAt(head.Column, head.Row);  // a broken cover value names no cell
  return head;
}

ItemFootprint FootprintOf(int16_t code) {
  // This has to come before the switch, because -1 / 100 is 0 and an empty cell would be measured
  // as a weapon.
  if (code < 0) return {1, 1};  // an empty cell is outlined as one cell
  switch (ItemCategory(code)) {
    case kWeaponCategory:
      return {1, 2};
    case kShieldCategory:
    case kArmourCategory:
      return {2, 2};
    default:
      return {1, 1};
  }
}

// Bounds are tested against the usable extent first, then the cells. A cover cell is not empty, so
// overlapping any part of an item fails, and an item being moved has to be lifted out before its
// own cells count as free.
bool ItemFitsAt(int16_t code, int column, int row) {
  int extent = UsableExtent();
  if (column < 0 || row < 0 || column > extent || row > extent) return false;
  auto empty = [](int c, int r) { return BagCellAt(c, r) == kEmptyCell; };
  int c = column, r = row;
  switch (ItemCategory(code)) {
    case kWeaponCategory:
      // The edge test stands before the look at the next row. With extent 3 a weapon headed in row
      // 3 is refused although row 4 exists in the grid, and with extent 5 reading row 6 would
      // throw.
      return empty(c, r) && r != extent && empty(c, r + 1);
    case kShieldCategory:
    case kArmourCategory:
      // Both edges are ruled out before the three neighbours are read, for the same reason as with
      // weapons.
      return empty(c, r) && r != extent && c != extent && empty(c, r + 1) && empty(c + 1, r + 1) &&
             empty(c + 1, r);
    case kAccessoryCategory:
    case kConsumableCategory:
      return empty(c, r);
    default:
      return false;
  }
}

// Callers settle the fit beforehand, since existing contents are overwritten. A shield 103 headed
// at (2, 3) puts 103 there and 523 into (2, 4), (3, 3) and (3, 4).
void PlaceInBag(uint8_t column, uint8_t row, int16_t code) {
  int c = column, r = row;
  BagCellAt(c, r) = code;
  int16_t cover = CoverCellValue(c, r);
  switch (ItemCategory(code)) {
    case kWeaponCategory:
      BagCellAt(c, r + 1) = cover;
      break;
    case kShieldCategory:
    case kArmourCategory:
      BagCellAt(c, r + 1) = cover;
      BagCellAt(c + 1, r) = cover;
      BagCellAt(c + 1, r + 1) = cover;
      break;
    default:
      break;
  }
}

void RemoveFromBag(int column, int row) {
  // Needs the head cell: a cover value measures 1 x 1, so only that one cell would be emptied and
  // the item would stay. BagHeadOf finds the head. The size is read before the loop because the
  // first write erases the code.
  ItemFootprint size = FootprintOf(BagCellAt(column, row));
  for (int dr = 0; dr < size.Rows; ++dr) {
    for (int dc = 0; dc < size.Columns; ++dc) BagCellAt(column + dc, row + dr) = kEmptyCell;
  }
}

std::optional<BagCell> FirstFitInBag(int16_t code) {
  int16_t category = ItemCategory(code);
  if (category < kWeaponCategory || category > kConsumableCategory) return std::nullopt;
  int extent = UsableExtent();
  for (int r = 0; r <= extent; ++r) {
    for (int c = 0; c <= extent; ++c) {
      // The first hit wins, so the topmost free row is used, and its leftmost place within that
      // row.
      if (ItemFitsAt(code, c, r)) return BagCell{c, r};
    }
  }
  return std::nullopt;
}

int BagIndexUnder(float cursor, int16_t origin) {
  int index = IntDiv(static_cast<int32_t>(Int(static_cast<double>(cursor) - origin)), 16);
  return std::clamp(index, 0, UsableExtent());
}

std::optional<BagCell> BagCellUnder(float x, float y, int16_t bagX, int16_t bagY, int shortBy) {
  // With extent 3 the span is 64 pixels, or 63 when shortBy is 1. The comparisons below are
  // strict, so a cursor exactly on the left or top edge is outside.
  const float span = static_cast<float>(16 * (UsableExtent() + 1) - shortBy);
  const float left = bagX, top = bagY;
  if (!(left < x && x < left + span && top < y && y < top + span)) return std::nullopt;
  return BagCell{BagIndexUnder(x, bagX), BagIndexUnder(y, bagY)};
}

int16_t AddToBag(int16_t code) {
  int16_t category = ItemCategory(code);
  if (category < kWeaponCategory || category > kConsumableCategory) return 0;
  // Resolved first, so that a kind outside its table changes nothing before it fails.
  uint8_t* state = ItemStateOf(code);
  std::optional<BagCell> place = FirstFitInBag(code);
  // A full bag ends here, before the grid or the state has been written.
  if (!place) return 0;
  PlaceInBag(static_cast<uint8_t>(place->Column), static_cast<uint8_t>(place->Row), code);
  // Consumables have no state entry, so the pointer is null for them and only the grid changes.
  if (state) *state = 2;
  return -1;
}

// The pointer leads into GameState itself, so writing through it changes the live state.
uint8_t* ItemStateOf(int16_t code) {
  switch (ItemCategory(code)) {
    case kWeaponCategory:
      return &KindEntry(GameState.WeaponState, code, "weapon");
    case kShieldCategory:
      return &KindEntry(GameState.ShieldState, code, "shield");
    case kArmourCategory:
      return &KindEntry(GameState.ArmourState, code, "armour");
    case kAccessoryCategory:
      return &KindEntry(GameState.AccessoryState, code, "accessory");
    default:
      return nullptr;
  }
}

// The field holds a kind, not a full code, so compare it with ItemKind. Unlike ItemStateOf, this
// does not check that the code's kind lies inside its table.
uint8_t* EquippedFieldOf(int16_t code) {
  switch (ItemCategory(code)) {
    case kWeaponCategory:
      return &GameState.EquippedWeapon;
    case kShieldCategory:
      return &GameState.EquippedShield;
    case kArmourCategory:
      return &GameState.EquippedArmour;
    case kAccessoryCategory:
      return &GameState.EquippedAccessory;
    default:
      return nullptr;
  }
}

const std::string& ItemName(int16_t code) {
  // The generic lambda is compiled once for each record type, so every table ItemText can reach
  // needs a Name member; ItemDescription relies on Description in the same way.
  return ItemText(code, kNotebookName,
                  [](const auto& entry) -> const std::string& { return entry.Name; });
}

const std::string& ItemDescription(int16_t code) {
  return ItemText(code, kNotebookDescription,
                  [](const auto& entry) -> const std::string& { return entry.Description; });
}

std::optional<BagBlit> ItemIconAt(int16_t code, float x, float y) {
  std::optional<IconSource> icon = IconOf(code);
  if (!icon) return std::nullopt;
  return BagBlit{x, y, icon->X, icon->Y, icon->Width, icon->Height};
}

std::vector<BagBlit> BagBlits(int16_t x, int16_t y) {
  std::vector<BagBlit> blits;
  int extent = UsableExtent();
  for (int r = 0; r <= extent; ++r) {
    for (int c = 0; c <= extent; ++c) {
      int16_t v = BagCellAt(c, r);
      // Items are drawn from their head cell only; drawing at cover cells too would repeat the
      // icon.
      if (v == kEmptyCell || IsCoverCell(v)) continue;
      std::optional<IconSource> icon = IconOf(v);
      if (!icon) continue;
      float cellX = static_cast<float>(x + 16 * c);
      float cellY = static_cast<float>(y + 16 * r);
      blits.push_back({cellX, cellY, icon->X, icon->Y, icon->Width, icon->Height});
      uint8_t* equipped = EquippedFieldOf(v);
      // The match is by kind, so with EquippedShield at 3 each shield 103 in the bag gets the
      // mark.
      if (!equipped || ItemKind(v) != *equipped) continue;
      // The mark goes over the item's last cell.
      ItemFootprint size = FootprintOf(v);
      // For a shield whose head is drawn at (10, 20) the mark lands at (26, 36), its lower right
      // cell. It follows the icon in the list so that it is drawn on top.
      blits.push_back({cellX + 16.0f * static_cast<float>(size.Columns - 1),
                       cellY + 16.0f * static_cast<float>(size.Rows - 1), 96, 96, 16, 16});
    }
  }
  return blits;
}

// Extent 3 gives 16 x 4 + 5 = 69. DrawBag starts the window 2 pixels before the grid, which leaves
// 3 pixels after it.
int16_t BagPanelSize() { return static_cast<int16_t>(16 * (UsableExtent() + 1) + 5); }

void DrawBag(int16_t x, int16_t y) {
  int16_t size = BagPanelSize();
  DrawWindow(static_cast<int16_t>(x - 2), static_cast<int16_t>(y - 2), size, size, 0);
  for (const BagBlit& b : BagBlits(x, y)) {
    DrawPicture(0, b.X, b.Y, b.SourceX, b.SourceY, b.Width, b.Height);
  }
}

void DrawItemOutline(int16_t bagX, int16_t bagY, int column, int row, int16_t code) {
  ItemFootprint size = FootprintOf(code);
  // For a weapon at column 1, row 2 of a bag at (10, 20) the frame starts at (26, 52) and is 16 x
  // 32.
  DrawFrameRect(255, 255, 0, static_cast<int16_t>(bagX + 16 * column),
                static_cast<int16_t>(bagY + 16 * row), static_cast<int16_t>(16 * size.Columns),
                static_cast<int16_t>(16 * size.Rows));
}

// Collects everything the message window shows without drawing it. ItemName runs first, so a code
// without an item throws before any drawing has begun.
ItemDetails ItemDetailsOf(int16_t code, const ItemDetailsLayout& layout) {
  ItemDetails details;
  const int16_t x = layout.TextX;
  details.GaugeX = layout.GaugeX;
  details.Texts.push_back({x, 194, ItemName(code)});
  details.Texts.push_back({x, 210, ItemDescription(code)});
  if (layout.Icon) {
    // Tall icons start at the window's first line, small ones a half line lower; narrow
    // ones are centred over the wide ones' place.
    switch (ItemCategory(code)) {
      case kWeaponCategory:
        // A 16-pixel icon at 10 and a 32-pixel one at 2 both have their middle at 18.
        details.Icon = ItemIconAt(code, 10, 194);
        break;
      case kShieldCategory:
      case kArmourCategory:
        details.Icon = ItemIconAt(code, 2, 194);
        break;
      default:
        details.Icon = ItemIconAt(code, 10, 202);
        break;
    }
  }
  if (ItemCategory(code) == kWeaponCategory) {
    const WeaponRecord& weapon = KindEntry(WeaponTable, code, "weapon");
    details.Texts.push_back({x, kMessageLineY[2], "攻撃力：" + std::to_string(weapon.Attack)});
  } else if (ItemCategory(code) == kArmourCategory) {
    const ArmourRecord& armour = KindEntry(ArmourTable, code, "armour");
    int16_t durability = KindEntry(GameState.ArmourDurability, code, "armour");
    uint8_t decay = KindEntry(GameState.ArmourDecay, code, "armour");
    // Checked here because the maximum is the divisor of the gauge width below.
    if (armour.MaxDurability == 0) {
      throw DataError(DataTablePath(kArmourTableFile) + ": armour kind " +
                      std::to_string(ItemKind(code)) + " has a maximum durability of 0");
    }
    DurabilityGauge gauge;
    // 62 is the 64-pixel frame less one pixel at each side. Durability 50 of 100 fills 31 pixels.
    gauge.FillWidth = CInt(static_cast<double>(durability) / armour.MaxDurability * 62.0);
    if (decay == 1) {
      gauge.R = 196, gauge.G = 32, gauge.B = 196;
    } else {
      gauge.R = 226, gauge.G = 32, gauge.B = 32;
    }
    details.Gauge = gauge;
    details.Texts.push_back({x, kMessageLineY[2], "耐久力："});
    // Has to stay the last text, since DrawItemDetails takes the last one as the numbers that go
    // over the gauge.
    details.Texts.push_back(
        {layout.NumbersX, kMessageLineY[2],
         std::to_string(durability) + " /" + std::to_string(armour.MaxDurability)});
  }
  return details;
}

void DrawItemDetails(int16_t code, const ItemDetailsLayout& layout) {
  ItemDetails details = ItemDetailsOf(code, layout);
  if (details.Icon) {
    const BagBlit& b = *details.Icon;
    DrawPicture(0, b.X, b.Y, b.SourceX, b.SourceY, b.Width, b.Height);
  }
  for (std::size_t i = 0; i < details.Texts.size(); ++i) {
    const ItemDetailsText& t = details.Texts[i];
    // The frame, then the bar, are drawn just before the last text, so the numbers stay readable
    // on top of both. The bar sits one pixel inside the 8-pixel-high frame, hence y 229 and height
    // 6.
    if (details.Gauge && i + 1 == details.Texts.size()) {
      DrawPicture(0, details.GaugeX, 228, 96, 112, 64, 8);
      const DurabilityGauge& g = *details.Gauge;
      FillRect(g.R, g.G, g.B, static_cast<int16_t>(details.GaugeX + 1), 229, g.FillWidth, 6);
    }
    DrawTextWhite(t.X, t.Y, t.Text);
  }
}
