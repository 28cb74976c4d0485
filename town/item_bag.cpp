// The item bag screen: use mode, sort mode and the drag of a lifted item.
#include "town/item_bag.h"

#include <optional>
#include <string>

#include "common/config_record.h"
#include "common/data_error.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "town/item_use.h"
#include "town/notebook.h"
#include "world/bag_grid.h"

namespace {

constexpr int16_t kBagX = 16;
constexpr int16_t kBagY = 64;
// The two tab numbers serve as region ids, as the screen's mode, as label indices and as indices
// into HotspotTable, so they must stay 0 and 1.
constexpr uint8_t kUseTab = 0;
constexpr uint8_t kSortTab = 1;
const char* const kTabLabels[2] = {"使用", "整頓"};

void DrawTabLabels(uint8_t white) {
  for (uint8_t tab = 0; tab < 2; ++tab) {
    const auto x = int16_t(20 + 32 * tab);
    if (tab == white) {
      DrawTextWhite(x, 48, kTabLabels[tab]);
    } else {
      DrawTextGray(x, 48, kTabLabels[tab]);
    }
  }
}

void RaiseTab(uint8_t tab) {
  DrawWindow(int16_t(16 + 32 * tab), 46, 32, 16, 1);
  // Both labels are drawn again because the raised window covers its own, and the other one must
  // turn gray.
  DrawTabLabels(tab);
}

void DrawTabWindows() {
  DrawWindow(16, 46, 32, 16, 0);
  DrawWindow(48, 46, 32, 16, 0);
}

void DrawCoinBox() {
  DrawWindow(16, 168, 80, 16, 0);
  DrawPicture(0, 18, 174, 0, 72, 16, 8);
  DrawTextWhite(32, 170, std::to_string(GameState.Coins));
}

// The visited rooms of the current area and the player's marker, frame k of ten.
void DrawAreaMap(int& markerFrame) {
  const int16_t area = GameState.AreaIndex;
  // Tested before the index is used, so a bad area ends in a DataError rather than a read outside
  // VisitedRooms.
  if (area < 0 || size_t(area) >= GameState.VisitedRooms.size()) {
    throw DataError("the area index " + std::to_string(area) + " names no area (0-13)");
  }
  const auto& rooms = GameState.VisitedRooms[size_t(area)];
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 6; ++j) {
      if (rooms(size_t(i), size_t(j)) != 1) continue;
      // Source and target move by the same 24 pixels a room, so the visited rooms uncover their
      // own parts of one map picture. Room (2, 3) is cut from (48, 72) and drawn at (188, 114).
      DrawPicture(8, float(140 + 24 * i), float(42 + 24 * j), float(24 * i), float(24 * j), 24, 24);
    }
  }
  DrawPicture(0, float(144 + 24 * GameState.PlayerRoomX), float(40 + 24 * GameState.PlayerRoomY),
              float(160 + 16 * markerFrame), 224, 16, 16);
  // One step per drawn frame, running from 0 to 9 and back to 0. The count belongs to
  // RunItemBagScreen, so the animation starts afresh each time the screen opens.
  markerFrame = (markerFrame + 1) % 10;
}

void EndBagFrame() {
  DrawOverlay();
  PresentFrame();
  DoEvents();
}

}  // namespace

void DrawBagScreenBase(uint8_t raisedTab) {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  DrawBag(kBagX, kBagY);
  DrawTabWindows();
  DrawWindow(0, 192, 320, 48, 0);
  DrawCoinBox();
  RaiseTab(raisedTab);
}

void OpenItemBag() {
  Render3DView();
  PlaySound(6);
  while (QuitToTitle != -1) {
    // The screen ends with 9 when the notebook is clicked, and the loop opens it again after the
    // notebook closes. 0 leaves the bag.
    const int16_t r = RunItemBagScreen(-1);
    if (r == 0) break;
    if (r == 9) {
      RunNotebook();
      if (LeaveMapFlag == -1) break;
    }
    DoEvents();
  }
  // The closing sound belongs to an ordinary exit and is left out when the player quits to the
  // title or an item or the notebook has set LeaveMapFlag.
  if (QuitToTitle == 0 && LeaveMapFlag == 0) PlaySound(2);

  // Exploration's own regions, as it set them up.
  ClearHotspots();
  if (ConfigRecord.ShowArrows == 1) {
    SetHotspot(144, 176, 32, 32, 0);
    SetHotspot(144, 208, 32, 32, 1);
    SetHotspot(112, 192, 32, 32, 2);
    SetHotspot(176, 192, 32, 32, 3);
    SetHotspot(112, 160, 32, 32, 5);
    SetHotspot(176, 160, 32, 32, 6);
  }
  // Set whether or not the arrows are shown, unlike the six regions above.
  SetHotspot(80, 160, 32, 32, 4);
}

void OpenTownItemMenu() {
  PlaySound(6);
  while (QuitToTitle != -1) {
    // 0 leaves out the area map. Unlike OpenItemBag this sets up no regions afterwards, so the
    // calling screen has to set its own.
    const int16_t r = RunItemBagScreen(0);
    if (r == 0) break;
    if (r == 9) RunNotebook();
    DoEvents();
  }
  if (QuitToTitle == 0) PlaySound(2);
}

