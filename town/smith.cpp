// The smith.
#include "town/smith.h"

#include "common/data_error.h"
#include "common/numbers.h"
#include "shell/data_tables.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/wipes.h"
#include "town/facility_windows.h"
#include "town/shop_common.h"
#include "world/talk_text.h"

namespace {

// The item code that opens the upgrade menu on a later visit and that each upgrade uses up.
constexpr int16_t kItem410 = 410;
constexpr int16_t kBagX = 176;
constexpr int16_t kBagY = 32;
// Eight rows fill the height from y 32 to 160. Armour beyond them moves up into the list as
// repairs take rows away.
constexpr size_t kMaxRepairRows = 8;
constexpr int kStrikes = 3;
const char* const kNoFurther = "　これ以上強化できません";

// 0 before the first visit, 1 once the smith has introduced himself, 2 when upgrades are open as
// well.
uint8_t& SmithProgress() { return GameState.FacilityProgress[0]; }

// The reference is writable because UpgradeItem raises the table record itself. A kind outside the
// table throws before any access.
ArmourRecord& Armour(int16_t kind) {
  if (kind < 0 || size_t(kind) >= ArmourTable.size()) {
    throw DataError("armour kind " + std::to_string(kind) + " is outside its table");
  }
  return ArmourTable[size_t(kind)];
}

WeaponRecord& Weapon(int16_t kind) {
  if (kind < 0 || size_t(kind) >= WeaponTable.size()) {
    throw DataError("weapon kind " + std::to_string(kind) + " is outside its table");
  }
  return WeaponTable[size_t(kind)];
}

// Refuses a maximum of 0, since DrawRepairRow divides by it.
uint8_t MaxDurabilityOf(int16_t kind) {
  const uint8_t maximum = Armour(kind).MaxDurability;
  if (maximum == 0) {
    throw DataError(DataTablePath(kArmourTableFile) + ": armour kind " + std::to_string(kind) +
                    " has a maximum durability of 0");
  }
  return maximum;
}

void DrawSmithScene() {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  DrawPicture(3, 16, 64, 0, 0, 96, 128);
}

void EndFrame() {
  DrawOverlay();
  PresentFrame();
  DoEvents();
}

struct MenuItem {
  int16_t X, Y;
  const char* Label;
};
constexpr MenuItem kMenu[2] = {{128, 96, "鎧の修理"}, {128, 112, "武具の強化"}};

// Called again after each sub-screen, because the repair list puts its own rows in place of these
// regions.
void SetMenuRegions() {
  ClearHotspots();
  for (uint8_t i = 0; i < 2; ++i) SetHotspot(kMenu[i].X, kMenu[i].Y, 72, 16, i);
}

void DrawMenu(uint8_t hovered) {
  for (const MenuItem& m : kMenu) {
    DrawWindow(m.X, m.Y, 72, 16, 0);
    DrawTextGray(int16_t(m.X + 4), int16_t(m.Y + 2), m.Label);
  }
  if (hovered < 2) {
    const MenuItem& m = kMenu[hovered];
    DrawWindow(m.X, m.Y, 72, 16, 1);
    DrawTextWhite(int16_t(m.X + 4), int16_t(m.Y + 2), m.Label);
  }
}

// Keeps the bottom row at 144 and stacks the others above it: three rows stand at 112, 128 and
// 144.
int16_t RowY(int row, int lastRow) { return int16_t(144 - 16 * lastRow + 16 * row); }

void DrawRepairRow(const RepairRow& row, int16_t y, uint8_t level) {
  const int16_t kind = row.Kind;
  const uint8_t maximum = MaxDurabilityOf(kind);
  const int16_t durability = GameState.ArmourDurability[size_t(kind)];
  const bool decayed = GameState.ArmourDecay[size_t(kind)] == 1;
  DrawWindow(144, y, 160, 16, level);
  DrawTextWhite(148, int16_t(y + 2), Armour(kind).Name);
  FillRect(128, 128, 128, 238, int16_t(y + 6), 64, 8);
  FillRect(0, 0, 0, 239, int16_t(y + 7), 62, 6);
  // The bar fills the 62 pixels inside the frame in proportion: 25 of 50 gives 31. Starting with
  // 62.0 keeps the division in floating point.
  const int16_t width = CInt(62.0 * durability / maximum);
  // Decayed armour has a purple bar in place of the dark red one, which tells it apart even when
  // the bar is full.
  if (decayed) {
    FillRect(96, 0, 96, 239, int16_t(y + 7), width, 6);
  } else {
    FillRect(96, 0, 0, 239, int16_t(y + 7), width, 6);
  }
}

void DrawRepairList(const std::vector<RepairRow>& rows) {
  const int last = int(rows.size()) - 1;
  for (int i = 0; i <= last; ++i) DrawRepairRow(rows[size_t(i)], RowY(i, last), 0);
}

// The frames of one hammer strike; false once QuitToTitle has ended them.
bool StrikeFrames(int frames, const std::vector<RepairRow>* rows) {
  for (int f = 0; f < frames; ++f) {
    // Tested before each frame and once more at the end, so a quit during the last frame is
    // reported too.
    if (QuitToTitle == -1) return false;
    DrawSmithScene();
    DrawWindow(0, 192, 320, 48, 0);
    DrawCoinBox(CoinText());
    // The repair passes its rows, whose bars follow the durability in GameState; the upgrade
    // passes null and shows the bare scene.
    if (rows) DrawRepairList(*rows);
    EndFrame();
  }
  return QuitToTitle != -1;
}

// The details of an upgrade candidate: the item details with the upgrade at the end.
void DrawUpgradeDetails(int16_t code) {
  ItemDetails details = ItemDetailsOf(code);
  // The suffix joins the last text, so an item has to have at least one.
  details.Texts.back().Text += UpgradeSuffix(code);
  DrawWindow(0, 192, 320, 48, 0);
  for (size_t i = 0; i < details.Texts.size(); ++i) {
    const ItemDetailsText& t = details.Texts[i];
    // The gauge belongs to the last text and is drawn just before it, so that the writing lies on
    // top of the bar.
    if (details.Gauge && i + 1 == details.Texts.size()) {
      DrawPicture(0, 52, 228, 96, 112, 64, 8);
      const DurabilityGauge& g = *details.Gauge;
      FillRect(g.R, g.G, g.B, 53, 229, g.FillWidth, 6);
    }
    DrawTextWhite(t.X, t.Y, t.Text);
  }
}

}  // namespace

