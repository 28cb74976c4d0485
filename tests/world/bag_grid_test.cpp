// Item codes, the fit rule, first fit, and what DrawBag draws.
#include "world/bag_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/data_error.h"
#include "shell/data_tables.h"
#include "shell/game_state.h"
#include "support/installation_fixture.h"

namespace {

// An empty 4 x 4 bag with the notebook in its corner.
void FreshBag(uint8_t extent = 3) {
  // `extent` is the last usable index, so 3 gives four columns and four rows and puts the notebook
  // at (3, 3). The default state has to come first, because the lines after it overwrite parts of
  // it.
  GameState = GameStateType{};
  GameState.BagExtent = extent;
  // Emptiness has to be written as -1, since 0 is the code of weapon kind 0.
  GameState.BagGrid.Items.fill(-1);
  PlaceInBag(extent, extent, kNotebookCode);
  // 99 stands for nothing equipped; 0 would name kind 0 of each category.
  GameState.EquippedWeapon = GameState.EquippedShield = GameState.EquippedArmour =
      GameState.EquippedAccessory = 99;
}

// Fills every empty usable cell except the listed ones with consumable 400.
void FillAllBut(const std::vector<std::pair<int, int>>& free) {
  // The extent is inclusive, hence `<=`. Grid cells outside the usable square stay -1, so the edge
  // cases below can tell an empty cell from one that is inside the bag.
  for (int r = 0; r <= GameState.BagExtent; ++r) {
    for (int c = 0; c <= GameState.BagExtent; ++c) {
      bool keep = false;
      for (auto [fc, fr] : free) keep = keep || (fc == c && fr == r);
      // Only empty cells are filled, so the notebook and items placed earlier keep their cells.
      if (!keep && GameState.BagGrid(c, r) == -1) GameState.BagGrid(c, r) = 400;
    }
  }
}

// A code is category x 100 + kind: 320 splits into 3 and 20. Cover values split the same way, so
// 553 gives 5 and 53.
TEST(ItemCode, CategoryAndKind) {
  struct Case {
    int16_t code, category, kind;
  };
  const Case cases[] = {{0, 0, 0},    {20, 0, 20},  {115, 1, 15}, {207, 2, 7},
                        {320, 3, 20}, {410, 4, 10}, {999, 9, 99}, {553, 5, 53}};
  for (const Case& c : cases) {
    EXPECT_EQ(ItemCategory(c.code), c.category) << c.code;
    EXPECT_EQ(ItemKind(c.code), c.kind) << c.code;
    EXPECT_EQ(MakeItemCode(c.category, c.kind), c.code);
  }
}

// Weapons take one column and two rows, shields and armour two by two, the other codes here a
// single cell. Even -1, the empty mark, gets a 1 x 1 footprint and no error.
TEST(ItemCode, Footprints) {
  struct Case {
    int16_t code;
    int columns, rows;
  };
  const Case cases[] = {{1, 1, 2},   {20, 1, 2},  {115, 2, 2}, {200, 2, 2},
                        {320, 1, 1}, {409, 1, 1}, {999, 1, 1}, {-1, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(FootprintOf(c.code).Columns, c.columns) << c.code;
    EXPECT_EQ(FootprintOf(c.code).Rows, c.rows) << c.code;
  }
}

TEST(BagGrid, AddToBagRefusals) {
  struct Case {
    const char* name;
    int16_t code;
    std::vector<std::pair<int, int>> free;
  };
  // In the pairs the column comes first. The notebook, cover and category 7 cases leave room for a
  // single cell, so their refusal has to come from the code itself and not from a lack of space.
  const Case cases[] = {
      // The second cell would lie below the usable bag.
      {"weapon on the last row", 3, {{0, 3}, {1, 3}}},
      {"weapon, one free cell", 3, {{2, 1}}},
      // The free 1 x 2 stretch at the edge has empty cells outside the bag beside it.
      {"shield on the last column", 105, {{3, 0}, {3, 1}}},
      {"armour on the last row", 205, {{1, 3}, {2, 3}}},
      {"shield in a 2 x 1 gap", 105, {{0, 1}, {1, 1}}},
      {"the notebook", 999, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"a cover value", 512, {{0, 0}}},
      {"category 7", 701, {{0, 0}}},
      {"consumable, bag full", 401, {}},
  };
  for (const Case& c : cases) {
    FreshBag();
    FillAllBut(c.free);
    // Copied after the filling and compared whole, so a refusal that had already written a cell or
    // an item state would show.
    GameStateType before = GameState;
    EXPECT_EQ(AddToBag(c.code), 0) << c.name;
    EXPECT_EQ(GameState, before) << c.name;
  }
}

TEST(BagGrid, AddToBagPlacesAndMarksEquipmentInTheBag) {
  struct Case {
    int16_t code;
    std::vector<std::pair<int, int>> free;
    std::pair<int, int> head;
  };
  const Case cases[] = {
      {3, {{2, 2}, {2, 3}}, {2, 2}},
      {105, {{2, 1}, {3, 1}, {2, 2}, {3, 2}}, {2, 1}},
      {310, {{3, 2}}, {3, 2}},
  };
  for (const Case& c : cases) {
    FreshBag();
    FillAllBut(c.free);
    EXPECT_EQ(AddToBag(c.code), -1) << c.code;
    auto [hc, hr] = c.head;
    EXPECT_EQ(GameState.BagGrid(hc, hr), c.code);
    for (auto [fc, fr] : c.free) {
      if (fc != hc || fr != hr) {
        // A cover cell holds 500 + 10 x column + row of its head: the shield with its head at (2,
        // 1) leaves 521 in its three other cells.
        EXPECT_EQ(GameState.BagGrid(fc, fr), CoverCellValue(hc, hr));
      }
    }
    EXPECT_EQ(*ItemStateOf(c.code), 2) << c.code;
  }
}

TEST(BagGrid, ConsumablesFillRowByRowAndNeverTheNotebooksCorner) {
  FreshBag();
  std::vector<std::pair<int, int>> order;
  // Sixteen attempts meet fifteen free cells, so the last one must be refused and end the loop.
  for (int i = 0; i < 16; ++i) {
    if (AddToBag(static_cast<int16_t>(400 + i % 11)) != -1) break;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        // With eleven kinds the codes repeat: at i = 11 the code is 400 again, which also lies at
        // (0, 0). The search in `order` skips that older cell, so each pass records just the new
        // one.
        if (GameState.BagGrid(c, r) == 400 + i % 11 &&
            std::find(order.begin(), order.end(), std::pair{c, r}) == order.end()) {
          order.emplace_back(c, r);
        }
      }
    }
  }
  ASSERT_EQ(order.size(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(order[i], (std::pair{i % 4, i / 4})) << i;
  EXPECT_EQ(GameState.BagGrid(3, 3), 999);
  // Putting consumables into cells leaves the stock counts alone.
  EXPECT_EQ(GameState.ConsumableStock, (std::array<uint8_t, 11>{}));
}

TEST(BagGrid, NewGameItemsLandAtTheirFirstFits) {
  FreshBag();
  ASSERT_EQ(AddToBag(1), -1);
  ASSERT_EQ(AddToBag(100), -1);
  // The armour cannot start at (3, 0), because column 4 is outside the bag, nor in row 1 beside
  // the covered cells, so its first fit is (0, 2).
  ASSERT_EQ(AddToBag(200), -1);
  EXPECT_EQ(GameState.BagGrid(0, 0), 1);
  EXPECT_EQ(GameState.BagGrid(1, 0), 100);
  EXPECT_EQ(GameState.BagGrid(0, 2), 200);
  // A cover cell leads back to its head: (2, 1) holds 510, read as column 1, row 0. A cell that is
  // no cover, such as the notebook's, is its own head.
  EXPECT_EQ(BagHeadOf(2, 1), (BagCell{1, 0}));
  EXPECT_EQ(BagHeadOf(1, 3), (BagCell{0, 2}));
  EXPECT_EQ(BagHeadOf(0, 1), (BagCell{0, 0}));
  EXPECT_EQ(BagHeadOf(3, 3), (BagCell{3, 3}));
}

TEST(BagGrid, GrowingTo5x5FreesTheOldCorner) {
  FreshBag();
  // The peddler's enlargement moves the notebook to the new corner.
  GameState.BagGrid(3, 3) = -1;
  GameState.BagExtent = 4;
  PlaceInBag(4, 4, kNotebookCode);
  FillAllBut({{3, 3}});
  EXPECT_TRUE(ItemFitsAt(401, 3, 3));
  EXPECT_FALSE(ItemFitsAt(401, 4, 4));
  EXPECT_EQ(AddToBag(401), -1);
  EXPECT_EQ(GameState.BagGrid(3, 3), 401);
  EXPECT_EQ(BagPanelSize(), 85);
}

TEST(BagGrid, RemoveFromBagFreesTheWholeFootprint) {
  FreshBag();
  AddToBag(1);
  AddToBag(100);
  RemoveFromBag(1, 0);
  EXPECT_EQ(GameState.BagGrid(1, 0), -1);
  EXPECT_EQ(GameState.BagGrid(2, 1), -1);
  // The weapon's cover cell borders the removed shield and must survive, or the weapon would lose
  // half its footprint.
  EXPECT_EQ(GameState.BagGrid(0, 1), 500);
  EXPECT_TRUE(ItemFitsAt(115, 1, 0));
}

TEST(BagGrid, BrokenCellsAndExtentsAreClearErrorsNotStrayWrites) {
  FreshBag();
  EXPECT_THROW(PlaceInBag(5, 5, 100), DataError);  // the shield would leave the grid
  GameState.BagGrid(0, 0) = 509;                   // a cover naming row 9
  EXPECT_THROW(BagHeadOf(0, 0), DataError);
  GameState.BagExtent = 9;
  EXPECT_THROW(AddToBag(400), DataError);
  EXPECT_THROW(BagBlits(0, 0), DataError);
  // The checks above leave a damaged cell and an extent of 9, so the bag is rebuilt before the
  // next one.
  FreshBag();
  EXPECT_THROW(AddToBag(25), DataError);  // weapon kind 25 has no state entry
  // The error has to come before the first cell is written, or the bag would hold an item that has
  // no state.
  EXPECT_EQ(GameState.BagGrid(0, 0), -1);
}

TEST(BagGrid, DrawBagMarksTheEquippedItemsOnTheirLastCell) {
  FreshBag();
  AddToBag(1);    // (0, 0)
  AddToBag(100);  // (1, 0)
  AddToBag(200);  // (0, 2)
  AddToBag(301);  // (3, 0): accessory kind 1, the same kind as the weapon
  AddToBag(401);  // (3, 1): consumable kind 1
  // Kinds are compared within their category: 301 and 401 share kind 1 with the equipped weapon
  // and still get no mark.
  GameState.EquippedWeapon = 1;
  GameState.EquippedShield = 0;
  GameState.EquippedArmour = 99;
  GameState.EquippedAccessory = 99;
  const float x = 100, y = 50;
  // The order counts: heads row by row, each item followed at once by its mark. Cover cells and
  // empty cells add nothing. The mark goes on the lower right cell of the footprint, so the shield
  // at (1, 0) has it at (2, 1), which is x + 32, y + 16.
  std::vector<BagBlit> expected = {
      {x, y, 0, 80, 16, 32},
      {x, y + 16, 96, 96, 16, 16},  // weapon + mark
      {x + 16, y, 16, 80, 32, 32},
      {x + 32, y + 16, 96, 96, 16, 16},  // shield + mark
      {x + 48, y, 80, 80, 16, 16},       // accessory
      {x + 48, y + 16, 80, 96, 16, 16},  // consumable
      {x, y + 32, 48, 80, 32, 32},       // armour
      {x + 48, y + 48, 96, 80, 16, 16},  // notebook
  };
  EXPECT_EQ(BagBlits(100, 50), expected);

  // A 1 x 1 accessory carries the mark on its own cell, (3, 0); the armour at (0, 2) carries it on
  // (1, 3), drawn at 16, 48.
  GameState.EquippedAccessory = 1;
  GameState.EquippedArmour = 0;
  std::vector<BagBlit> blits = BagBlits(0, 0);
  EXPECT_NE(std::find(blits.begin(), blits.end(), BagBlit{48, 0, 96, 96, 16, 16}), blits.end());
  EXPECT_NE(std::find(blits.begin(), blits.end(), BagBlit{16, 48, 96, 96, 16, 16}), blits.end());
}

class ItemDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WeaponTable = test_support::SampleWeapons();
    ArmourTable = test_support::SampleArmour();
    ConsumableTable = test_support::SampleConsumables();
    FreshBag();
  }
};

