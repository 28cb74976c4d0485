#pragma once
// What the tool shop, the smith and the bar share: the coin box and the bag item under the
// cursor of a facility's bag panel.
#include <cstdint>
#include <optional>
#include <string>

#include "world/bag_grid.h"

// The coin box: a window at (224, 168) with the coin icon and the text at (240, 170). It is
// 88 wide, not 80: five-digit coins with a four-digit charge ("99999 -5000") need it.
inline constexpr int16_t kCoinBoxWidth = 88;
void DrawCoinBox(const std::string& text);
// Coins alone, or with the amount a click would take (" -") or give (" +").
std::string CoinText();
std::string CoinText(const char* sign, int32_t amount);

// The bag cell under the cursor of a bag panel at (bagX, bagY): none unless the cursor
// lies strictly inside origin < cursor < origin + 16 x (BagExtent + 1) - shortBy on both
// axes. The cell is the whole pixels from the origin \ 16, held to the usable bag, so a
// fractional cursor just inside the far edge still names the last cell.
std::optional<BagCell> BagCellUnderCursor(int16_t bagX, int16_t bagY, int16_t shortBy);

// An item in the bag: its code and its head cell (a cover cell stands for its head).
struct BagItem {
  int16_t Code = kEmptyCell;
  BagCell Head;
  bool operator==(const BagItem&) const = default;
};
// The item lying at a cell of the usable bag, or none for an empty cell.
std::optional<BagItem> BagItemAt(BagCell cell);