// Answers -1 for found and 0 for not found. BagExtent is the last usable index, not a count, so
// both loops include it: an extent of 3 means 4 x 4 cells.
int16_t IsItem410InBag() {
  const int extent = GameState.BagExtent;
  for (int c = 0; c <= extent; ++c) {
    for (int r = 0; r <= extent; ++r) {
      if (BagCellAt(c, r) == kItem410) return -1;
    }
  }
  return 0;
}

void RemoveItem410FromBag() {
  const int extent = GameState.BagExtent;
  for (int c = 0; c <= extent; ++c) {
    for (int r = 0; r <= extent; ++r) {
      if (BagCellAt(c, r) == kItem410) {
        // Stops at the first match, so a second one in the bag remains for another upgrade.
        BagCellAt(c, r) = kEmptyCell;
        return;
      }
    }
  }
}

std::vector<RepairRow> RepairList() {
  std::vector<RepairRow> rows;
  for (int16_t kind = 0; kind < int16_t(ArmourTable.size()) && rows.size() < kMaxRepairRows;
       ++kind) {
    // Only armour in state 2 is listed, whatever its durability.
    if (GameState.ArmourState[size_t(kind)] != 2) continue;
    const int32_t maximum = Armour(kind).MaxDurability;
    const int32_t durability = GameState.ArmourDurability[size_t(kind)];
    const bool decayed = GameState.ArmourDecay[size_t(kind)] == 1;
    // Full durability alone does not take a piece off the list; decay keeps it there.
    if (durability >= maximum && !decayed) continue;
    // Five coins per missing point and 100 more for decay: 40 of 60 with decay costs 5 x 20 + 100
    // = 200, a full but decayed piece 100. A durability above the maximum adds nothing, so the
    // cost cannot turn negative.
    int32_t cost = durability < maximum ? 5 * (maximum - durability) : 0;
    if (decayed) cost += 100;
    rows.push_back({kind, cost});
  }
  return rows;
}

// Each strike adds 35% of the maximum and stops there: with a maximum of 100, a durability of 10
// goes to 45, 80 and 100.
int16_t RepairStrike(int16_t durability, uint8_t maximum) {
  const int16_t struck = CInt(double(durability) + 0.35 * double(maximum));
  return struck > maximum ? int16_t(maximum) : struck;
}

// Sets the final values outright and does not depend on how many strikes were shown. The caller
// has checked the cost against the coins.
void CompleteRepair(const RepairRow& row) {
  GameState.ArmourDurability[size_t(row.Kind)] = Armour(row.Kind).MaxDurability;
  GameState.ArmourDecay[size_t(row.Kind)] = 0;
  GameState.Coins -= row.Cost;
}

