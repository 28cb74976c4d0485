// The tool shop.
#include "town/shop.h"

#include <string>

#include "common/data_error.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/data_tables.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/wipes.h"
#include "town/facility_windows.h"
#include "world/talk_text.h"

namespace {

constexpr uint8_t kRegular = 21;  // the visit counter's last value
constexpr int16_t kBagX = 176;
constexpr int16_t kBagY = 32;

// Hands out a reference, so AdvanceShopVisit changes the counter in GameState itself. Entry 0 of
// the same array is the smith's progress.
uint8_t& VisitCounter() { return GameState.FacilityProgress[1]; }

// An unknown kind ends in a DataError before the table is read, so the callers below index by kind
// without a check of their own.
const ConsumableRecord& Consumable(int16_t kind) {
  if (kind < 0 || size_t(kind) >= ConsumableTable.size()) {
    throw DataError("consumable kind " + std::to_string(kind) + " is outside its table");
  }
  return ConsumableTable[size_t(kind)];
}

// Relies on VisitShop having loaded the background into slot 1 and the keeper into slot 3.
void DrawShopScene() {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  DrawPicture(3, 16, 64, 0, 0, 96, 128);
}

struct MenuItem {
  int16_t X, Y;
  const char* Label;
};
constexpr MenuItem kMenu[2] = {{128, 96, "購入"}, {128, 112, "売却"}};

void DrawMenuItem(const MenuItem& m, uint8_t level) {
  DrawWindow(m.X, m.Y, 32, 16, level);
  if (level == 0) {
    DrawTextGray(int16_t(m.X + 4), int16_t(m.Y + 2), m.Label);
  } else {
    DrawTextWhite(int16_t(m.X + 4), int16_t(m.Y + 2), m.Label);
  }
}

void DrawGoodsRow(int16_t kind, int16_t y, uint8_t level) {
  const ConsumableRecord& c = Consumable(kind);
  DrawWindow(144, y, 160, 16, level);
  // The same test as the click in BuyAtShop, so a grey row is one that cannot be bought; coins
  // equal to the price are enough.
  const bool affordable = c.Price <= GameState.Coins;
  auto text = affordable ? DrawTextWhite : DrawTextGray;
  text(148, int16_t(y + 2), c.Name);
  text(268, int16_t(y + 2), std::to_string(c.Price));
}

void EndFrame() {
  DrawOverlay();
  PresentFrame();
  DoEvents();
}

}  // namespace

// The position in this list is also the row and the hotspot number in BuyAtShop, so reordering it
// reorders the screen. It is never empty: stages above 6 still sell kind 0.
std::vector<int16_t> ShopGoods(uint8_t storyStage) {
  switch (storyStage) {
    case 0:
      return {0, 4, 5};
    case 1:
    case 2:
      return {0, 2, 4, 5, 6};
    case 3:
    case 4:
    case 5:
    case 6:
      return {0, 1, 2, 3, 4, 5, 6};
    default:
      return {0};
  }
}

// The last row's top is fixed at 144 and the list grows upwards: five goods (lastRow 4) start at
// 80, a single one sits at 144.
int16_t ShopRowY(int row, int lastRow) { return int16_t(144 - 16 * lastRow + 16 * row); }

// Equipment has one price per category whatever its kind, while a consumable brings half its
// purchase price. An empty result is how SellAtShop and SellBagItem recognise what cannot be sold.
std::optional<int32_t> SalePrice(int16_t code) {
  switch (ItemCategory(code)) {
    case kWeaponCategory:
    case kShieldCategory:
    case kAccessoryCategory:
      return 800;
    case kArmourCategory:
      return 1000;
    case kConsumableCategory:
      return IntDiv(Consumable(ItemKind(code)).Price, 2);
    default:
      return std::nullopt;
  }
}

// Serves both as the spoken greeting and as the standing text behind the menu.
int16_t ShopGreeting(uint8_t counter) { return counter == kRegular ? 16 : 6; }

