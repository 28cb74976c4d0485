// The bar and the peddler.
#include "town/bar.h"

#include <array>

#include "common/numbers.h"
#include "common/random.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/talk_table.h"
#include "shell/wipes.h"
#include "town/facility_windows.h"
#include "town/shop_common.h"
#include "world/bag_grid.h"
#include "world/talk_text.h"

namespace {

// The buy-back text is built at run time and stored in this entry of TalkTable. 99 is also the
// highest number that AnimateWindowsOpen draws as a talk text; 100 would give an empty message
// window.
constexpr int16_t kBuyBackText = 99;

// 0 means the introduction has not been told. After that the tens record which of the bartender's
// lines were told, and the units are carried along unchanged by his talks.
uint8_t& BarCounter() { return GameState.FacilityProgress[2]; }
// The stage of the dealings at the back table: 0 before the bartender mentions it, 1 before the
// first conversation, 2 while the story item is unsold, 3 and 4 while a bag enlargement is due, 5
// for buy-backs.
uint8_t& PeddlerState() { return GameState.FacilityProgress[3]; }

// Any state but 0 counts, so an item that was sold again, state 3, still lets its line be told.
bool Obtained(KeyItem item) {
  switch (item) {
    case KeyItem::kWeapon:
      return GameState.WeaponState[16] != 0;
    case KeyItem::kShield:
      return GameState.ShieldState[11] != 0;
    case KeyItem::kArmour:
      return GameState.ArmourState[10] != 0;
  }
  return false;
}

int16_t KeyLineEntry(KeyItem item) {
  switch (item) {
    case KeyItem::kWeapon:
      return 56;
    case KeyItem::kShield:
      return 54;
    case KeyItem::kArmour:
      return 55;
  }
  return 56;
}

// The tens after each key item's line is told at tens 13-20; 0 where that line was told
// already.
constexpr int kFirstKeyTens = 13;
constexpr int kKeyLineTens[3][8] = {
    // 13  14  15  16  17  18  19  20
    {14, 0, 18, 17, 0, 0, 20, 0},  // weapon
    {15, 18, 0, 19, 20, 0, 0, 0},  // shield
    {16, 17, 19, 0, 0, 20, 0, 0},  // armour
};

// Outside 13-20 every line is due and leaves the tens as they are.
int KeyLineAfter(int tens, KeyItem item) {
  // The last valid column is 20 - 13 = 7, so this test also keeps the table index in range.
  if (tens < kFirstKeyTens || tens > kFirstKeyTens + 7) return tens;
  return kKeyLineTens[int(item)][tens - kFirstKeyTens];
}

void DrawBarScene() {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  DrawPicture(3, 16, 64, 0, 0, 96, 128);
}

struct MenuItem {
  int16_t X, Y;
  const char* Label;
};

void DrawMenuItem(const MenuItem& m, uint8_t level) {
  DrawWindow(m.X, m.Y, 64, 16, level);
  if (level == 0) {
    DrawTextGray(int16_t(m.X + 4), int16_t(m.Y + 2), m.Label);
  } else {
    DrawTextWhite(int16_t(m.X + 4), int16_t(m.Y + 2), m.Label);
  }
}

std::array<MenuItem, 2> BarMenu() {
  // Built anew on each call because the second label depends on PeddlerState. The label changes on
  // the next pass of VisitBar's loop after the back table was first mentioned.
  return {{{112, 80, "話しかける"}, {112, 96, PeddlerState() == 0 ? "奥の机は？" : "奥の机へ"}}};
}
constexpr std::array<MenuItem, 2> kOfferMenu = {{{112, 128, "買う"}, {112, 144, "買わない"}}};

void SetRegions(const std::array<MenuItem, 2>& menu) {
  ClearHotspots();
  // The region id is the menu index, so a hovered region of 0 or 1 can index the menu directly and
  // be returned as the choice.
  for (uint8_t i = 0; i < 2; ++i) SetHotspot(menu[i].X, menu[i].Y, 64, 16, i);
}

void EndFrame() {
  DrawOverlay();
  PresentFrame();
  DoEvents();
}

// The notebook moves from the old corner to the grown bag's.
void GrowBag(uint8_t extent) {
  // The notebook sits in the last cell, whose column and row both equal BagExtent. The clearing is
  // right only for growth by one: with extent 4 it empties (3, 3) and puts the notebook at (4, 4).
  BagCellAt(extent - 1, extent - 1) = kEmptyCell;
  GameState.BagExtent = extent;
  BagCellAt(extent, extent) = kNotebookCode;
}

// An offer and what follows it: on buying, the sale's own lines; then the closing line.
template <class OnBought>
void MakeOffer(int16_t text, OnBought onBought) {
  // The price is already taken when 1 comes back, so onBought only hands over the goods and tells
  // its lines. Too few coins gets talk 66; declining or quitting gets 67.
  switch (PromptPeddlerOffer(text)) {
    case 1:
      PlaySound(27);
      onBought();
      break;
    case 2:
      ShowTalk(66);
      break;
    default:
      ShowTalk(67);
      break;
  }
}

}  // namespace