// Allows three upgrades per piece and only for weapons and armour. UpgradeItem relies on this
// answer and checks nothing itself.
bool CanUpgrade(int16_t code) {
  const int16_t kind = ItemKind(code);
  int32_t upgraded = 0;
  if (ItemCategory(code) == kWeaponCategory) {
    const WeaponRecord& w = Weapon(kind);
    if (GameState.WeaponLevel[size_t(kind)] >= 3) return false;
    upgraded = int32_t(w.Attack) + w.UpgradeStep;
  } else if (ItemCategory(code) == kArmourCategory) {
    const ArmourRecord& a = Armour(kind);
    if (GameState.ArmourLevel[size_t(kind)] >= 3) return false;
    upgraded = int32_t(a.MaxDurability) + a.UpgradeStep;
  } else {
    return false;
  }
  // The new value is stored in a byte, so it is worked out in 32 bits first: 250 with a step of 10
  // would be 260 and is refused.
  return upgraded >= 0 && upgraded <= 255;
}

// Neither coins nor item 410 are touched here; UpgradeAtSmith takes both. Any code that is not a
// weapon is handled as armour.
void UpgradeItem(int16_t code) {
  const int16_t kind = ItemKind(code);
  if (ItemCategory(code) == kWeaponCategory) {
    WeaponRecord& w = Weapon(kind);
    ++GameState.WeaponLevel[size_t(kind)];
    // The table record itself changes, so the next upgrade starts from the raised value: 20 with a
    // step of 5 goes to 25, 30 and 35 over the three levels.
    w.Attack = uint8_t(w.Attack + w.UpgradeStep);
  } else {
    ArmourRecord& a = Armour(kind);
    ++GameState.ArmourLevel[size_t(kind)];
    a.MaxDurability = uint8_t(a.MaxDurability + a.UpgradeStep);
    // An upgrade also restores the armour to its new maximum.
    GameState.ArmourDurability[size_t(kind)] = a.MaxDurability;
  }
}

// Uses the same test as the click, so a "+" amount appears exactly when the item can be upgraded.
std::string UpgradeSuffix(int16_t code) {
  if (!CanUpgrade(code)) return kNoFurther;
  const int16_t kind = ItemKind(code);
  const int16_t step =
      ItemCategory(code) == kWeaponCategory ? Weapon(kind).UpgradeStep : Armour(kind).UpgradeStep;
  return "+" + std::to_string(step);
}

void VisitSmith() {
  CreatePictureSurface(3, 96, 128);
  LoadPictureToSurface(3, "smith_m.bmp", 0, 0, 96, 128);
  LoadPictureToSurface(1, "smith.bmp", 0, 0, 320, 240);
  WipeInFromSnapshot();
  AnimateKeeperPicture(1);

  if (SmithProgress() == 0) {
    for (int16_t text : {0, 1, 2}) ShowTalk(text);
    SmithProgress() = 1;
  } else if (SmithProgress() == 1 && IsItem410InBag() == -1) {
    ShowTalk(75);
    ShowTalk(76);
    SmithProgress() = 2;
  }
  // Until upgrades are open there is no menu, and the visit consists of the repair list alone.
  if (SmithProgress() < 2) {
    RepairAtSmith();
    return;
  }

  SetMenuRegions();
  ShowTalk(79);
  PlaySound(0);
  AnimateWindowsOpen(-1, 79);
  GlideCursorTo(164, 104);
  while (QuitToTitle != -1) {
    PollMouse();
    DrawSmithScene();
    DrawTalkPanel(79);
    const uint8_t h = HoveredHotspot;
    DrawMenu(h);
    DrawCoinBox(CoinText());
    if (RightClicked == 1) {
      PlaySound(2);
      return;
    }
    if (LeftClicked == 1 && h < 2) {
      PlaySound(1);
      if (h == 0) {
        RepairAtSmith();
      } else {
        UpgradeAtSmith();
      }
      SetMenuRegions();
      AnimateWindowsOpen(-1, 79);
      // Leaves before the extra frame is drawn when the game was quit inside the sub-screen.
      if (QuitToTitle == -1) break;
      // One frame of the smith asking again before the standing text comes back.
      DrawSmithScene();
      DrawWindow(0, 192, 320, 48, 0);
      DrawTextWhite(4, 194, "何の用だ？");
      DrawCoinBox(CoinText());
      // h dates from before the sub-screen, so the region is read again.
      DrawMenu(HoveredHotspot);
      PlaySound(0);
    }
    EndFrame();
  }
}

