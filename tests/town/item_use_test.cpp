// Using consumables, equipping and removing equipment, and throwing items away.
#include "town/item_use.h"

#include <gtest/gtest.h>

#include "shell/data_tables.h"
#include "shell/flags.h"
#include "support/golden_png.h"
#include "town/bag_run.h"

namespace {

using bag_test::BagRun;

// Checks what happens when a bag item is used, worn, taken off or thrown away, calling UseBagItem
// and ConfirmDiscardItem directly instead of going through the bag screen. Each table case queues
// its answers to the dialogs, then RunBag starts a new game, places the items and makes the call.
// The outcome is read from the global GameState, the bag cell and the order of sounds. Setup has
// to go in RunBag's first function, because the new game is started just before it and would
// overwrite earlier changes.
enum Pick { kNoPick, kPickArmour, kCancelPick, kCancelDialog };

TEST_F(BagRun, ConsumableEffects) {
  struct Case {
    const char* what;
    int16_t kind;
    std::function<void()> prepare;
    Pick pick;
    // usedUp means the bag cell is emptied; counted means ItemUseCount rises by exactly one. They
    // differ when the count wraps and for an unknown effect.
    bool usedUp, counted;
    std::function<void()> expect;
  };
  GameStateType& g = GameState;
  // The magic ceiling in these cases is 2.5 times SkillLevel[2], with halves rounded to even:
  // skill 1 gives 2.5, so 2; skill 3 gives 7.5, so 8; skill 99 gives 247.5, so 248. Magic water
  // adds 15 and then applies the ceiling: 95 becomes 110, cut to 100 at skill 40, while 200
  // becomes 215 at skill 99. The ceiling also lowers points already above it, as 200 falls to 2 at
  // skill 1.
  const Case cases[] = {
      {"magic water with skill 1 gives 2 points whatever they were", 2,
       [&] { g.SkillLevel[2] = 1, g.MagicPoints = 200; }, kNoPick, true, true,
       [&] { EXPECT_EQ(g.MagicPoints, 2); }},
      {"skill 40 with 95 points reaches the ceiling of 100", 2,
       [&] { g.SkillLevel[2] = 40, g.MagicPoints = 95; }, kNoPick, true, true,
       [&] { EXPECT_EQ(g.MagicPoints, 100); }},
      {"240 points or more become 255, then the ceiling", 2,
       [&] { g.SkillLevel[2] = 99, g.MagicPoints = 240; }, kNoPick, true, true,
       [&] { EXPECT_EQ(g.MagicPoints, 248); }},
      {"below the ceiling the points just rise", 2,
       [&] { g.SkillLevel[2] = 99, g.MagicPoints = 200; }, kNoPick, true, true,
       [&] { EXPECT_EQ(g.MagicPoints, 215); }},
      {"full magic with skill 3 rounds 7.5 to 8", 3,
       [&] { g.SkillLevel[2] = 3, g.MagicPoints = 0; }, kNoPick, true, true,
       [&] { EXPECT_EQ(g.MagicPoints, 8); }},
      {"herb on armour ten below its maximum fills it", 0, [&] { g.ArmourDurability[0] = 40; },
       kPickArmour, true, true, [&] { EXPECT_EQ(g.ArmourDurability[0], 50); }},
      {"a cancelled armour choice leaves the herb", 0, [&] { g.ArmourDurability[0] = 4; },
       kCancelPick, false, false, [&] { EXPECT_EQ(g.ArmourDurability[0], 4); }},
      {"oil fills the armour", 1, [&] { g.ArmourDurability[0] = 5; }, kPickArmour, true, true,
       [&] { EXPECT_EQ(g.ArmourDurability[0], 50); }},
      {"powder cures decay", 5, [&] { g.ArmourDecay[0] = 1; }, kPickArmour, true, true,
       [&] { EXPECT_EQ(g.ArmourDecay[0], 0); }},
      {"elixir without worn armour does nothing", 7,
       [&] { g.EquippedArmour = 99, g.MagicPoints = 1, g.SkillLevel[2] = 10; }, kNoPick, false,
       false, [&] { EXPECT_EQ(g.MagicPoints, 1); }},
      {"elixir mends the worn armour and the magic", 7,
       [&] {
         g.ArmourDurability[0] = 3, g.ArmourDecay[0] = 1, g.MagicPoints = 0, g.MagicSealed = 1;
         g.SkillLevel[2] = 3;
       },
       kNoPick, true, true,
       [&] {
         EXPECT_EQ(g.ArmourDurability[0], 50);
         EXPECT_EQ(g.ArmourDecay[0], 0);
         EXPECT_EQ(g.MagicPoints, 8);
         EXPECT_EQ(g.MagicSealed, 0);
       }},
      {"repellent", 4, nullptr, kNoPick, true, true,
       [&] {
         EXPECT_EQ(g.RepellentActive, 1);
         EXPECT_EQ(TickerLines[0].Text, "魔除けのポプリを使った。");
       }},
      {"bell lifts the seal", 6, [&] { g.MagicSealed = 1; }, kNoPick, true, true,
       [&] { EXPECT_EQ(g.MagicSealed, 0); }},
      {"dragon's blood", 8, nullptr, kNoPick, true, true,
       [&] {
         EXPECT_EQ(g.DragonBloodActive, 1);
         EXPECT_EQ(TickerLines[0].Text, "竜の血を使った。");
       }},
      {"the return feather in town only wipes", 9, [&] { g.CurrentMapName = "town.map"; }, kNoPick,
       true, true, [&] { EXPECT_EQ(LeaveMapFlag, 0); }},
      {"the return feather in a dungeon leaves the map", 9, nullptr, kNoPick, true, true,
       [&] {
         EXPECT_EQ(LeaveMapFlag, -1);
         bool loaded = false;
         // Slot 30 is only a number, so the load record is searched to prove which file was put in
         // it before it played.
         for (const auto& call : machine->Recorder().CallsOf(audio::AudioCall::kLoadSound)) {
           loaded = loaded || (call.Slot == 30 && call.File == "34.wav");
         }
         EXPECT_TRUE(loaded);
         EXPECT_EQ(Played().back(), 30);
       }},
      {"the smith's material does nothing", 10, nullptr, kNoPick, false, false,
       [&] { EXPECT_EQ(TickerLines[0].Text, "何も起こらなかった。"); }},
      {"the use count wraps at 30000", 6, [&] { g.ItemUseCount = 29999; }, kNoPick, true, false,
       [&] { EXPECT_EQ(g.ItemUseCount, 0); }},
      {"an effect past the last is used up uncounted", 6, [] { ConsumableTable[6].Effect = 11; },
       kNoPick, true, false, nullptr},
      {"a cancelled use", 2, [&] { g.MagicPoints = 7; }, kCancelDialog, false, false,
       [&] { EXPECT_EQ(g.MagicPoints, 7); }},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    const auto code = int16_t(400 + c.kind);
    WaitForDialog();
    if (c.pick == kCancelDialog) {
      ClickAt(200, 100, true);
    } else {
      // No position is needed: the dialog opens with its button under the cursor, which the setup
      // leaves at (200, 100).
      Click();
    }
    if (c.pick == kPickArmour) ClickCell(1, 3);  // a cover cell of the armour
    // The use itself has been confirmed by the click above; this right click backs out of the
    // armour choice that follows.
    if (c.pick == kCancelPick) ClickAt(200, 20, true);
    int16_t countBefore = 0;
    RunBag(
        [&] {
          PlaceInBag(3, 0, code);
          CursorX = 200, CursorY = 100;
          g.ItemUseCount = 5;
          // Calling an empty std::function throws, so cases without a setup are skipped here, and
          // those without an expectation below.
          if (c.prepare) c.prepare();
          // Read after the case's own setup, which may replace the 5 with 29999.
          countBefore = g.ItemUseCount;
        },
        [&] { UseBagItem(code, 3, 0); });
    EXPECT_EQ(g.BagGrid(3, 0), c.usedUp ? kEmptyCell : code);
    if (c.counted) {
      EXPECT_EQ(g.ItemUseCount, countBefore + 1);
    } else if (countBefore != 29999) {  // the wrapping case checks its own
      EXPECT_EQ(g.ItemUseCount, countBefore);
    }
    // Read after the run, so the case that changes the effect to 11 is judged by 11 and expects no
    // mending sound.
    const uint8_t effect = ConsumableTable[size_t(c.kind)].Effect;
    const bool mends = effect <= 3 || effect == 5 || effect == 6 || effect == 7;
    EXPECT_EQ(PlayCount(8), mends && c.usedUp && c.pick != kCancelPick ? 1 : 0);
    if (c.expect) c.expect();
    TearDown();
  }
}

TEST_F(BagRun, EquippingAndRemoving) {
  struct Case {
    const char* what;
    int16_t code, column, row;
    bool confirm;
    // A pointer to member lets one loop set and check four different worn-item fields.
    uint8_t GameStateType::*field;
    // 99 means nothing is worn. Otherwise the value is the item code without its hundreds, so
    // using 301 changes the accessory from 0 to 1. Using the item already worn takes it off.
    uint8_t before, after;
  };
  const Case cases[] = {
      {"the worn shield comes off", 100, 1, 0, true, &GameStateType::EquippedShield, 0, 99},
      {"the weapon from its lower cell", 1, 0, 1, true, &GameStateType::EquippedWeapon, 1, 99},
      {"an accessory over another", 301, 3, 0, true, &GameStateType::EquippedAccessory, 0, 1},
      {"armour put on", 200, 0, 2, true, &GameStateType::EquippedArmour, 99, 0},
      {"a cancel changes nothing", 100, 1, 0, false, &GameStateType::EquippedShield, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    WaitForDialog();
    if (c.code == 301) {
      Then("a dialog under the cursor",
           [this] { golden::ExpectMatchesGolden(Picture(), "town/bag_equip_dialog.png"); });
    }
    if (c.confirm) {
      Click();
    } else {
      ClickAt(200, 20, true);
    }
    RunBag(
        [&] {
          PlaceInBag(3, 0, 301);
          PlaceInBag(3, 1, 300);
          GameState.AccessoryState[0] = GameState.AccessoryState[1] = 2;
          GameState.EquippedAccessory = 0;
          // Must follow the line above, so that the accessory case's own starting value wins.
          GameState.*c.field = c.before;
          // The centre of the item's cell, which for (3, 0) is (72, 72). The dialog opens there,
          // and Click answers it without moving.
          CursorX = float(16 + 16 * c.column + 8), CursorY = float(64 + 16 * c.row + 8);
        },
        [&] { UseBagItem(c.code, c.column, c.row); });
    EXPECT_EQ(GameState.*c.field, c.after);
    EXPECT_EQ(Played(), c.confirm ? std::vector<int>({0, 1}) : std::vector<int>({0, 2}));
    // Equipment stays in the bag.
    EXPECT_EQ(GameState.BagGrid(3, 0), 301);
    EXPECT_EQ(GameState.BagGrid(1, 0), 100);
    TearDown();
  }
}

TEST_F(BagRun, ThrowingAway) {
  struct Case {
    const char* what;
    int16_t code;
    float x, y;
    bool confirm;
    // -1 when the item was thrown away, 0 when the dialog was cancelled.
    int16_t result;
    uint8_t equippedAfter, stateAfter;
  };
  const Case cases[] = {
      {"the worn armour", 200, 200, 100, true, -1, 99, 3},
      {"the worn accessory", 300, 200, 100, true, -1, 99, 3},
      {"the worn weapon, from the screen's corner", 1, 1, 1, true, -1, 99, 3},
      {"a consumable", 402, 200, 100, true, -1, 0, 0},
      {"cancelled", 200, 200, 100, false, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    WaitForDialog();
    Then("the button under the cursor", [&] {
      const Hotspot& h = HotspotTable[2];
      // The button starts 4 pixels up and left of the cursor and is not pushed back onto the
      // screen: from (1, 1) it starts at (-3, -3).
      EXPECT_EQ(h.X, int16_t(c.x - 4));
      EXPECT_EQ(h.Y, int16_t(c.y - 4));
    });
    if (c.confirm) {
      Click();
    } else {
      ClickAt(250, 20, true);
    }
    // 1 is a value no case expects, so a run that never reached the call would fail.
    int16_t result = 1;
    uint8_t* equipped = nullptr;
    uint8_t* state = nullptr;
    RunBag(
        [&] {
          PlaceInBag(3, 0, 300);
          GameState.AccessoryState[0] = 2;
          GameState.EquippedAccessory = 0;
          // Both pointers lead into the global GameState, so they still show the result after the
          // run. A null one skips its check below.
          equipped = EquippedFieldOf(c.code);
          state = ItemStateOf(c.code);
          CursorX = c.x, CursorY = c.y;
        },
        [&] { result = ConfirmDiscardItem(c.code); });
    EXPECT_EQ(result, c.result);
    if (equipped) {
      EXPECT_EQ(*equipped, c.equippedAfter);
    }
    if (state) {
      EXPECT_EQ(*state, c.stateAfter);
    }
    EXPECT_EQ(Played(), c.confirm ? std::vector<int>({0, 5}) : std::vector<int>({0, 2}));
    EXPECT_EQ(HotspotTable[2].Active, 0);
    TearDown();
  }
}

}  // namespace
