// The town's facilities run over the sample installation as a player would use them: the
// talks in order, the menus, buying and selling, repairs and upgrades, storage both ways,
// the bartender and the peddler.
#include "common/random.h"
#include "driver_run.h"
#include "message_frames.h"
#include "shell/data_tables.h"
#include "shell/talk_table.h"
#include "support/golden_png.h"
#include "town/bar.h"
#include "town/shop.h"
#include "town/smith.h"
#include "town/storage.h"
#include "world/new_game.h"
#include "world/talk_text.h"

namespace driver_test {
namespace {

using audio::AudioCall;

// The calls in a test body mostly queue steps, and the steps run while Visit has the facility's
// screen open. So Talks, clicks and waits are written before Visit, and plain checks of the final
// state come after it. A value that changes during the visit has to be read or set inside a Then
// or WaitFor lambda; read directly in the test body, it would be the value from before the visit.
class Facilities : public DriverRun {
 public:
  // Whether the frame just presented shows the talk entry whole in its message window
  // (the next-marker's corner aside).
  bool TalkShown(int16_t entry) { return MessageShown(Picture(), TalkText(entry)); }
  // Clicks through the talks, each of which must show in turn, and closes the last;
  // forget first forgets the regions of the screen before (its own come back after).
  void Talks(std::initializer_list<int16_t> entries, bool forget = false) {
    for (int16_t e : entries) {
      // The entry's text is looked up when the step runs, not when it is queued. Entry 99, which
      // the peddler's screen fills in during the visit, depends on that.
      ClickUntil("talk " + std::to_string(e), [this, e] { return TalkShown(e); });
    }
    // This must come before the closing click. That click brings up the next screen, and clearing
    // afterwards would wipe the regions it has just set.
    if (forget) Forget();
    Click();
  }
  // Empties the table so that a later WaitForRegion can't match a region left from an earlier
  // screen. It matters most when the same menu comes back with the same index and rectangle.
  void Forget() {
    Then("forget the last screen's regions", [] { HotspotTable = {}; });
  }
  // A screen's click region, once its windows have opened and any glide has ended.
  void WaitForRegion(const std::string& what, int index, int x, int y, int w, int h) {
    // Holds the frame in which the region was first seen, or -1 before that. It is shared because
    // the lambda runs after this function has returned. A region first seen in frame 100 lets the
    // wait end from frame 105 on, provided the glide index is 255 by then.
    auto seen = std::make_shared<int32_t>(-1);
    WaitFor(what, [=, this] {
      if (*seen < 0 && RegionAt(index, x, y, w, h)) *seen = Frame();
      return *seen >= 0 && Frame() >= *seen + 5 && GlideIndex == 255;
    });
  }
  void Golden(const std::string& name) {
    Then("golden " + name, [this, name] { golden::ExpectMatchesGolden(Picture(), name); });
  }
  int Plays(int slot) {
    // Counts over all recorded calls so far, so a check after two clicks covers both of them.
    int n = 0;
    for (const AudioCall& c : machine->Recorder().CallsOf(AudioCall::kPlaySound))
      n += c.Slot == slot;
    return n;
  }
  // A new game's state, then the facility.
  void Visit(void (*visit)(), const std::function<void()>& setUp) {
    RunScreen([&] {
      Randomize(7);
      // The order matters: the fixed seed comes before anything random, and setUp comes after
      // InitNewGame so that its changes are made on top of the new game's state.
      InitNewGame();
      setUp();
      visit();
    });
  }
};

// ---- the tool shop ----

#define SHOP_MENU "the menu", 0, 128, 96, 32, 16
// Each of these macros expands to all the arguments of WaitForRegion: the label, the region's
// index, then x, y, width and height.
#define SMITH_MENU "the menu", 1, 128, 112, 72, 16
#define BAR_MENU "the menu", 1, 112, 96, 64, 16
#define OFFER "the offer", 0, 112, 128, 64, 16

// Fills only the free cells (-1), so items already carried stay. BagExtent is the last index, not
// the size: 3 means a grid of 4 by 4.
void FillBagWith(int16_t code) {
  for (int r = 0; r <= GameState.BagExtent; ++r)
    for (int c = 0; c <= GameState.BagExtent; ++c)
      if (GameState.BagGrid(c, r) == -1) GameState.BagGrid(c, r) = code;
}

TEST_F(Facilities, ShopAtStageZeroBuysIntoTheBagAndSaysTheFarewellOfABuyer) {
  Talks({6, 7});
  WaitForRegion(SHOP_MENU);
  ClickAt(144, 104);
  // Rows are 16 high and the list ends at y 160, so its top tells the number of rows: three start
  // at 160 - 48 = 112, seven at 160 - 112 = 48.
  WaitForRegion("the list", 0, 144, 112, 160, 16);
  MoveTo(60, 150);
  Then("three rows ending at y 160", [] {
    EXPECT_TRUE(RegionAt(2, 144, 144, 160, 16));
    EXPECT_EQ(HotspotTable[3].Active, 0);
  });
  Golden("e2e/shop_stage0_list.png");  // 55 coins: the 60-coin row is grey
  ClickAt(200, 136);                   // 60 coins: not affordable
  // Coins are changed in the middle of the visit so that the next click, on the same row, tests
  // the boundary: a price equal to the coins in hand is accepted.
  Then("nothing bought, then exactly the price in hand", [] {
    EXPECT_EQ(GameState.Coins, 55);
    GameState.Coins = 60;
  });
  Click();
  Then("one bought", [this] {
    EXPECT_EQ(GameState.Coins, 0);
    EXPECT_EQ(GameState.BagGrid(3, 0), 404);  // the first free cell
    EXPECT_EQ(Plays(27), 1);
  });
  Forget();
  Click(true);
  WaitForRegion(SHOP_MENU);
  Click(true);
  // The farewell follows the last list opened: 20 when it sold something, 21 when it didn't. The
  // next test buys from its first list, nothing from its second, and gets 21.
  Talks({20});
  Visit(VisitShop, [] { GameState.Coins = 55; });
  EXPECT_EQ(GameState.FacilityProgress[1], 1);
}

TEST_F(Facilities, ShopWithAFullBagStoresThenRefusesAndAnEmptyListSaysTheOtherFarewell) {
  Talks({6, 15});
  WaitForRegion(SHOP_MENU);
  ClickAt(144, 104);
  WaitForRegion("seven rows", 0, 144, 48, 160, 16);
  ClickAt(200, 56);  // kind 0 into storage
  Talks({72});
  ClickAt(200, 56);  // stock 99 now: refused
  Then("one stored, then refused", [this] {
    EXPECT_EQ(GameState.ConsumableStock[0], 99);
    // One purchase at 30 leaves 970. The refused click takes no coins and plays no sound.
    EXPECT_EQ(GameState.Coins, 1000 - 30);
    EXPECT_EQ(Plays(27), 1);
  });
  Forget();
  Click(true);
  WaitForRegion(SHOP_MENU);
  ClickAt(144, 104);
  WaitForRegion("seven rows", 0, 144, 48, 160, 16);
  Forget();
  Click(true);  // this list bought nothing
  WaitForRegion(SHOP_MENU);
  Click(true);
  Talks({21});
  Visit(VisitShop, [] {
    GameState.StoryStage = 3;
    GameState.FacilityProgress[1] = 20;
    GameState.Coins = 1000;
    GameState.ConsumableStock[0] = 98;
    FillBagWith(405);
  });
  EXPECT_EQ(GameState.FacilityProgress[1], 21);
}

TEST_F(Facilities, ShopBuysTheWornWeapon) {
  Talks({6, 7});
  WaitForRegion(SHOP_MENU);
  ClickAt(144, 120);
  Talks({73});
  WaitFor("the bag", [this] { return TalkShown(73); });
  // Bag cells here are 16 wide and high from (176, 32), so (184, 56) is column 0, row 1, and (216,
  // 72) further down is column 2, row 2.
  MoveTo(184, 56);  // the weapon's lower cell
  Golden("e2e/shop_selling_weapon.png");
  Click();
  Then("sold", [] {
    EXPECT_EQ(GameState.Coins, 1300);
    // The states used in these tests are 1 for in storage, 2 for carried and 3 for sold. An
    // equipped number of 99 means nothing is worn in that place.
    EXPECT_EQ(GameState.WeaponState[1], 3);
    EXPECT_EQ(GameState.EquippedWeapon, 99);
    EXPECT_EQ(GameState.BagGrid(0, 0), -1);
    EXPECT_EQ(GameState.BagGrid(0, 1), -1);
  });
  ClickAt(232, 88);  // the notebook is not for sale
  Then("kept", [] { EXPECT_EQ(GameState.BagGrid(3, 3), kNotebookCode); });
  ClickAt(216, 72);  // a consumable of price 25
  Then("sold for half, rounded down", [] {
    EXPECT_EQ(GameState.Coins, 1312);
    EXPECT_EQ(GameState.BagGrid(2, 2), -1);
  });
  Forget();
  Click(true);
  WaitForRegion(SHOP_MENU);
  Click(true);
  Talks({21});
  Visit(VisitShop, [] { GameState.BagGrid(2, 2) = 406; });
}

// ---- the smith ----

TEST_F(Facilities, SmithFirstVisitGoesStraightToTheRepairs) {
  // No menu is waited for: the first visit goes from the talks to the repairs even with item 410
  // in the bag, and setUp damages no armour.
  Talks({0, 1, 2, 5});
  Visit(VisitSmith, [] { GameState.BagGrid(2, 2) = 410; });
  EXPECT_EQ(GameState.FacilityProgress[0], 1);
}

TEST_F(Facilities, SmithWithTheMaterialRepairsAndUpgrades) {
  Talks({75, 76, 79});
  WaitForRegion(SMITH_MENU);
  ClickAt(164, 104);
  Talks({3});
  WaitForRegion("one row", 0, 144, 144, 160, 16);
  MoveTo(60, 150);
  Golden("e2e/smith_repair_list.png");  // 20 of 50, decayed
  ClickAt(200, 152);
  // The menu was already seen in this visit, so its old region has to be forgotten or the next
  // wait could end too early.
  Talks({71}, true);
  WaitForRegion(SMITH_MENU);
  Then("repaired", [] {
    EXPECT_EQ(GameState.ArmourDurability[0], 50);
    EXPECT_EQ(GameState.ArmourDecay[0], 0);
    // The repair test below pays 5 coins for each missing point. Here 30 points would make 150,
    // which leaves 100 for the decay.
    EXPECT_EQ(GameState.Coins, 2000 - 250);
  });
  ClickAt(164, 120);
  WaitFor("the bag", [this] { return TalkShown(77); });
  MoveTo(184, 40);
  Golden("e2e/smith_upgrade_weapon.png");  // 攻撃力：12+4
  Forget();
  Click();
  WaitForRegion(SMITH_MENU);
  Then("upgraded", [] {
    EXPECT_EQ(GameState.WeaponLevel[1], 1);
    // The upgrade writes the new attack into the weapon table itself, 12 + 4, besides raising the
    // level. It costs 1000 coins and uses up item 410.
    EXPECT_EQ(WeaponTable[1].Attack, 16);
    EXPECT_EQ(GameState.Coins, 750);
    EXPECT_EQ(GameState.BagGrid(2, 2), -1);
  });
  Click(true);
  Visit(VisitSmith, [] {
    // At progress 1 it is item 410 that brings talks 75 and 76 and the menu. Without it, the visit
    // goes straight to the repair list, as in the last smith test.
    GameState.FacilityProgress[0] = 1;
    GameState.BagGrid(2, 2) = 410;
    GameState.Coins = 2000;
    GameState.ArmourDurability[0] = 20;
    GameState.ArmourDecay[0] = 1;
  });
  EXPECT_EQ(GameState.FacilityProgress[0], 2);
}

TEST_F(Facilities, SmithUpgradeNeedsMaterialAndCoinsAndEscChargesNothing) {
  struct Case {
    const char* name;
    int16_t talk;
    bool material;
    int32_t coins;
  };
  // Each case lacks one thing only: plenty of coins without the material, then the material with
  // one coin less than the price of 1000.
  const Case cases[] = {{"no material", 78, false, 5000}, {"too few coins", 4, true, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Talks({79});
    WaitForRegion(SMITH_MENU);
    ClickAt(164, 120);
    Talks({c.talk}, true);
    WaitForRegion(SMITH_MENU);
    Click(true);
    Visit(VisitSmith, [c] {
      GameState.FacilityProgress[0] = 2;
      if (c.material) GameState.BagGrid(2, 2) = 410;
      GameState.Coins = c.coins;
    });
    EXPECT_EQ(GameState.Coins, c.coins);
    TearDown();
  }
  // The loop has torn down its last run, so this one needs a fixture of its own; the framework's
  // TearDown ends it.
  SetUp();
  Talks({79});
  WaitForRegion(SMITH_MENU);
  ClickAt(164, 120);
  WaitFor("the bag", [this] { return TalkShown(77); });
  MoveTo(184, 40);
  Press(kKeyEsc);
  Visit(VisitSmith, [] {
    GameState.FacilityProgress[0] = 2;
    GameState.BagGrid(2, 2) = 410;
    GameState.Coins = 1000;
  });
  EXPECT_EQ(GameState.Coins, 1000);
  EXPECT_EQ(GameState.WeaponLevel[1], 0);
  EXPECT_EQ(GameState.BagGrid(2, 2), 410);
}

TEST_F(Facilities, SmithRepairsWhatIsAffordableAndLeavesWithoutAWord) {
  Talks({3});
  WaitForRegion("two rows", 1, 144, 144, 160, 16);
  Then("the rows", [] { EXPECT_TRUE(RegionAt(0, 144, 128, 160, 16)); });
  ClickAt(200, 152);  // 200 coins: more than there is
  Then("nothing repaired", [] {
    EXPECT_EQ(GameState.Coins, 150);
    EXPECT_EQ(GameState.ArmourDurability[1], 25);
  });
  ClickAt(200, 136);
  Visit(VisitSmith, [] {
    GameState.FacilityProgress[0] = 1;
    GameState.Coins = 150;
    GameState.ArmourDurability[0] = 30;  // 30 of 50: 100
    // Only the state is set and no bag cell is filled, which is enough to give this armour a row
    // in the repair list.
    GameState.ArmourState[1] = 2;
    GameState.ArmourDurability[1] = 25;  // 25 of 65: 200
  });
  EXPECT_EQ(GameState.Coins, 50);
  EXPECT_EQ(GameState.ArmourDurability[0], 50);
  EXPECT_EQ(GameState.ArmourDurability[1], 25);
}

// ---- the camp storage ----

TEST_F(Facilities, StorageBothWays) {
  WaitForRegion("the list", 5, 16, 48, 144, 16);
  // Rows start at y 48 and are 16 high, so y 104 is row 3 and y 56 is row 0.
  ClickAt(60, 104);  // weapon 3, in storage
  MoveTo(254, 104);  // over bag cell (2, 2)
  Golden("e2e/storage_dragging.png");
  Click();
  Then("carried", [] {
    EXPECT_EQ(GameState.WeaponState[3], 2);
    EXPECT_EQ(GameState.BagGrid(2, 2), 3);
  });
  // Had this click picked something up, the next one would put it down instead of lifting the
  // armour.
  ClickAt(60, 104);   // no longer in storage: nothing to pick
  ClickAt(220, 104);  // the worn armour's head at (0, 2)
  ClickAt(100, 100);
  Then("stored", [] {
    EXPECT_EQ(GameState.ArmourState[0], 1);
    EXPECT_EQ(GameState.EquippedArmour, 99);
    EXPECT_EQ(GameState.BagGrid(0, 2), -1);
  });
  ClickAt(240, 72);  // the shield
  Click(true);       // back where it was
  Then("put back", [] { EXPECT_EQ(GameState.BagGrid(1, 0), 100); });
  ClickAt(150, 32);  // consumables
  ClickAt(60, 56);   // kind 0, 2 in storage
  // The cell is free because the armour was stored above. One piece leaves the stock of 2, and its
  // bag code is 400 plus the kind.
  ClickAt(220, 104);
  Then("one taken out", [] {
    EXPECT_EQ(GameState.ConsumableStock[0], 1);
    EXPECT_EQ(GameState.BagGrid(0, 2), 400);
  });
  Click(true);
  // The lambda captures nothing, so it converts to the plain function pointer that Visit takes.
  Visit([] { RunStorageScreen(); },
        [] {
          GameState.WeaponState[3] = 1;
          GameState.ConsumableStock[0] = 2;
        });
}

// ---- the bar and the peddler ----

TEST_F(Facilities, BarFirstVisitTalkTwiceAndTheBackTable) {
  Talks({22, 23, 24, 25, 26, 27, 28});
  WaitForRegion(BAR_MENU);
  ClickAt(144, 88);
  Talks({32}, true);
  WaitForRegion(BAR_MENU);
  ClickAt(144, 88);
  Talks({57}, true);
  WaitForRegion(BAR_MENU);
  ClickAt(144, 104);
  Talks({31}, true);
  WaitForRegion(BAR_MENU);
  ClickAt(144, 104);
  Talks({59, 60, 61, 66}, true);  // 500 coins: no buttons for the map
  WaitForRegion(BAR_MENU);
  Then("no offer made", [] { EXPECT_EQ(GameState.Coins, 500); });
  Click(true);
  Talks({58});
  Visit(VisitBar, [] {});
  EXPECT_EQ(GameState.FacilityProgress[2], 11);
  EXPECT_EQ(GameState.FacilityProgress[3], 2);
}

TEST_F(Facilities, PeddlerSellsTheStoryItemAndTheBag) {
  WaitForRegion(BAR_MENU);
  ClickAt(144, 104);
  // Starts from the progress of 2 that the first-visit test ends with, this time with enough coins
  // for the offer to appear after talk 61.
  Talks({69, 61});
  WaitForRegion(OFFER);
  ClickAt(144, 136);
  Talks({62, 67}, true);
  Then("the story moves on", [] {
    EXPECT_EQ(GameState.StoryStage, 1);
    EXPECT_EQ(GameState.MemoFound[13], 1);
    EXPECT_EQ(GameState.Coins, 3000);
    // Set by hand between the two purchases so that the next visit to the back table offers the
    // bag.
    GameState.StoryStage = 2;
  });
  WaitForRegion(BAR_MENU);
  ClickAt(144, 104);
  Talks({63});
  WaitForRegion(OFFER);
  ClickAt(144, 136);
  Talks({65, 67}, true);
  WaitForRegion(BAR_MENU);
  Click(true);
  Talks({58});
  Visit(VisitBar, [] {
    GameState.FacilityProgress[2] = 1;
    GameState.FacilityProgress[3] = 2;
    GameState.Coins = 5000;
  });
  EXPECT_EQ(GameState.BagExtent, 4);
  EXPECT_EQ(GameState.BagGrid(3, 3), -1);
  // The grid grows from 4 by 4 to 5 by 5, and the notebook moves to the new last corner. The two
  // purchases cost 2000 and 3000, which uses up the 5000 coins.
  EXPECT_EQ(GameState.BagGrid(4, 4), kNotebookCode);
  EXPECT_EQ(GameState.FacilityProgress[3], 4);
  EXPECT_EQ(GameState.Coins, 0);
}

TEST_F(Facilities, PeddlerBuysBackIntoStorageWhenTheBagIsFull) {
  WaitForRegion(BAR_MENU);
  ClickAt(144, 104);
  Talks({99});
  Then("the offer's text", [] {
    EXPECT_EQ(TalkTable[99], ArmourTable[4].Name + "、いかがですか？\\銀貨5000枚です。@");
  });
  WaitForRegion(OFFER);
  ClickAt(144, 136);
  // Talk 74 comes between 65 and 67 only here, where the full bag sends the armour to storage.
  Talks({65, 74, 67}, true);
  WaitForRegion(BAR_MENU);
  Click(true);
  Talks({58});
  Visit(VisitBar, [] {
    GameState.FacilityProgress[2] = 121;
    GameState.FacilityProgress[3] = 5;
    GameState.ArmourState[4] = 3;
    GameState.Coins = 6000;
    FillBagWith(405);
  });
  EXPECT_EQ(GameState.ArmourState[4], 1);
  EXPECT_EQ(GameState.Coins, 1000);
}

}  // namespace
}  // namespace driver_test