// The outer loop rebuilds the list after every repair, as rows disappear and the others shift; the
// inner loop runs the frames of one list until a repair or a right click.
void RepairAtSmith() {
  bool repaired = false;
  while (QuitToTitle != -1) {
    const std::vector<RepairRow> rows = RepairList();
    if (rows.empty()) {
      // Entry 71 closes a visit in which the last damaged piece was mended, entry 5 one with
      // nothing to mend from the start.
      ShowTalk(repaired ? 71 : 5);
      return;
    }
    if (!repaired) ShowTalk(3);
    const int last = int(rows.size()) - 1;
    ClearHotspots();
    for (int i = 0; i <= last; ++i) SetHotspot(144, RowY(i, last), 160, 16, uint8_t(i));
    bool affordable = false;
    // One row within the player's means is enough to open the list; the click checks its own row
    // again.
    for (const RepairRow& row : rows) affordable = affordable || row.Cost <= GameState.Coins;
    if (!affordable) {
      // After a repair the smith ends without this text, even though the remaining rows cost too
      // much.
      if (!repaired) ShowTalk(4);
      return;
    }
    AnimateWindowsOpen(-1, 100);

    bool again = false;
    while (!again && QuitToTitle != -1) {
      PollMouse();
      DrawSmithScene();
      DrawTalkPanel(3);
      DrawCoinBox(CoinText());
      DrawRepairList(rows);
      const uint8_t h = HoveredHotspot;
      if (h <= last) {
        const RepairRow& row = rows[h];
        DrawRepairRow(row, RowY(h, last), 1);
        DrawCoinBox(CoinText(" -", row.Cost));
      }
      if (RightClicked == 1) {
        PlaySound(2);
        return;
      }
      if (LeftClicked == 1 && h <= last && rows[h].Cost <= GameState.Coins) {
        const RepairRow row = rows[h];
        PlaySound(1);
        const uint8_t maximum = MaxDurabilityOf(row.Kind);
        // A reference into GameState, so each strike is visible at once in the bars that
        // StrikeFrames draws. The rows stay as they were until the strikes are over.
        int16_t& durability = GameState.ArmourDurability[size_t(row.Kind)];
        for (int s = 0; s < kStrikes; ++s) {
          PollMouse();
          if (QuitToTitle == -1) break;
          PlaySound(28);
          durability = RepairStrike(durability, maximum);
          if (!StrikeFrames(11, &rows)) break;
        }
        // Cut short by Esc, the repair is still done and paid.
        CompleteRepair(row);
        repaired = true;
        // Ends the inner loop, and the continue skips EndFrame, so the old list is not presented
        // again.
        again = true;
        continue;
      }
      EndFrame();
    }
  }
}

void UpgradeAtSmith() {
  // The missing item is reported before missing coins, and either one ends the screen before the
  // bag is shown.
  if (IsItem410InBag() != -1) {
    ShowTalk(78);
    return;
  }
  if (GameState.Coins < kUpgradePrice) {
    ShowTalk(4);
    return;
  }
  bool upgraded = false;
  while (QuitToTitle != -1) {
    PollMouse();
    DrawSmithScene();
    DrawBag(kBagX, kBagY);
    DrawCoinBox(CoinText());

    std::optional<BagItem> item;
    if (const std::optional<BagCell> cell = BagCellUnderCursor(kBagX, kBagY, 0)) {
      item = BagItemAt(*cell);
      // Other categories count as no item, so they get neither outline nor charge. A weapon or
      // armour at its limit is still shown, with the text that it goes no further.
      if (item && ItemCategory(item->Code) != kWeaponCategory &&
          ItemCategory(item->Code) != kArmourCategory) {
        item.reset();
      }
    }
    if (item) {
      DrawItemOutline(kBagX, kBagY, item->Head.Column, item->Head.Row, item->Code);
      DrawCoinBox(CoinText(" -", kUpgradePrice));
      DrawUpgradeDetails(item->Code);
    } else {
      DrawTalkPanel(77);
    }
    if (RightClicked == 1) {
      PlaySound(2);
      return;
    }
    if (LeftClicked == 1 && item && CanUpgrade(item->Code)) {
      UpgradeItem(item->Code);
      upgraded = true;
      // One upgrade per call, because the item and the coins were checked only once at the top.
      break;
    }
    EndFrame();
  }
  // A loop ended by QuitToTitle arrives here without an upgrade and costs nothing.
  if (!upgraded) return;
  // Payment comes before the strikes, so quitting during the animation leaves the upgrade both
  // done and paid for.
  GameState.Coins -= kUpgradePrice;
  RemoveItem410FromBag();
  PlaySound(1);
  for (int s = 0; s < kStrikes; ++s) {
    if (QuitToTitle == -1) break;
    PlaySound(28);
    if (!StrikeFrames(12, nullptr)) break;
  }
}