int KeyLineTens(int tens, KeyItem item) {
  // The table's 0 means already told and must not reach the counter as tens, so it becomes the
  // unchanged tens here. Ask KeyLineDue to tell the two cases apart.
  const int after = KeyLineAfter(tens, item);
  return after != 0 ? after : tens;
}

bool KeyLineDue(int tens, KeyItem item) { return KeyLineAfter(tens, item) != 0; }

std::optional<BartenderLine> BartenderLineAt(uint8_t counter) {
  const int tens = counter / 10;
  const int units = counter % 10;
  // Tens 0 to 11 walk through entries 32 to 43 in order. Counter 1 gives entry 32 and counter 11;
  // counter 111 gives entry 43 and counter 121.
  if (tens < 12) return BartenderLine{int16_t(32 + tens), uint8_t(counter + 10)};
  // After the twelve fixed lines no key-item line has been told yet.
  const int told = tens == 12 ? 13 : tens;
  // The first item that is obtained and still due wins, so one talk tells one line. With weapon
  // and shield held, counter 121 gives entry 56 and 141; the next talk gives entry 54 and 181,
  // tens 18 standing for both.
  for (KeyItem item : {KeyItem::kWeapon, KeyItem::kShield, KeyItem::kArmour}) {
    if (Obtained(item) && KeyLineDue(told, item)) {
      return BartenderLine{KeyLineEntry(item), uint8_t(10 * KeyLineTens(told, item) + units)};
    }
  }
  return std::nullopt;
}

int16_t ChatterEntry(double r) {
  // The chatter draws on the same entries as the twelve fixed lines. r 0.5 gives k 6 and entry 38;
  // the clamp keeps an r outside the range within 32 to 43.
  const int k = int(Int(12.0 * r));
  return int16_t(32 + (k < 0 ? 0 : k > 11 ? 11 : k));
}

int32_t PeddlerOfferPrice(int16_t text) {
  switch (text) {
    case 61:
      return 2000;
    case 63:
      return 3000;
    case 64:
    case kBuyBackText:
      // BuyBackOfferText spells out the same 5000, so the two must change together.
      return 5000;
    case 68:
      return 1000;
    default:
      return 0;
  }
}

std::optional<int16_t> BuyBackCandidate() {
  std::optional<int16_t> found;
  auto scan = [&found](int16_t category, const auto& states) {
    for (size_t kind = 0; kind < states.size(); ++kind) {
      // A later match overwrites an earlier one: with weapon kind 3 and armour kind 2 both sold,
      // the armour is offered. Once bought back its state is 1, and the next scan finds the other.
      if (states[kind] == 3) found = MakeItemCode(category, int16_t(kind));
    }
  };
  scan(kWeaponCategory, GameState.WeaponState);
  scan(kShieldCategory, GameState.ShieldState);
  scan(kArmourCategory, GameState.ArmourState);
  scan(kAccessoryCategory, GameState.AccessoryState);
  return found;
}

std::string BuyBackOfferText(int16_t code) {
  return ItemName(code) + "、いかがですか？\\銀貨5000枚です。@";
}

void VisitBar() {
  CreatePictureSurface(3, 96, 128);
  LoadPictureToSurface(1, "bar.bmp", 0, 0, 320, 240);
  LoadPictureToSurface(3, "bar_m.bmp", 0, 0, 96, 128);
  WipeInFromSnapshot();
  AnimateKeeperPicture(1);

  // Runs on the first visit only, since the counter is 1 afterwards. TalkToBartender depends on
  // this start: counter 1 has tens 0, the first fixed line.
  if (BarCounter() == 0) {
    for (int16_t text = 22; text <= 28; ++text) ShowTalk(text);
    BarCounter() = 1;
  }
  GlideCursorTo(144, 88);
  // Local to the visit, so the bartender's counter moves at most one line per visit; further talks
  // get entry 57.
  bool talked = false;
  while (QuitToTitle != -1) {
    SetRegions(BarMenu());
    AnimateWindowsOpen(-1, 100);
    const int16_t choice = ChooseBarOption();
    if (choice == 0) {
      PlaySound(1);
      if (talked) {
        ShowTalk(57);
      } else {
        TalkToBartender();
        talked = true;
      }
    } else if (choice == 1) {
      PlaySound(1);
      if (PeddlerState() == 0) {
        ShowTalk(31);
        PeddlerState() = 1;
      } else {
        // The portrait is closed before VisitPeddler loads another picture into slot 3.
        // VisitPeddler closes its own at the end, so the bartender's can be loaded and opened
        // again.
        AnimateKeeperPicture(0);
        VisitPeddler();
        LoadPictureToSurface(3, "bar_m.bmp", 0, 0, 96, 128);
        AnimateKeeperPicture(1);
      }
    } else {
      break;
    }
  }
  ShowTalk(BarCounter() % 10 == 7 ? 53 : 58);
}

