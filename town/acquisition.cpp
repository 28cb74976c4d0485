// Coins and items found on a map.
#include "town/acquisition.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "shell/data_tables.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "world/bag_grid.h"
#include "world/message_window.h"
#include "world/talk_text.h"

namespace {

constexpr int16_t kBagX = 16;
constexpr int16_t kBagY = 64;
// These ids tie the two buttons together: PromptTakeItem hands them to SetHotspot and later
// compares HoveredHotspot with them, so they must differ from each other.
constexpr uint8_t kTakeRegion = 30;
constexpr uint8_t kLeaveRegion = 31;

// A code of one of the five item tables; anything else is never placed or named.
bool IsTableItem(int16_t code) {
  const int16_t kind = ItemKind(code);
  size_t kinds = 0;
  switch (ItemCategory(code)) {
    case kWeaponCategory:
      kinds = WeaponTable.size();
      break;
    case kShieldCategory:
      kinds = ShieldTable.size();
      break;
    case kArmourCategory:
      kinds = ArmourTable.size();
      break;
    case kAccessoryCategory:
      kinds = AccessoryTable.size();
      break;
    case kConsumableCategory:
      kinds = ConsumableTable.size();
      break;
    default:
      return false;
  }
  // Kinds run from 0 to one below the table's size, so a table of 11 entries accepts 0 to 10.
  // GiveFoundItem and FoundItemName ask this first, which keeps codes outside the tables away from
  // the name, fit and state lookups.
  return kind >= 0 && size_t(kind) < kinds;
}

std::string FoundItemName(int16_t code) { return IsTableItem(code) ? ItemName(code) : ""; }

// A found-item message over a background of the caller's, with the status gauges where
// the map shows them.
TypedWindow FoundMessage(const std::string& text, std::function<void()> background, bool gauges) {
  // The closing lambda holds a copy of gauges, because the window runs it after this function has
  // returned. The text passes through SplitTalkText first, so callers write it with the same marks
  // as talk texts.
  return TypedWindow(SplitTalkText(text), std::move(background), [gauges] {
    if (gauges) DrawStatusGauges();
    DrawOverlay();
    PresentFrame();
    DoEvents();
  });
}

void DrawFoundCoinBox() {
  DrawWindow(32, 168, 80, 16, 0);
  DrawPicture(0, 34, 174, 0, 72, 16, 8);
  DrawTextWhite(48, 170, std::to_string(GameState.Coins));
}

}  // namespace

// The coins are added between the two waits. The background reads GameState.Coins whenever it is
// drawn, so the box shows the old total while the message is typed and the new one from the second
// wait on.
void GainCoins(int16_t amount) {
  Render3DView();
  TypedWindow message = FoundMessage(
      "銀貨を" + std::to_string(amount) + "枚手に入れた。@",
      [] {
        DrawPicture(1, 0, 0, 0, 0, 320, 240);
        DrawFoundCoinBox();
        DrawWindow(0, 192, 320, 48, 0);
      },
      true);
  message.Type();
  LockConfirmKeys();
  message.Wait();
  LockConfirmKeys();
  // Wider, so that a broken total wraps instead of overflowing.
  GameState.Coins = int32_t(uint32_t(int64_t(GameState.Coins) + amount));
  PlaySound(27);
  message.Wait();
  LockConfirmKeys();
}

void PlaceFoundItem(int16_t column, int16_t row, int16_t code) {
  Render3DView();
  auto background = [] {
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    DrawBag(kBagX, kBagY);
    DrawWindow(0, 192, 320, 48, 0);
  };
  // The background is copied into the window here and called directly in the loop below, so both
  // draw the same scene. It captures nothing, which makes the copies interchangeable.
  TypedWindow message = FoundMessage(FoundItemName(code) + "を手に入れた。@", background, false);
  message.Type();
  message.Wait();
  LockConfirmKeys();
  PlaySound(27);

  // The item drops into the bag with a sparkle; nothing skips it.
  for (int m = 0; m <= 20; ++m) {
    PollMouse();
    background();
    message.DrawAllLines();
    // The bag was already drawn in this frame, so an item placed at step 5 first appears at step
    // 6, just before the sparkle starts.
    if (m == 5) PlaceInBag(uint8_t(column), uint8_t(row), code);
    if (m >= 7 && m <= 10) {
      // Steps 7 to 10 use the four sparkle pictures at source x 16, 32, 48 and 64. The target is
      // the head cell on the 16-pixel grid: column 2, row 1 lies at (48, 80). The offsets 16 and
      // 64 must stay equal to kBagX and kBagY.
      DrawPicture(0, float(16 + 16 * column), float(64 + 16 * row), float(16 * (m - 6)), 112, 16,
                  16);
    }
    message.EndFrame();
  }

  message.Wait();
  LockConfirmKeys();
}

