// The camp storage.
#include "town/storage.h"

#include <array>
#include <optional>

#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "town/shop_common.h"

namespace {

constexpr int16_t kBagX = 212;
constexpr int16_t kBagY = 64;
constexpr int kRows = 8;
// Hotspot numbers are shared by the whole screen: 0-4 are the category tabs, 5-12 the list rows,
// 15 and 16 the arrows. A larger kRows must not let the rows run into the arrows' numbers.
constexpr uint8_t kFirstRowRegion = 5;
constexpr uint8_t kUpRegion = 15;
constexpr uint8_t kDownRegion = 16;
// The highest kind number of each category, not the number of kinds: kinds start at 0, so 20
// stands for 21 list rows.
constexpr std::array<int16_t, 5> kLastKind = {20, 15, 15, 20, 10};
const char* const kNotSwapped = "※入れ替えの対象外です。";

int16_t RowTextY(int row) { return int16_t(50 + 16 * row); }

struct IconSource {
  float X, Y, W, H;
};
// The item's picture as the bag draws it.
IconSource IconOf(int16_t code) {
  switch (ItemCategory(code)) {
    case kWeaponCategory:
      return {0, 80, 16, 32};
    case kShieldCategory:
      return {16, 80, 32, 32};
    case kArmourCategory:
      return {48, 80, 32, 32};
    case kAccessoryCategory:
      return {80, 80, 16, 16};
    default:
      return {80, 96, 16, 16};
  }
}

void SetStorageRegions() {
  ClearHotspots();
  for (uint8_t i = 0; i < 5; ++i) SetHotspot(int16_t(16 + 32 * i), 16, 32, 32, i);
  for (int i = 0; i < kRows; ++i) {
    SetHotspot(16, int16_t(48 + 16 * i), 144, 16, uint8_t(kFirstRowRegion + i));
  }
  SetHotspot(158, 50, 16, 8, kUpRegion);
  SetHotspot(158, 164, 16, 8, kDownRegion);
}

// Background, bag, message window, list window, tabs and arrows.
void DrawStorageFrame(int16_t category, int16_t scroll) {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  DrawBag(kBagX, kBagY);
  DrawWindow(0, 192, 320, 48, 0);
  DrawWindow(16, 48, 160, 126, 0);
  DrawPicture(0, 16, 16, 0, 32, 160, 32);
  DrawPicture(0, float(16 + 32 * category), 16, float(32 * category), 0, 32, 32);
  if (scroll > 0) DrawPicture(0, 158, 50, 96, 120, 16, 8);
  if (scroll < StorageLastOffset(category)) DrawPicture(0, 158, 164, 112, 120, 16, 8);
}

void DrawRows(int16_t category, int16_t scroll, bool moving) {
  for (int i = 0; i < kRows; ++i) {
    const StorageRow row = StorageRowOf(category, int16_t(scroll + i), moving);
    auto text = row.Grey ? DrawTextGray : DrawTextWhite;
    text(20, RowTextY(i), row.Text);
    if (!row.Count.empty()) text(144, RowTextY(i), row.Count);
  }
}

// The list window spans y 48 to 174. The bars of the first and last rows are 14 high and inset,
// 50-64 and 158-172, so that they stay inside its border; the rows between get the full 16.
void DrawHoverBar(int row) {
  if (row == 0) {
    FillRect(96, 96, 96, 18, 50, 136, 14);
  } else if (row == kRows - 1) {
    FillRect(96, 96, 96, 18, 158, 136, 14);
  } else {
    FillRect(96, 96, 96, 18, int16_t(48 + 16 * row), 136, 16);
  }
}

// A range test: it relies on the weapon, shield, armour and accessory constants being consecutive
// in that order.
bool IsEquipment(int16_t code) {
  const int16_t g = ItemCategory(code);
  return g >= kWeaponCategory && g <= kAccessoryCategory;
}

void EndFrame() {
  DrawOverlay();
  PresentFrame();
  DoEvents();
}

}  // namespace

// The offset at which the last kind sits in the bottom row: with last kind 20 it is 20 + 1 - 8 =
// 13, showing kinds 13 to 20. The range check comes first because the category indexes the table.
int16_t StorageLastOffset(int16_t category) {
  if (category < 0 || category > 4) return 0;
  return int16_t(kLastKind[size_t(category)] + 1 - kRows);
}

