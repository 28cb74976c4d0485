// The tool shop's rules: goods and rows by stage, prices, the visit counter and its texts,
// the chatter, buying into the bag or storage, and selling.
#include "town/shop.h"

#include <gtest/gtest.h>

#include "shell/input.h"
#include "shop_fixture.h"

namespace {

using Shop = facility_test::Facility;

TEST_F(Shop, GoodsAndRowsByStage) {
  struct Case {
    uint8_t stage;
    std::vector<int16_t> kinds;
    int16_t firstRowY;
  };
  // Rows are 16 apart and the last stays at 144, so a longer list grows upwards: seven goods start
  // at 144 - 6 * 16 = 48, three at 144 - 2 * 16 = 112.
  const Case cases[] = {
      {0, {0, 4, 5}, 112},
      {1, {0, 2, 4, 5, 6}, 80},
      {2, {0, 2, 4, 5, 6}, 80},
      {3, {0, 1, 2, 3, 4, 5, 6}, 48},
      {6, {0, 1, 2, 3, 4, 5, 6}, 48},
      {7, {0}, 144},
  };
  for (const Case& c : cases) {
    const std::vector<int16_t> goods = ShopGoods(c.stage);
    EXPECT_EQ(goods, c.kinds) << int(c.stage);
    const int last = int(goods.size()) - 1;
    EXPECT_EQ(ShopRowY(0, last), c.firstRowY) << int(c.stage);
    EXPECT_EQ(ShopRowY(last, last), 144) << "the list ends at y 160";
  }
}

TEST_F(Shop, SalePrices) {
  ConsumableTable[3].Price = 25;
  ConsumableTable[4].Price = 1;
  struct Case {
    int16_t code;
    std::optional<int32_t> price;
  };
  // The hundreds of a code pick the table, the rest the kind. An item sells for half its price
  // with the fraction dropped: 25 gives 12, and 1 gives 0, which is still a price, unlike the
  // empty result for 999.
  const Case cases[] = {{0, 800},  {20, 800}, {115, 800}, {215, 1000},        {300, 800},
                        {403, 12}, {404, 0},  {400, 25},  {999, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(SalePrice(c.code), c.price) << c.code;
}

TEST_F(Shop, VisitCounterAndTextsByStage) {
  struct Case {
    uint8_t stage, counter;
    int16_t greeting;
    std::vector<int16_t> texts;
    uint8_t after;
  };
  // Stage 0 sets the counter to 1 even from 5. Entry 10 moves it to 4 from either 1 or 2, so a
  // player who missed the texts of stage 1 still hears it. After that it goes up by one a visit
  // and rests at 21.
  const Case cases[] = {
      {0, 0, 6, {7}, 1},    {0, 1, 6, {}, 1},
      {0, 5, 6, {7}, 1},    {1, 1, 6, {8, 9}, 2},
      {1, 2, 6, {}, 2},     {2, 2, 6, {}, 2},
      {3, 1, 6, {10}, 4},   {4, 2, 6, {10}, 4},
      {5, 4, 6, {}, 5},     {3, 19, 6, {}, 20},
      {3, 20, 6, {15}, 21}, {5, 21, 16, {}, 21},  // a regular hears entry 16 once, as the greeting
      {3, 0, 6, {}, 1},     {6, 21, 16, {}, 21},
      {6, 3, 6, {}, 3},
  };
  for (const Case& c : cases) {
    GameState.StoryStage = c.stage;
    GameState.FacilityProgress[1] = c.counter;
    EXPECT_EQ(ShopGreeting(c.counter), c.greeting);
    EXPECT_EQ(AdvanceShopVisit(), c.texts) << int(c.stage) << " " << int(c.counter);
    EXPECT_EQ(GameState.FacilityProgress[1], c.after) << int(c.stage) << " " << int(c.counter);
  }
}

TEST_F(Shop, SeventeenVisitsAfterEntryTenComesEntryFifteen) {
  GameState.StoryStage = 3;
  GameState.FacilityProgress[1] = 1;
  EXPECT_EQ(AdvanceShopVisit(), std::vector<int16_t>{10});
  // The first visit left the counter at 4, so sixteen silent visits bring it to 20 and the next,
  // the step to 21, speaks.
  for (int visit = 1; visit < 17; ++visit) EXPECT_TRUE(AdvanceShopVisit().empty()) << visit;
  EXPECT_EQ(AdvanceShopVisit(), std::vector<int16_t>{15});
  EXPECT_EQ(GameState.FacilityProgress[1], 21);
}

TEST_F(Shop, ChatterByCounter) {
  struct Case {
    uint8_t counter;
    double r;
    int16_t entry;
  };
  // At counter 4 the draws fit five equal shares: 0.39 * 5 = 1.95 takes the second, and exactly
  // 0.8 begins the last. At 21 the top draw gives 17 instead of 19, so the choice depends on the
  // counter too.
  const Case cases[] = {{4, 0.0, 11},    {4, 0.39, 12}, {4, 0.79, 14},  {4, 0.8, 19},
                        {4, 0.9999, 19}, {21, 0.0, 11}, {21, 0.72, 18}, {21, 0.9999, 17}};
  for (const Case& c : cases) EXPECT_EQ(ShopChatter(c.counter, c.r), c.entry) << c.r;
}

TEST_F(Shop, BuyingFillsTheBagThenTheStorageThenIsRefused) {
  GameState.Coins = 1000;
  struct Case {
    uint8_t stockBefore;
    bool full;
    Purchase result;
    uint8_t stockAfter;
    int32_t coins;
  };
  const int32_t price = ConsumableTable[2].Price;  // 150
  const Case cases[] = {
      {5, false, Purchase::kIntoBag, 5, 1000 - price},
      {5, true, Purchase::kIntoStorage, 6, 1000 - price},
      {98, true, Purchase::kIntoStorage, 99, 1000 - price},
      {99, true, Purchase::kRefused, 99, 1000},
  };
  for (const Case& c : cases) {
    // A purchase changes coins, bag and stock, so each row starts a new game. FreshGame resets all
    // three, which is why they are set up after it.
    facility_test::FreshGame();
    GameState.Coins = 1000;
    if (c.full) facility_test::FillBag();
    GameState.ConsumableStock[2] = c.stockBefore;
    EXPECT_EQ(BuyShopItem(2), c.result) << int(c.stockBefore);
    EXPECT_EQ(GameState.ConsumableStock[2], c.stockAfter);
    EXPECT_EQ(GameState.Coins, c.coins);
    EXPECT_EQ(GameState.BagGrid(0, 0), c.full ? 400 : 402);
  }
}

TEST_F(Shop, SellingUnequipsAndMarksSoldButLeavesTheStock) {
  PlaceInBag(0, 0, 1);  // weapon 1, equipped
  PlaceInBag(1, 0, 105);
  PlaceInBag(1, 2, 407);
  GameState.WeaponState[1] = 2;
  GameState.ShieldState[5] = 2;
  GameState.EquippedWeapon = 1;
  GameState.EquippedShield = 4;  // another shield
  // These three lie in storage, apart from the one in the bag, so selling the bag's 407 must not
  // lower them.
  GameState.ConsumableStock[7] = 3;
  GameState.Coins = 10;

  SellBagItem({1, {0, 0}});
  EXPECT_EQ(GameState.WeaponState[1], 3);
  EXPECT_EQ(GameState.EquippedWeapon, 99);
  EXPECT_EQ(GameState.BagGrid(0, 0), -1);
  EXPECT_EQ(GameState.BagGrid(0, 1), -1);
  SellBagItem({105, {1, 0}});
  EXPECT_EQ(GameState.ShieldState[5], 3);
  EXPECT_EQ(GameState.EquippedShield, 4);
  // The shield takes two by two cells from its head at (1, 0). A cover left behind would name a
  // head that is gone and keep its cell from counting as empty.
  for (auto [c, r] : {std::pair{1, 0}, {2, 0}, {1, 1}, {2, 1}})
    EXPECT_EQ(GameState.BagGrid(c, r), -1);
  SellBagItem({407, {1, 2}});
  EXPECT_EQ(GameState.BagGrid(1, 2), -1);
  EXPECT_EQ(GameState.ConsumableStock[7], 3);
  EXPECT_EQ(GameState.Coins, 10 + 800 + 800 + 200);
  EXPECT_EQ(GameState.BagGrid(3, 3), kNotebookCode);
}

// The sell screen's bag at (176, 32): a fractional cursor just inside the far edges still
// names the last cell, and the cover cells of a weapon stand for its head.
TEST_F(Shop, HoveredCellAtTheSellScreensEdges) {
  // Extent 5 gives six cells of 16 pixels a side, so the bag spans x 176 to 272 and y 32 to 128.
  // The fixture's extent 3 would have no column 5.
  facility_test::FreshGame(5);
  PlaceInBag(5, 0, 3);  // weapon 3 in the last column
  struct Case {
    float x, y;
    std::optional<BagCell> cell;
  };
  // The edges themselves are outside, the near ones too. Inside, the fraction is dropped before
  // the division: 191.6 becomes 191 and (191 - 176) / 16 is 0, while rounding to 192 would name
  // cell 1.
  const Case cases[] = {
      {176.0f, 40.0f, std::nullopt},  {176.4f, 32.4f, BagCell{0, 0}},
      {271.7f, 40.0f, BagCell{5, 0}}, {271.7f, 127.7f, BagCell{5, 5}},
      {272.0f, 40.0f, std::nullopt},  {200.0f, 128.0f, std::nullopt},
      {191.6f, 47.6f, BagCell{0, 0}},  // whole pixels, not the nearest
  };
  for (const Case& c : cases) {
    CursorX = c.x;
    CursorY = c.y;
    EXPECT_EQ(BagCellUnderCursor(176, 32, 0), c.cell) << c.x << ", " << c.y;
  }
  EXPECT_EQ(BagItemAt({5, 1}), (BagItem{3, {5, 0}}));
  EXPECT_EQ(BagItemAt({4, 1}), std::nullopt);
  GameState.BagGrid(2, 2) = CoverCellValue(2, 2);  // a cover of itself
  // Such a cover leads to no head, so the lookup must give nothing rather than follow it for ever
  // or return the cover value as an item code.
  EXPECT_EQ(BagItemAt({2, 2}), std::nullopt);
}

}  // namespace
