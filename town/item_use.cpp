// Item use, equipment and the one-button dialogs of the bag screen.
#include "town/item_use.h"

#include <optional>
#include <string>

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
#include "town/item_bag.h"
#include "world/bag_grid.h"

namespace {

// Takes an item from a click in the bag to its effect: UseBagItem sorts the code by category, a
// one-button dialog asks for consent, and then the equipped field is toggled or a consumable's
// effect is applied to GameState. The dialogs and the armour picker are frame loops of their own,
// which poll, draw and present until there is an answer and also end when QuitToTitle becomes -1.
// A consumable's grid cell is emptied only after ApplyEffect returns true, so a cancelled dialog
// or pick costs the player nothing.
constexpr int16_t kBagX = 16;
constexpr int16_t kBagY = 64;
constexpr uint8_t kUseTab = 0;
constexpr uint8_t kSortTab = 1;
constexpr uint8_t kButtonRegion = 2;
constexpr int16_t kNoArmour = 255;

void EndDialogFrame() {
  DrawOverlay();
  PresentFrame();
  DoEvents();
}

// The dialog frame the four confirmations share: true when the button was clicked.
bool RunConfirmation(int16_t code, const char* label, uint8_t raisedTab, bool heldIcon) {
  PollMouse();
  // Under the cursor that clicked.
  const int16_t bx = CInt(double(CursorX) - 4);
  const int16_t by = CInt(double(CursorY) - 4);
  // With the cursor at (100, 80) the button covers x 96-128 and y 76-92, so the cursor starts
  // inside it and a second click confirms without any movement.
  SetHotspot(bx, by, 32, 16, kButtonRegion);
  PlaySound(0);

  // Stays false when the loop ends through QuitToTitle, so quitting counts as a cancel.
  bool confirmed = false;
  while (QuitToTitle != -1) {
    PollMouse();
    DrawBagScreenBase(raisedTab);
    DrawItemDetails(code);
    if (heldIcon) {
      if (std::optional<BagBlit> icon = ItemIconAt(code, CursorX - 16, CursorY - 16)) {
        DrawPicture(0, icon->X, icon->Y, icon->SourceX, icon->SourceY, icon->Width, icon->Height);
      }
    }
    DrawWindow(bx, by, 32, 16, 0);
    if (HoveredHotspot == kButtonRegion) {
      DrawWindow(bx, by, 32, 16, 1);
      // Tested before the right click, so confirming wins if both arrive in one frame.
      if (LeftClicked == 1) {
        confirmed = true;
        break;
      }
    }
    DrawTextWhite(int16_t(bx + 4), int16_t(by + 2), label);
    if (RightClicked == 1) {
      PlaySound(2);
      break;
    }
    EndDialogFrame();
  }
  // Runs on every way out of the loop; a region left active could still be hit on the screen that
  // follows.
  HotspotTable[kButtonRegion].Active = 0;
  return confirmed;
}

// Sound 1 marks consent only; the cancel sound has already been played inside RunConfirmation.
int16_t ConfirmWithSound(int16_t code, const char* label) {
  if (!RunConfirmation(code, label, kUseTab, false)) return 0;
  PlaySound(1);
  return 1;
}

const ArmourRecord& ArmourKind(int kind) {
  // Callers filter out the "none" values first, 255 from the picker and 99 from the equipped
  // field, so what fails here is a broken number.
  if (kind < 0 || size_t(kind) >= ArmourTable.size()) {
    throw DataError("armour kind " + std::to_string(kind) + " is outside its table of " +
                    std::to_string(ArmourTable.size()));
  }
  return ArmourTable[size_t(kind)];
}

// The magic skill's ceiling, as stored into the magic points.
uint8_t MagicCeiling() { return uint8_t(CInt(GameState.SkillLevel[2] * 2.5)); }

// Applies the consumable's effect; false when it is not used up.
bool ApplyEffect(uint8_t effect) {
  switch (effect) {
    case 0:
    case 1:
    // These three share the picker: 0 adds 45 durability, 1 fills it and 5 clears the decay. A
    // cancelled pick returns false and the item stays in the bag.
    case 5: {
      const int16_t a = PickArmourFromBag();
      if (a == kNoArmour) return false;
      const ArmourRecord& armour = ArmourKind(a);
      PlaySound(8);
      int16_t& durability = GameState.ArmourDurability[size_t(a)];
      if (effect == 0) {
        // Added as a wider integer and capped before narrowing: 80 + 45 with a maximum of 100
        // gives 100.
        durability = int16_t(std::min<int32_t>(durability + 45, armour.MaxDurability));
      } else if (effect == 1) {
        durability = armour.MaxDurability;
      } else {
        GameState.ArmourDecay[size_t(a)] = 0;
      }
      return true;
    }
    case 2: {
      PlaySound(8);
      uint8_t& points = GameState.MagicPoints;
      // Saturates before the byte can wrap: 250 + 15 would otherwise be stored as 9.
      points = points >= 240 ? 255 : uint8_t(points + 15);
      // The skill's own ceiling comes second: at level 40 it is 100, so 90 points become 105 and
      // then 100.
      if (GameState.SkillLevel[2] * 2.5 < points) points = MagicCeiling();
      return true;
    }
    case 3:
      PlaySound(8);
      GameState.MagicPoints = MagicCeiling();
      return true;
    case 4:
      GameState.RepellentActive = 1;
      PlaySound(0);
      ShowTickerMessage("魔除けのポプリを使った。");
      return true;
    case 6:
      PlaySound(8);
      GameState.MagicSealed = 0;
      return true;
    case 7: {
      const uint8_t a = GameState.EquippedArmour;
      // 99 means that no armour is worn; without any the item is kept, even though its magic part
      // could have worked.
      if (a == 99) return false;
      const ArmourRecord& armour = ArmourKind(a);
      PlaySound(8);
      GameState.ArmourDecay[a] = 0;
      GameState.ArmourDurability[a] = armour.MaxDurability;
      GameState.MagicPoints = MagicCeiling();
      GameState.MagicSealed = 0;
      return true;
    }
    case 8:
      PlaySound(0);
      GameState.DragonBloodActive = 1;
      ShowTickerMessage("竜の血を使った。");
      return true;
    case 9:
      // In town only the wipes play, yet the item is still used up. Elsewhere LeaveMapFlag is set,
      // and the screens above this one act on it once control returns to them.
      if (GameState.CurrentMapName == "town.map") {
        WipeOutFromSnapshot();
        WipeInFromSnapshot();
      } else {
        LoadSound("34.wav", 30);
        PlaySound(30);
        WipeOutFromSnapshot();
        LeaveMapFlag = -1;
      }
      return true;
    case 10:
      ShowTickerMessage("何も起こらなかった。");
      return false;
    default:
      // An effect number without a case changes nothing here but still uses up the item.
      return true;
  }
}

}  // namespace