// The counter tells which texts have been heard. Coming from stage 1 with 2, the first visit in
// stages 3 to 5 says entry 10 and sets 4; sixteen silent visits bring it to 20, and the next one
// says 15 and sets 21. Stages without a case leave it as it is.
std::vector<int16_t> AdvanceShopVisit() {
  uint8_t& c = VisitCounter();
  std::vector<int16_t> texts;
  switch (GameState.StoryStage) {
    case 0:
      // The text depends on the old value, so it has to be chosen before c is set; the next visit
      // at this stage then finds 1 and stays silent.
      if (c != 1) texts = {7};
      c = 1;
      break;
    case 1:
      if (c != 2) texts = {8, 9};
      c = 2;
      break;
    case 3:
    case 4:
    case 5:
      if (c == 1 || c == 2) {
        texts = {10};
        c = 4;
      } else if (c == 20) {
        texts = {15};
        c = kRegular;
      } else if (c != kRegular) {
        // A regular's visit says nothing more: the greeting was already entry 16.
        ++c;
      }
      break;
    default:
      break;
  }
  return texts;
}

// Ordinary customers draw from the first five entries, regulars from all seven: r = 0.9 gives
// index 4 (entry 19) for the former and index 6 (entry 17) for the latter.
int16_t ShopChatter(uint8_t counter, double r) {
  constexpr int16_t kChatter[7] = {11, 12, 13, 14, 19, 18, 17};
  const int k = int(Int((counter == kRegular ? 7.0 : 5.0) * r));
  // The clamp keeps the index inside the table even for an r outside its stated range.
  return kChatter[k < 0 ? 0 : k > 6 ? 6 : k];
}

Purchase BuyShopItem(int16_t kind) {
  const ConsumableRecord& c = Consumable(kind);
  uint8_t& stock = GameState.ConsumableStock[size_t(kind)];
  const int16_t code = MakeItemCode(kConsumableCategory, kind);
  Purchase result;
  // AddToBag reports success with -1, and by then the item already lies in the bag; storage is
  // tried only when that fails.
  if (AddToBag(code) == -1) {
    result = Purchase::kIntoBag;
  } else if (stock < 99) {
    ++stock;
    result = Purchase::kIntoStorage;
  } else {
    return Purchase::kRefused;
  }
  // Reached only once the item has found a place, since a refusal returns above. Nothing here
  // compares the price with the coins.
  GameState.Coins -= c.Price;
  return result;
}

void SellBagItem(const BagItem& item) {
  const std::optional<int32_t> price = SalePrice(item.Code);
  if (!price) return;
  GameState.Coins += *price;
  // A null state pointer marks an item without an equipment state, and only the bag cell and the
  // coins change for it.
  if (uint8_t* state = ItemStateOf(item.Code)) {
    *state = 3;
    uint8_t* equipped = EquippedFieldOf(item.Code);
    // The field is reset to 99 only if it names the very piece being sold; another piece of the
    // same category stays equipped.
    if (*equipped == ItemKind(item.Code)) *equipped = 99;
  }
  // Needs the head cell, which BagItemAt has already worked out even if the click fell on a cover
  // cell.
  RemoveFromBag(item.Head.Column, item.Head.Row);
}

void VisitShop() {
  CreatePictureSurface(3, 96, 128);
  LoadPictureToSurface(3, "shop_m.bmp", 0, 0, 96, 128);
  LoadPictureToSurface(1, "shop.bmp", 0, 0, 320, 240);
  WipeInFromSnapshot();
  AnimateKeeperPicture(1);

  // The greeting is read before the counter moves: the visit that takes it from 20 to 21 still
  // opens with entry 6, and the menu after it shows 16.
  ShowTalk(ShopGreeting(VisitCounter()));
  for (int16_t text : AdvanceShopVisit()) ShowTalk(text);

  int16_t bought = 0;
  while (QuitToTitle != -1) {
    // Picked once per round of the menu and handed to BuyAtShop, so the text stays the same while
    // the list is open.
    const int16_t chatter = ShopChatter(VisitCounter(), Rnd());
    PlaySound(0);
    const uint8_t choice = ChooseShopOption();
    if (choice == 0) {
      PlaySound(1);
      // Each buying session overwrites the result, so the farewell goes by the latest one.
      bought = BuyAtShop(chatter);
    } else if (choice == 1) {
      PlaySound(1);
      ShowTalk(73);
      SellAtShop();
    } else {
      PlaySound(2);
      break;
    }
  }
  ShowTalk(bought == 1 ? 20 : 21);
}