TEST_F(ItemDetailsTest, LinesByCategory) {
  ItemDetails weapon = ItemDetailsOf(4);
  EXPECT_EQ(weapon.Texts, (std::vector<ItemDetailsText>{
                              {4, 194, "剣4"}, {4, 210, "武器の説明4"}, {4, 225, "攻撃力：14"}}));
  EXPECT_FALSE(weapon.Gauge);

  ItemDetails potion = ItemDetailsOf(402);
  EXPECT_EQ(potion.Texts.size(), 2u);
  EXPECT_EQ(potion.Texts[0].Text, "薬2");

  ItemDetails notebook = ItemDetailsOf(999);
  EXPECT_EQ(notebook.Texts,
            (std::vector<ItemDetailsText>{{4, 194, "手記"},
                                          {4, 210, "様々な記録の書きとめ、閲覧をします。"}}));
}

// 46.5 goes down to 46 while 15 / 60 x 62 = 15.5 goes up to 16, so neither rounding halves up (47)
// nor cutting the fraction off (15) would pass both rows.
TEST_F(ItemDetailsTest, ArmourGaugeRoundsHalfToEvenAndShowsDecay) {
  struct Case {
    int16_t durability;
    uint8_t decay;
    int16_t width;
    const char* text;
  };
  // Armour kind 0 has a maximum of 60: 45 / 60 x 62 = 46.5.
  const Case cases[] = {
      {45, 0, 46, "45 /60"}, {60, 1, 62, "60 /60"}, {0, 0, 0, "0 /60"}, {15, 0, 16, "15 /60"}};
  for (const Case& c : cases) {
    GameState.ArmourDurability[0] = c.durability;
    GameState.ArmourDecay[0] = c.decay;
    ItemDetails d = ItemDetailsOf(200);
    // Asserted, because the lines below dereference the gauge.
    ASSERT_TRUE(d.Gauge);
    EXPECT_EQ(d.Gauge->FillWidth, c.width) << c.durability;
    EXPECT_EQ(d.Gauge->R, c.decay ? 196 : 226);
    EXPECT_EQ(d.Gauge->B, c.decay ? 196 : 32);
    ASSERT_EQ(d.Texts.size(), 4u);
    EXPECT_EQ(d.Texts[2], (ItemDetailsText{4, 225, "耐久力："}));
    EXPECT_EQ(d.Texts[3], (ItemDetailsText{120, 225, c.text}));
  }
}

// Armour kinds end at 15 and consumable kinds at 10, so 216 and 411 are each one past the end;
// category 6 has no names at all.
TEST_F(ItemDetailsTest, AKindOutsideItsTableIsAClearError) {
  EXPECT_THROW(ItemDetailsOf(216), DataError);
  EXPECT_THROW(ItemName(411), DataError);
  EXPECT_THROW(ItemName(600), DataError);
}

}  // namespace