int16_t ConfirmUseItem(int16_t code) { return ConfirmWithSound(code, "使用"); }
int16_t ConfirmEquipItem(int16_t code) { return ConfirmWithSound(code, "装備"); }
int16_t ConfirmUnequipItem(int16_t code) { return ConfirmWithSound(code, "外す"); }

int16_t ConfirmDiscardItem(int16_t code) {
  if (!RunConfirmation(code, "破棄", kSortTab, true)) return 0;
  // Resolved before anything changes, so a broken code changes nothing.
  uint8_t* state = ItemStateOf(code);
  uint8_t* equipped = EquippedFieldOf(code);
  // The field holds a kind, so it is cleared only if the discarded item is the one worn: with
  // armour 4 on, throwing away armour 7 leaves it at 4.
  if (equipped && *equipped == ItemKind(code)) *equipped = 99;
  // An accessory too: one left "in the bag" would still count as carried.
  if (state) *state = 3;
  PlaySound(5);
  return -1;
}

void UseBagItem(int16_t code, int16_t column, int16_t row) {
  const int16_t category = ItemCategory(code);
  // Relies on the equipment categories being consecutive numbers from weapon to accessory.
  if (category >= kWeaponCategory && category <= kAccessoryCategory) {
    uint8_t* equipped = EquippedFieldOf(code);
    const auto kind = uint8_t(ItemKind(code));
    // One field per category makes this a toggle: the worn kind is taken off, and any other kind
    // replaces the worn one without a separate removal.
    if (*equipped == kind) {
      if (ConfirmUnequipItem(code) == 1) *equipped = 99;
    } else {
      if (ConfirmEquipItem(code) == 1) *equipped = kind;
    }
    return;
  }
  if (category != kConsumableCategory) return;

  const int16_t kind = ItemKind(code);
  // Checked before the dialog opens, so a broken code throws before the player is asked and before
  // anything changes.
  if (kind < 0 || size_t(kind) >= ConsumableTable.size()) {
    throw DataError("item code " + std::to_string(code) + ": consumable kind " +
                    std::to_string(kind) + " is outside its table of " +
                    std::to_string(ConsumableTable.size()));
  }
  if (ConfirmUseItem(code) != 1) return;
  const uint8_t effect = ConsumableTable[size_t(kind)].Effect;
  if (!ApplyEffect(effect)) return;
  // The counter wraps to stay within 16 bits: 29999 is followed by 0.
  if (effect <= 10) GameState.ItemUseCount = int16_t(Mod(GameState.ItemUseCount + 1, 30000));
  BagCellAt(column, row) = kEmptyCell;
}

// Returns the armour's kind, not its item code, because the kind is what indexes the durability
// and decay arrays.
int16_t PickArmourFromBag() {
  while (QuitToTitle != -1) {
    PollMouse();
    DrawBagScreenBase(kUseTab);

    // The grid's exact edges.
    int16_t hovered = kNoArmour;
    if (std::optional<BagCell> cell = BagCellUnder(CursorX, CursorY, kBagX, kBagY, 0)) {
      // An item may cover several cells but its code is read from the head cell, so pointing at
      // any part of the armour finds it.
      const BagCell head = BagHeadOf(cell->Column, cell->Row);
      const int16_t v = BagCellAt(head.Column, head.Row);
      // Negative cells hold no item code and must be ruled out before the category is asked for.
      if (v >= 0 && ItemCategory(v) == kArmourCategory) {
        DrawItemOutline(kBagX, kBagY, head.Column, head.Row, v);
        DrawItemDetails(v);
        hovered = ItemKind(v);
      }
    }
    if (hovered == kNoArmour) DrawTextWhite(4, 194, "使用する鎧を選んでください。");

    if (RightClicked == 1) {
      PlaySound(2);
      return kNoArmour;
    }
    // A left click away from any armour is ignored and the picker stays open.
    if (LeftClicked == 1 && hovered != kNoArmour) return hovered;
    EndDialogFrame();
  }
  return kNoArmour;
}