// Consumables are judged by their stock, everything else by its state byte: 1 gives a white name,
// 2 (in the bag) a grey one, any other value dashes. Kind 3 of a category ending at 20 starts with
// "3/20". An unstocked consumable is grey only while an item is being moved.
StorageRow StorageRowOf(int16_t category, int16_t kind, bool moving) {
  const std::string number =
      std::to_string(kind) + "/" + std::to_string(kLastKind[size_t(category)]);
  const std::string dashes = number + " ------------";
  const int16_t code = MakeItemCode(category, kind);
  StorageRow row;
  if (category == kConsumableCategory) {
    const uint8_t stock = GameState.ConsumableStock.at(size_t(kind));
    if (stock > 0) {
      row.Text = number + " " + ItemName(code);
      row.Count = std::to_string(stock) + "個";
    } else {
      row.Text = dashes;
      row.Grey = moving;
    }
    return row;
  }
  // Dereferenced without a check, so category and kind must name an item that has a state byte;
  // consumables have already returned above.
  const uint8_t state = *ItemStateOf(code);
  row.Text = state == 1 || state == 2 ? number + " " + ItemName(code) : dashes;
  row.Grey = moving || state == 2;
  return row;
}

bool IsInStorage(int16_t code) {
  if (IsEquipment(code)) return *ItemStateOf(code) == 1;
  if (ItemCategory(code) == kConsumableCategory) {
    return GameState.ConsumableStock.at(size_t(ItemKind(code))) > 0;
  }
  return false;
}

// The caller must have checked that the item fits. A null state pointer marks an item that is
// counted instead of tracked by state. Such an item lifted from the bag and dropped there again
// leaves the stock alone, since it was never part of it.
void DropIntoBag(int16_t code, BagCell cell, bool fromStorage) {
  PlaceInBag(uint8_t(cell.Column), uint8_t(cell.Row), code);
  if (uint8_t* state = ItemStateOf(code)) {
    *state = 2;
  } else if (fromStorage) {
    --GameState.ConsumableStock.at(size_t(ItemKind(code)));
  }
}

// Setting the state to 1 also covers equipment that came from storage and goes straight back,
// where nothing changes. The equipped field holds only a kind, so it is compared with this item's
// kind and replaced by 99 only on a match; another equipped item of the category stays on.
bool DropIntoStorage(int16_t code, bool fromStorage) {
  if (uint8_t* state = ItemStateOf(code)) {
    *state = 1;
    uint8_t* equipped = EquippedFieldOf(code);
    if (*equipped == ItemKind(code)) *equipped = 99;
    return true;
  }
  // The stock was not lowered when the consumable was lifted from storage, so putting it back must
  // not raise it.
  if (fromStorage) return true;
  uint8_t& stock = GameState.ConsumableStock.at(size_t(ItemKind(code)));
  // The count is a byte: one more than 255 would lose them all.
  if (stock == 255) return false;
  ++stock;
  return true;
}