uint8_t ChooseShopOption() {
  ClearHotspots();
  // Set again on every call because BuyAtShop replaces these regions with its own rows.
  for (uint8_t i = 0; i < 2; ++i) SetHotspot(kMenu[i].X, kMenu[i].Y, 32, 16, i);
  const int16_t standing = ShopGreeting(VisitCounter());
  AnimateWindowsOpen(-1, standing);
  GlideCursorTo(144, 104);

  while (QuitToTitle != -1) {
    PollMouse();
    DrawShopScene();
    DrawTalkPanel(standing);
    for (const MenuItem& m : kMenu) DrawMenuItem(m, 0);
    DrawCoinBox(CoinText());
    const uint8_t h = HoveredHotspot;
    if (h < 2) DrawMenuItem(kMenu[h], 1);
    if (LeftClicked == 1 && h < 2) return h;
    if (RightClicked == 1) return 255;
    EndFrame();
  }
  return 0;
}

int16_t BuyAtShop(int16_t chatter) {
  const std::vector<int16_t> goods = ShopGoods(GameState.StoryStage);
  const int last = int(goods.size()) - 1;
  ClearHotspots();
  for (int i = 0; i <= last; ++i) SetHotspot(144, ShopRowY(i, last), 160, 16, uint8_t(i));
  AnimateWindowsOpen(-1, 100);

  int16_t bought = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    DrawShopScene();
    DrawTalkPanel(chatter);
    for (int i = 0; i <= last; ++i) DrawGoodsRow(goods[size_t(i)], ShopRowY(i, last), 0);
    DrawCoinBox(CoinText());

    const uint8_t h = HoveredHotspot;
    // Without a region under the cursor h is 255, far above the last row (6 at most), so this one
    // test also guards the access to goods.
    if (h <= last) {
      const int16_t kind = goods[h];
      const ConsumableRecord& c = Consumable(kind);
      DrawGoodsRow(kind, ShopRowY(h, last), 1);
      // Covers the plain coin box drawn above with the one that shows the charge.
      DrawCoinBox(CoinText(" -", c.Price));
      DrawWindow(0, 192, 320, 48, 0);
      DrawTextWhite(4, 194, c.Name);
      DrawTextWhite(4, 210, c.Description);
      // The only place where the price is held against the coins before BuyShopItem deducts it.
      if (LeftClicked == 1 && c.Price <= GameState.Coins) {
        switch (BuyShopItem(kind)) {
          case Purchase::kIntoBag:
            PlaySound(27);
            bought = 1;
            break;
          case Purchase::kIntoStorage:
            PlaySound(27);
            // Tells the player that the purchase went into storage because the bag had no room.
            ShowTalk(72);
            bought = 1;
            break;
          case Purchase::kRefused:
            PlaySound(2);
            break;
        }
      }
    }
    if (RightClicked == 1) {
      PlaySound(2);
      return bought;
    }
    EndFrame();
  }
  return 0;
}

void SellAtShop() {
  while (QuitToTitle != -1) {
    PollMouse();
    DrawShopScene();
    DrawBag(kBagX, kBagY);
    DrawCoinBox(CoinText());

    std::optional<BagItem> item;
    if (const std::optional<BagCell> cell = BagCellUnderCursor(kBagX, kBagY, 0)) {
      item = BagItemAt(*cell);
      // An item without a price is dropped here, so it gets no outline and no click, and the price
      // can be dereferenced below.
      if (item && !SalePrice(item->Code)) item.reset();
    }
    if (item) {
      DrawItemOutline(kBagX, kBagY, item->Head.Column, item->Head.Row, item->Code);
      DrawCoinBox(CoinText(" +", *SalePrice(item->Code)));
      DrawWindow(0, 192, 320, 48, 0);
      DrawItemDetails(item->Code);
    } else {
      DrawTalkPanel(73);
    }
    if (LeftClicked == 1 && item) {
      SellBagItem(*item);
      PlaySound(27);
    }
    if (RightClicked == 1) {
      PlaySound(2);
      return;
    }
    EndFrame();
  }
}
