/*
 * Shows a facility's coins and finds the item under the cursor: BagCellUnderCursor passes the
 * cursor position to the bag grid, and BagItemAt turns the resulting cell into an item.
 */
#include "town/shop_common.h"

#include <algorithm>

#include "common/numbers.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "shell/input.h"

void DrawCoinBox(const std::string& text) {
  DrawWindow(224, 168, kCoinBoxWidth, 16, 0);
  DrawPicture(0, 226, 174, 0, 72, 16, 8);
  DrawTextWhite(240, 170, text);
}

std::string CoinText() { return std::to_string(GameState.Coins); }

std::string CoinText(const char* sign, int32_t amount) {
  return CoinText() + sign + std::to_string(amount);
}

std::optional<BagCell> BagCellUnderCursor(int16_t bagX, int16_t bagY, int16_t shortBy) {
  return BagCellUnder(CursorX, CursorY, bagX, bagY, shortBy);
}

std::optional<BagItem> BagItemAt(BagCell cell) {
  // Going through the head makes every cell of a larger item give the same BagItem, so outline and
  // sale work from any part of it.
  const BagCell head = BagHeadOf(cell.Column, cell.Row);
  const int16_t code = BagCellAt(head.Column, head.Row);
  // A cover cell whose head is another cover cell names no item.
  if (code == kEmptyCell || IsCoverCell(code)) return std::nullopt;
  return BagItem{code, head};
}
