// Coins and items found on a map: the coin message, the take prompt, placing and paying.
#include "town/acquisition.h"

#include <gtest/gtest.h>

#include "shell/data_tables.h"
#include "shell/flags.h"
#include "support/golden_png.h"
#include "town/bag_run.h"

namespace {

using bag_test::BagRun;

TEST(FoundItemDetails, TextsAfterTheIconAndTheGaugeFurtherRight) {
  GameState = GameStateType{};
  WeaponTable[3].Attack = 12;
  ArmourTable[2].MaxDurability = 60;
  GameState.ArmourDurability[2] = 45;
  struct Case {
    int16_t code;
    BagBlit icon;
  };
  // One code from each hundred, since the hundreds choose the kind of item. The icons differ in
  // size but share the centre (18, 210): 10 + 16 / 2 and 2 + 32 / 2 are both 18, 194 + 32 / 2 and
  // 202 + 16 / 2 are both 210.
  const Case cases[] = {
      {3, {10, 194, 0, 80, 16, 32}},    {104, {2, 194, 16, 80, 32, 32}},
      {202, {2, 194, 48, 80, 32, 32}},  {305, {10, 202, 80, 80, 16, 16}},
      {407, {10, 202, 80, 96, 16, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const ItemDetails found = ItemDetailsOf(c.code, kFoundItemDetailsLayout);
    ASSERT_TRUE(found.Icon.has_value());
    EXPECT_EQ(*found.Icon, c.icon);
    // The last text is left out because an armour's durability stands further right, at 152.
    // Writing i + 1 < size keeps an empty list from wrapping the unsigned size below zero.
    for (size_t i = 0; i + 1 < found.Texts.size(); ++i) EXPECT_EQ(found.Texts[i].X, 34);
    // The bag screens' own layout is unchanged.
    const ItemDetails bag = ItemDetailsOf(c.code);
    EXPECT_FALSE(bag.Icon.has_value());
    EXPECT_EQ(bag.Texts.front().X, 4);
  }
  const ItemDetails weapon = ItemDetailsOf(3, kFoundItemDetailsLayout);
  EXPECT_EQ(weapon.Texts.back(), (ItemDetailsText{34, 225, "攻撃力：12"}));
  const ItemDetails armour = ItemDetailsOf(202, kFoundItemDetailsLayout);
  // The gauge moves by 32, from 52 to 84, where the text column moves by 30, from 4 to 34, so one
  // offset does not serve both.
  EXPECT_EQ(armour.GaugeX, 84);
  EXPECT_EQ(armour.Gauge->FillWidth, 46);  // 45 / 60 x 62 = 46.5, to even
  EXPECT_EQ(armour.Texts.back(), (ItemDetailsText{152, 225, "45 /60"}));
  EXPECT_EQ(ItemDetailsOf(202).GaugeX, 52);
}

// The helpers only queue steps and conditions, which run later, while RunBag shows the screen. A
// test therefore writes down the player's whole script first and calls RunBag last.
class Acquisition : public BagRun {
 protected:
  void WaitFrames(int n) {
    // The target frame is fixed at the first poll, not when the step is queued, so the wait counts
    // from the moment the script gets there: first polled at frame 40, n = 3 ends at frame 43. The
    // shared pointer keeps the target alive after this method has returned.
    auto until = std::make_shared<int32_t>(-1);
    WaitFor("frames", [this, until, n] {
      if (*until < 0) *until = Frame() + n;
      return Frame() >= *until;
    });
  }
  void WaitForPrompt() {
    // RunBag clears the recorded sounds before the screen starts, so the count finds the first
    // prompt of a run; a later one would pass on the earlier sound. GlideIndex is 255 once the
    // cursor has come to rest.
    WaitFor("the take prompt", [this] { return PlayCount(0) >= 1 && GlideIndex == 255; });
  }
  // The typing cut short, then the two waits of the coin message.
  void ConfirmCoins() {
    for (int i = 0; i < 3; ++i) Click();
  }
  // Takes the item, cuts the typing short and reads the message before and after the
  // animation, which ignores input.
  void TakeAndRead() {
    WaitForPrompt();
    Click();
    Click();
    Click();
    WaitForSound(27);
    // The wait has to outlast the animation, or the closing click would go unread and the message
    // would stay open.
    WaitFrames(22);
    Click();
  }
};

TEST_F(Acquisition, CoinsShowTheOldTotalUntilTheFirstConfirmation) {
  Click();  // the whole text at once
  WaitFrames(3);
  Then("still the old total", [] { EXPECT_EQ(GameState.Coins, 500); });
  Click();
  WaitForSound(27);
  Then("added", [] { EXPECT_EQ(GameState.Coins, 650); });
  WaitFrames(3);
  Click();
  // 500 is the new game's purse, so the 150 found here make 650.
  RunBag(nullptr, [] { GainCoins(150); });
  EXPECT_EQ(Played(), std::vector<int>({27}));
  EXPECT_EQ(GameState.Coins, 650);
}

TEST_F(Acquisition, FoundItems) {
  enum Player {
    kCoins,
    kTake,
    kLeaveButton,
    kLeaveByKeys,
    kRightClick,
    kOverRegion4,
    kEsc,
    kNothing,
    kReadBagFull  // the bag-full message, typed out and read
  };
  struct Case {
    const char* what;
    int16_t code;
    std::string quiet;
    std::function<void()> prepare;
    Player player;
    int16_t result;
    std::vector<int> sounds;
    std::function<void()> expect;
  };
  GameStateType& g = GameState;
  // BagExtent is the last index, not a count, so 4 gives five columns and rows and the notebook
  // moves on to the new corner. The shield case needs this: the shield placed at (3, 0) reaches to
  // (4, 1).
  auto bigBag = [&] {
    g.BagExtent = 4;
    g.BagGrid(3, 3) = kEmptyCell;
    g.BagGrid(4, 4) = kNotebookCode;
  };
  // Rows 0-2 full of herbs, row 3 free but for the notebook.
  auto lastRowFree = [&] {
    // A herb needs one cell and goes to (0, 3); a weapon needs two rows, as weapon 1 does at (0,
    // 0)-(0, 1), and finds only one.
    g.BagGrid.Items.fill(kEmptyCell);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) g.BagGrid(size_t(c), size_t(r)) = 400;
    g.BagGrid(3, 3) = kNotebookCode;
  };
  const Case cases[] = {
      {"a held weapon pays 500 coins",
       1,
       "",
       nullptr,
       kCoins,
       -1,
       {30, 27},
       [&] { EXPECT_EQ(g.Coins, 1000); }},
      {"a stored weapon, given quietly",
       2,
       "x",
       [&] { g.WeaponState[2] = 1; },
       kCoins,
       -1,
       {27},
       [&] { EXPECT_EQ(g.Coins, 1000); }},
      {"a sold shield is offered again",
       101,
       "",
       [&] { bigBag(), g.ShieldState[1] = 3; },
       kTake,
       -1,
       {30, 0, 1, 27},
       [&] {
         EXPECT_EQ(g.BagGrid(3, 0), 101);
         EXPECT_EQ(g.BagGrid(4, 1), 530);
         EXPECT_EQ(g.ShieldState[1], 2);
       }},
      {"a discarded accessory is offered again",
       305,
       "",
       [&] { g.AccessoryState[5] = 3; },
       kTake,
       -1,
       {30, 0, 1, 27},
       [&] {
         EXPECT_EQ(g.BagGrid(3, 0), 305);
         EXPECT_EQ(g.AccessoryState[5], 2);
       }},
      {"a herb while the bag holds herbs",
       400,
       "",
       lastRowFree,
       kTake,
       -1,
       {30, 0, 1, 27},
       [&] { EXPECT_EQ(g.BagGrid(0, 3), 400); }},
      {"a weapon does not fit in the last row",
       5,
       "",
       lastRowFree,
       kReadBagFull,
       0,
       {30, 2},
       [&] { EXPECT_EQ(g.WeaponState[5], 0); }},
      {"left with the button",
       5,
       "",
       nullptr,
       kLeaveButton,
       0,
       {30, 0, 2},
       [&] { EXPECT_EQ(g.WeaponState[5], 0); }},
      {"left with Down and Return", 5, "", nullptr, kLeaveByKeys, 0, {30, 0, 2}, nullptr},
      {"left with a right click", 409, "", nullptr, kRightClick, 0, {30, 0, 2}, nullptr},
      // Opened from the keyboard, the examine button's region lies over the buttons' right
      // end; it sleeps while the prompt is up and is back afterwards.
      {"the take button answers over exploration's region 4",
       5,
       "",
       [] { SetHotspot(80, 160, 32, 32, 4); },
       kOverRegion4,
       -1,
       {30, 0, 1, 27},
       [&] {
         EXPECT_EQ(g.WeaponState[5], 2);
         EXPECT_TRUE(RegionAt(4, 80, 160, 32, 32));
       }},
      {"Esc at the prompt", 5, "", nullptr, kEsc, 0, {30, 0}, [&] { EXPECT_EQ(QuitToTitle, -1); }},
      {"the notebook's code", 999, "", nullptr, kReadBagFull, 0, {30, 2}, nullptr},
      {"a code of no category", 550, "", nullptr, kReadBagFull, 0, {30, 2}, nullptr},
      {"a shield past its table", 130, "", nullptr, kReadBagFull, 0, {30, 2}, nullptr},
  };
  for (const Case& c : cases) {
    // Each case runs its own SetUp and TearDown inside the pair gtest runs around the test, so
    // both must stand being called twice in a row.
    SetUp();
    SCOPED_TRACE(c.what);
    switch (c.player) {
      case kCoins:
        ConfirmCoins();
        break;
      case kTake:
        TakeAndRead();
        break;
      case kLeaveButton:
        WaitForPrompt();
        ClickAt(56, 184);
        break;
      case kLeaveByKeys:
        WaitForPrompt();
        Press(kKeyDown);
        // GlideIndex may still be 255 just after the key press, so the cursor's height is tested
        // too; otherwise Return could fall on the take button.
        WaitFor("glided", [] { return GlideIndex == 255 && CursorY > 180; });
        Press(kKeyReturn);
        break;
      case kRightClick:
        WaitForPrompt();
        Click(true);
        break;
      case kOverRegion4:
        WaitForPrompt();
        // This point lies inside region 4, which spans x 80 to 111 and y 160 to 191.
        MoveTo(92, 168);
        TakeAndRead();
        break;
      case kEsc:
        WaitForPrompt();
        Press(kKeyEsc);
        break;
      case kReadBagFull:
        WaitForSound(30);
        Click();
        Click();
        break;
      case kNothing:
        break;
    }
    // No case expects 1, so a screen that never ran cannot pass.
    int16_t result = 1;
    GameStateType before;
    RunBag(
        [&] {
          if (c.prepare) c.prepare();
          // Copied after prepare, so the comparison below shows only what GiveFoundItem changed.
          before = g;
        },
        [&] { result = GiveFoundItem(c.code, c.quiet); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Played(), c.sounds);
    if (c.player != kTake && c.player != kOverRegion4) {
      EXPECT_EQ(g.BagGrid, before.BagGrid);
      EXPECT_EQ(g.ShieldState, before.ShieldState);
      EXPECT_EQ(g.AccessoryState, before.AccessoryState);
    }
    if (c.expect) c.expect();
    TearDown();
  }
}

TEST_F(Acquisition, TheItemDropsIntoTheBagAtTheFifthFrameOfTheAnimation) {
  auto soundAt = std::make_shared<int32_t>(-1);
  auto placedAt = std::make_shared<int32_t>(-1);
  WaitForPrompt();
  WaitFrames(1);  // the glide ends after the frame's hover test
  Then("the take prompt",
       [this] { golden::ExpectMatchesGolden(Picture(), "town/take_prompt.png"); });
  Click();
  Click();
  Click();
  WaitForSound(27);
  Then("sound", [this, soundAt] { *soundAt = Frame(); });
  // Clicks during the animation are not read.
  Click();
  WaitFor("placed", [] { return GameState.BagGrid(3, 0) == 200 + 3; });
  Then("placed", [this, placedAt] { *placedAt = Frame(); });
  WaitFrames(20);
  Click();
  RunBag(
      [] {
        GameState.BagExtent = 4;
        GameState.BagGrid(3, 3) = kEmptyCell;
        GameState.BagGrid(4, 4) = kNotebookCode;
        GameState.ArmourDurability[3] = 45;
      },
      [] { EXPECT_EQ(GiveFoundItem(203, ""), -1); });
  // Frame numbers noted during the run: with sound 27 at frame 100, the armour must lie in the bag
  // at 105.
  EXPECT_EQ(*placedAt - *soundAt, 5);
  EXPECT_EQ(GameState.ArmourState[3], 2);
}

}  // namespace