// Each frame first finds what the cursor is over, then draws, then handles clicks. `hovered` is
// the item code for the details text, taken from the bag or from a list row; kEmptyCell means
// there is none. TransferStorageItem runs its own loop until the item is dropped, after which this
// one goes on with the same tab and scroll.
void RunStorageScreen() {
  SetStorageRegions();
  int16_t category = 0;
  int16_t scroll = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    DrawStorageFrame(category, scroll);

    int16_t hovered = kEmptyCell;
    std::optional<BagItem> bagItem;
    if (const std::optional<BagCell> cell = BagCellUnderCursor(kBagX, kBagY, 1)) {
      bagItem = BagItemAt(*cell);
      if (bagItem) {
        hovered = bagItem->Code;
        DrawItemOutline(kBagX, kBagY, bagItem->Head.Column, bagItem->Head.Row, hovered);
      } else {
        DrawItemOutline(kBagX, kBagY, cell->Column, cell->Row, kEmptyCell);
      }
    }
    const uint8_t h = HoveredHotspot;
    const bool onRow = h >= kFirstRowRegion && h < kFirstRowRegion + kRows;
    const int d = h - kFirstRowRegion;
    if (onRow) {
      DrawHoverBar(d);
      hovered = MakeItemCode(category, int16_t(scroll + d));
    }
    // Taken before the next step may clear `hovered`, because the click handling below still needs
    // to know whether the row can be lifted.
    const bool inStorage = hovered != kEmptyCell && IsInStorage(hovered);
    DrawRows(category, scroll, false);
    // An unstocked consumable shows no details. It has no state byte to tell this later, so the
    // code is cleared here.
    if (onRow && category == kConsumableCategory && !inStorage) hovered = kEmptyCell;

    // The consumable test must come before the state test below, which dereferences ItemStateOf.
    // Equipment with state 0 shows only its dashed row and no details.
    if (hovered == kNotebookCode) {
      DrawItemDetails(hovered);
      DrawTextWhite(4, kMessageLineY[2], kNotSwapped);
    } else if (hovered != kEmptyCell &&
               (ItemCategory(hovered) == kConsumableCategory || *ItemStateOf(hovered) != 0)) {
      DrawItemDetails(hovered);
    }

    if (RightClicked == 1) return;
    if (LeftClicked == 1) {
      // The notebook is never lifted, so it cannot leave the bag through this screen.
      if (bagItem && bagItem->Code != kNotebookCode) {
        TransferStorageItem(bagItem->Code, int16_t(bagItem->Head.Column),
                            int16_t(bagItem->Head.Row), 0, 0);
      } else if (h < 5) {
        PlaySound(0);
        category = h;
        // Categories differ in length: an offset of 13, valid with last kind 20, would run past a
        // list whose last offset is 3.
        scroll = 0;
      } else if (onRow && inStorage) {
        // Nothing is taken out of storage yet: state and stock change only when the item is
        // dropped, so a cancelled move has nothing to restore.
        TransferStorageItem(hovered, 255, 255, -1, scroll);
      } else if (h == kUpRegion && scroll > 0) {
        PlaySound(0);
        --scroll;
      } else if (h == kDownRegion && scroll < StorageLastOffset(category)) {
        PlaySound(0);
        ++scroll;
      }
    }
    EndFrame();
  }
}

void TransferStorageItem(int16_t code, int16_t column, int16_t row, int16_t source,
                         int16_t scroll) {
  const int16_t category = ItemCategory(code);
  const bool fromStorage = source != 0;
  // The item's own cells are emptied before the fit tests, so it can be dropped onto a place that
  // overlaps its old one.
  if (!fromStorage) RemoveFromBag(column, row);
  PlaySound(0);
  while (QuitToTitle != -1) {
    PollMouse();
    DrawStorageFrame(category, scroll);
    DrawRows(category, scroll, true);

    std::optional<BagCell> target = BagCellUnderCursor(kBagX, kBagY, 0);
    // From here on a set target means the whole item fits with its head at that cell, which is
    // what DropIntoBag requires.
    if (target && !ItemFitsAt(code, target->Column, target->Row)) target.reset();
    if (target) DrawItemOutline(kBagX, kBagY, target->Column, target->Row, code);
    // Covers the tabs and the list together, so an item may be dropped anywhere on the storage
    // side, whichever row is under the cursor.
    const bool overStorage = CursorX >= 16 && CursorX <= 176 && CursorY >= 16 && CursorY <= 176;
    if (overStorage) DrawFrameRect(255, 255, 0, 16, 16, 160, 160);

    // Cancelling returns a bag item to its old head cell, which is still free because nothing else
    // is placed during the move. Its state byte was not touched by lifting it.
    if (RightClicked == 1) {
      if (!fromStorage) PlaceInBag(uint8_t(column), uint8_t(row), code);
      PlaySound(2);
      return;
    }
    if (LeftClicked == 1) {
      if (target) {
        PlaySound(1);
        DropIntoBag(code, *target, fromStorage);
        return;
      }
      // When the stock is full DropIntoStorage refuses and the loop goes on with the item still in
      // hand, so it is not lost.
      if (overStorage && DropIntoStorage(code, fromStorage)) {
        PlaySound(1);
        return;
      }
    }
    DrawItemDetails(code);
    const IconSource icon = IconOf(code);
    DrawPicture(0, CursorX - 16, CursorY - 16, icon.X, icon.Y, icon.W, icon.H);
    EndFrame();
  }
}