int16_t ChooseBarOption() {
  const std::array<MenuItem, 2> menu = BarMenu();
  while (QuitToTitle != -1) {
    PollMouse();
    DrawBarScene();
    DrawWindow(0, 192, 320, 48, 0);
    for (const MenuItem& m : menu) DrawMenuItem(m, 0);
    const uint8_t h = HoveredHotspot;
    if (h < 2) DrawMenuItem(menu[h], 1);
    if (LeftClicked == 1 && h < 2) return h;
    if (RightClicked == 1) return 255;
    EndFrame();
  }
  return 255;
}

void TalkToBartender() {
  if (const std::optional<BartenderLine> line = BartenderLineAt(BarCounter())) {
    ShowTalk(line->Entry);
    BarCounter() = line->Counter;
    return;
  }
  ShowTalk(ChatterEntry(Rnd()));
}

int16_t PromptPeddlerOffer(int16_t text) {
  // The regions must be set before AnimateWindowsOpen, which opens a window for each active one.
  SetRegions(kOfferMenu);
  const int32_t price = PeddlerOfferPrice(text);
  // Tested before the buttons appear, so the subtraction below cannot take the coins under zero.
  if (GameState.Coins < price) return 2;
  AnimateWindowsOpen(-1, text);
  while (QuitToTitle != -1) {
    PollMouse();
    DrawBarScene();
    DrawTalkPanel(text);
    for (const MenuItem& m : kOfferMenu) DrawMenuItem(m, 0);
    DrawCoinBox(CoinText());
    const uint8_t h = HoveredHotspot;
    if (h == 0) {
      DrawMenuItem(kOfferMenu[0], 1);
      // Drawn over the plain coin box, so that the price shows only while the buying button is
      // hovered.
      DrawCoinBox(CoinText(" -", price));
    } else if (h == 1) {
      DrawMenuItem(kOfferMenu[1], 1);
    }
    if (LeftClicked == 1 && h == 0) {
      GameState.Coins -= price;
      PlaySound(1);
      return 1;
    }
    if ((LeftClicked == 1 && h == 1) || RightClicked == 1) {
      PlaySound(2);
      return 0;
    }
    EndFrame();
  }
  return 0;
}

void VisitPeddler() {
  LoadPictureToSurface(3, "peddler.bmp", 0, 0, 96, 128);
  AnimateKeeperPicture(1);
  auto storyItem = [] {
    ShowTalk(62);
    ShowTalk(67);
    PeddlerState() = 3;
    // Raised only from 0, so a later story stage is never set back.
    if (GameState.StoryStage == 0) GameState.StoryStage = 1;
    GameState.MemoFound[13] = 1;
  };
  auto bag = [](uint8_t extent, uint8_t state) {
    // The returned function holds extent and state by value, because it is called after this one
    // has ended. PeddlerState moves on only through it, so a declined enlargement is offered again
    // at the next conversation.
    return [extent, state] {
      ShowTalk(65);
      ShowTalk(67);
      GrowBag(extent);
      PeddlerState() = state;
    };
  };
  auto nothing = [] {
    ShowTalk(70);
    ShowTalk(67);
  };
  switch (PeddlerState()) {
    case 1:
      ShowTalk(59);
      ShowTalk(60);
      // Moved on before the offer is made: a player who declines skips the introduction next time
      // and starts at case 2.
      PeddlerState() = 2;
      ShowTalk(61);
      MakeOffer(61, storyItem);
      break;
    case 2:
      ShowTalk(69);
      ShowTalk(61);
      MakeOffer(61, storyItem);
      break;
    case 3:
      // The first enlargement waits for story stage 2 and the second for stage 3. Until then the
      // conversation is just talks 70 and 67.
      if (GameState.StoryStage < 2) {
        nothing();
      } else {
        ShowTalk(63);
        MakeOffer(63, bag(4, 4));
      }
      break;
    case 4:
      if (GameState.StoryStage < 3) {
        nothing();
      } else {
        ShowTalk(64);
        MakeOffer(64, bag(5, 5));
      }
      break;
    case 5:
      if (const std::optional<int16_t> code = BuyBackCandidate()) {
        // The entry must be filled before it is shown, and it stays in place for MakeOffer, which
        // draws the same number behind the buttons.
        TalkTable[kBuyBackText] = BuyBackOfferText(*code);
        ShowTalk(kBuyBackText);
        MakeOffer(kBuyBackText, [code] {
          ShowTalk(65);
          if (AddToBag(*code) != -1) {
            ShowTalk(74);
            *ItemStateOf(*code) = 1;
          }
          ShowTalk(67);
        });
      } else {
        nothing();
      }
      break;
    default:
      break;
  }
  AnimateKeeperPicture(0);
}