int16_t PromptTakeItem(int16_t code) {
  const PromptRegions aside;
  SetHotspot(16, 160, 80, 16, kTakeRegion);
  SetHotspot(16, 176, 80, 16, kLeaveRegion);
  // This is the middle of the upper button, so a confirm key pressed at once means take.
  GlideCursorTo(56, 168);
  Render3DView();
  PlaySound(0);

  struct Button {
    int16_t Y;
    const char* Label;
    uint8_t Region;
  };
  const Button buttons[2] = {{160, "取得する", kTakeRegion}, {176, "取得しない", kLeaveRegion}};

  // Leaving is the default: a right click or QuitToTitle ends the loop with 0, and only a confirm
  // on the upper button sets -1.
  int16_t result = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    ReadKeyboardState();
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    DrawWindow(0, 192, 320, 48, 0);
    DrawBag(kBagX, kBagY);
    if (IsTableItem(code)) DrawItemDetails(code, kFoundItemDetailsLayout);
    for (const Button& b : buttons) {
      DrawWindow(16, b.Y, 80, 16, 0);
      DrawTextWhite(18, int16_t(b.Y + 2), b.Label);
    }
    for (const Button& b : buttons) {
      if (HoveredHotspot != b.Region) continue;
      DrawWindow(16, b.Y, 80, 16, 1);
      DrawTextWhite(18, int16_t(b.Y + 2), b.Label);
    }

    // The arrow keys choose nothing themselves. They move the cursor to the middle of a button, y
    // 168 or 184, and the confirm below acts on whatever region is hovered, so mouse and keyboard
    // share one path.
    if (KeyState[kKeyUp] != 0) {
      GlideCursorTo(56, 168);
      LockConfirmKeys();
    } else if (KeyState[kKeyDown] != 0) {
      GlideCursorTo(56, 184);
      LockConfirmKeys();
    }

    const bool confirm = LeftClicked == 1 || KeyState[kKeyReturn] != 0 || KeyState[kKeySpace] != 0;
    if (confirm && HoveredHotspot == kTakeRegion) {
      PlaySound(1);
      result = -1;
      break;
    }
    if (confirm && HoveredHotspot == kLeaveRegion) {
      PlaySound(2);
      break;
    }
    if (RightClicked == 1) {
      PlaySound(2);
      break;
    }
    DrawStatusGauges();
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  LockConfirmKeys();
  // Clears the click that may have closed the prompt, so that the caller's next test of
  // RightClicked does not see it.
  RightClicked = 0;
  return result;
}

int16_t GiveFoundItem(int16_t code, const std::string& quiet) {
  if (quiet.empty()) {
    LoadSound("40.wav", 30);
    PlaySound(30);
  }
  // Codes of no table are never placed and index no state.
  const bool tableItem = IsTableItem(code);
  uint8_t* state = tableItem ? ItemStateOf(code) : nullptr;
  if (state && (*state == 1 || *state == 2)) {
    // Equipment already held pays instead.
    GainCoins(500);
    return -1;
  }

  // The place is found before the prompt, so the player is asked only when the item fits. The
  // prompt does not change the bag, which keeps the place valid for PlaceFoundItem.
  if (std::optional<BagCell> place = tableItem ? FirstFitInBag(code) : std::nullopt) {
    if (PromptTakeItem(code) != -1) return 0;
    PlaceFoundItem(int16_t(place->Column), int16_t(place->Row), code);
    // Set only once the item is in the bag. A declined item keeps its old state and can be offered
    // again, while a second find of equipment in state 2 pays 500 coins.
    if (state) *state = 2;
    return -1;
  }

  ShowMessage("道具袋がいっぱいだった。\\" + FoundItemName(code) + "を元に戻した。@", 0);
  PlaySound(2);
  return 0;
}