int16_t RunItemBagScreen(int16_t areaMap) {
  ClearHotspots();
  SetHotspot(16, 48, 32, 16, 0);
  SetHotspot(48, 48, 32, 16, 1);
  ClearTickerMessages();
  uint8_t mode = kUseTab;
  // Keeps its last value while the cursor is off the grid, so each use of it must also test cell,
  // as the ones below do.
  int16_t hovered = 0;
  int markerFrame = 0;

  while (QuitToTitle != -1) {
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    PollMouse();
    DrawBag(kBagX, kBagY);
    DrawTabWindows();
    DrawWindow(0, 192, 320, 48, 0);
    if (areaMap == -1) DrawAreaMap(markerFrame);
    DrawCoinBox();

    // One pixel short of the grid's right and bottom edges.
    const std::optional<BagCell> cell = BagCellUnder(CursorX, CursorY, kBagX, kBagY, 1);
    if (cell) {
      const int16_t v = BagCellAt(cell->Column, cell->Row);
      const int16_t category = ItemCategory(v);
      if (v == kEmptyCell) {
        DrawItemOutline(kBagX, kBagY, cell->Column, cell->Row, kEmptyCell);
        hovered = kEmptyCell;
      } else if (IsCoverCell(v)) {
        // A cover cell holds no item code of its own, so the outline and the details come from the
        // item's head cell.
        const BagCell head = BagHeadOf(cell->Column, cell->Row);
        hovered = BagCellAt(head.Column, head.Row);
        DrawItemOutline(kBagX, kBagY, head.Column, head.Row, hovered);
      } else if (category == kNotebookCategory) {
        DrawItemOutline(kBagX, kBagY, cell->Column, cell->Row, kNotebookCode);
        hovered = kNotebookCode;
      } else if (v >= 0 && category <= kConsumableCategory) {
        DrawItemOutline(kBagX, kBagY, cell->Column, cell->Row, v);
        hovered = v;
      } else {
        hovered = kEmptyCell;  // a value no item has: nothing to show or use
      }
      if (hovered != kEmptyCell) {
        DrawItemDetails(hovered);
        if (hovered == kNotebookCode && mode == kSortTab) {
          DrawTextWhite(4, kMessageLineY[2], "※整頓の対象外です。");
        }
      }
    }

    // The current mode is raised first and a hovered tab after it, so while the other tab is
    // hovered its label is the white one. The mode itself changes only on a click.
    RaiseTab(mode);
    if (HoveredHotspot == kUseTab || HoveredHotspot == kSortTab) {
      RaiseTab(HoveredHotspot);
      if (LeftClicked == 1) {
        PlaySound(0);
        mode = HoveredHotspot;
      }
    }

    // Tested before the left click, so when both arrive in one frame the screen closes and no item
    // is used or moved.
    if (RightClicked == 1) return 0;
    if (LeftClicked == 1 && cell) {
      if (mode == kUseTab) {
        if (hovered == kNotebookCode) return 9;
        if (hovered != kEmptyCell) {
          // The code is that of the item's head, but the position is the cell under the cursor,
          // which may be a cover cell.
          UseBagItem(hovered, int16_t(cell->Column), int16_t(cell->Row));
          // An item may have asked to leave the map; returning 0 then ends OpenItemBag's loop as
          // well.
          if (LeaveMapFlag == -1) return 0;
        }
      } else if (hovered != kEmptyCell && hovered != kNotebookCode) {
        // The drag needs the head, since MoveBagItem puts the item back at exactly the position it
        // is given. An item picked up by a cover cell is therefore lifted from its head. The
        // notebook is kept out of this branch and cannot be moved.
        const BagCell head = BagHeadOf(cell->Column, cell->Row);
        MoveBagItem(BagCellAt(head.Column, head.Row), int16_t(head.Column), int16_t(head.Row));
      }
    }

    DrawStatusGauges();
    EndBagFrame();
  }
  return 0;
}

void MoveBagItem(int16_t code, int16_t column, int16_t row) {
  // Taken out first, so the item's own cells count as free and it can be set down overlapping its
  // old place. Nothing else enters the bag during the drag, so that place stays free for a right
  // click to restore.
  RemoveFromBag(column, row);
  // The tabs are switched off while an item is held and back on after the loop, whichever way it
  // ends.
  HotspotTable[kUseTab].Active = 0;
  HotspotTable[kSortTab].Active = 0;
  PlaySound(0);

  while (QuitToTitle != -1) {
    PollMouse();
    DrawBagScreenBase(kSortTab);

    // The grid's exact edges.
    const std::optional<BagCell> target = BagCellUnder(CursorX, CursorY, kBagX, kBagY, 0);
    const bool fits = target && ItemFitsAt(code, target->Column, target->Row);
    if (fits) DrawItemOutline(kBagX, kBagY, target->Column, target->Row, code);

    if (RightClicked == 1) {
      PlaceInBag(uint8_t(column), uint8_t(row), code);
      PlaySound(2);
      break;
    }
    if (LeftClicked == 1) {
      // A left click has three outcomes. Where the item fits it is set down; on the grid where it
      // does not fit nothing happens and the drag goes on; off the grid the player is asked about
      // discarding it, and -1 ends the drag with the item gone.
      if (fits) {
        PlaySound(1);
        PlaceInBag(uint8_t(target->Column), uint8_t(target->Row), code);
        break;
      }
      if (!target && ConfirmDiscardItem(code) == -1) break;
    }

    DrawItemDetails(code);
    // Drawn after the bag and the details, so the held item lies on top of both. It is placed 16
    // pixels up and left of the cursor, and a code without an icon is not drawn.
    if (std::optional<BagBlit> icon = ItemIconAt(code, CursorX - 16, CursorY - 16)) {
      DrawPicture(0, icon->X, icon->Y, icon->SourceX, icon->SourceY, icon->Width, icon->Height);
    }
    EndBagFrame();
  }
  HotspotTable[kUseTab].Active = -1;
  HotspotTable[kSortTab].Active = -1;
}
