// The camp storage's rules: list rows, scroll limits, what storage holds, and the drops
// into the bag and into storage.
#include "town/storage.h"

#include <gtest/gtest.h>

#include "shell/input.h"
#include "shop_fixture.h"
#include "town/shop_common.h"

namespace {

using Storage = facility_test::Facility;

TEST_F(Storage, RowsByStateAndStock) {
  GameState.WeaponState[3] = 1;
  GameState.WeaponState[4] = 2;
  GameState.WeaponState[5] = 3;
  GameState.ConsumableStock[2] = 120;
  struct Case {
    int16_t category, kind;
    bool moving;
    StorageRow row;
  };
  // State 1 (stored) shows the name, 2 (carried) shows it grey, 3 (sold) and the untouched weapon
  // 6 show dashes. While weapon 3 is being moved its row turns grey, but consumable 2 does not,
  // since it has stock left.
  const Case cases[] = {
      {0, 3, false, {"3/20 剣3", "", false}},
      {0, 4, false, {"4/20 剣4", "", true}},
      {0, 5, false, {"5/20 ------------", "", false}},
      {0, 6, false, {"6/20 ------------", "", false}},
      {0, 3, true, {"3/20 剣3", "", true}},
      {1, 15, false, {"15/15 ------------", "", false}},
      {4, 2, false, {"2/10 薬2", "120個", false}},
      {4, 2, true, {"2/10 薬2", "120個", false}},
      {4, 1, false, {"1/10 ------------", "", false}},
      {4, 1, true, {"1/10 ------------", "", true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StorageRowOf(c.category, c.kind, c.moving), c.row) << c.category << " " << c.kind;
  }
  // Storage holds a weapon in state 1 and a consumable whose stock is above zero; carried and sold
  // weapons and the notebook are not there.
  EXPECT_TRUE(IsInStorage(3));
  EXPECT_FALSE(IsInStorage(4));
  EXPECT_FALSE(IsInStorage(5));
  EXPECT_TRUE(IsInStorage(402));
  EXPECT_FALSE(IsInStorage(401));
  EXPECT_FALSE(IsInStorage(kNotebookCode));
}

TEST_F(Storage, LastOffsetsShowTheLastKindInTheLastRow) {
  // Eight rows show at once, so the last offset is the last kind minus 7: 20 gives 13, 15 gives 8
  // and 10 gives 3.
  const int16_t last[] = {13, 8, 8, 13, 3};
  const int16_t lastKind[] = {20, 15, 15, 20, 10};
  for (int16_t g = 0; g < 5; ++g) {
    EXPECT_EQ(StorageLastOffset(g), last[g]);
    EXPECT_EQ(StorageLastOffset(g) + 7, lastKind[g]);
  }
  EXPECT_EQ(StorageRowOf(3, 13 + 7, false).Text, "20/20 ------------");
}

TEST_F(Storage, AStoredWeaponIntoTheBagIsCarried) {
  GameState.WeaponState[3] = 1;
  // The place is checked before the drop: weapon 3 needs both (2, 1) and the cell below, which
  // takes a cover value naming the head.
  ASSERT_TRUE(ItemFitsAt(3, 2, 1));
  DropIntoBag(3, {2, 1}, true);
  EXPECT_EQ(GameState.WeaponState[3], 2);
  EXPECT_EQ(GameState.BagGrid(2, 1), 3);
  EXPECT_EQ(GameState.BagGrid(2, 2), CoverCellValue(2, 1));
  EXPECT_FALSE(IsInStorage(3));
  EXPECT_TRUE(StorageRowOf(0, 3, false).Grey);
}

TEST_F(Storage, TheWornArmourIntoStorageIsUnequipped) {
  PlaceInBag(0, 0, 204);
  GameState.ArmourState[4] = 2;
  GameState.EquippedArmour = 4;
  GameState.EquippedWeapon = 4;  // the same kind of another category stays equipped
  // The armour leaves the grid first, since DropIntoStorage is given the code and not the cell.
  // Removal from the head clears the covers as well, (1, 1) included.
  RemoveFromBag(0, 0);
  ASSERT_TRUE(DropIntoStorage(204, false));
  EXPECT_EQ(GameState.ArmourState[4], 1);
  EXPECT_EQ(GameState.EquippedArmour, 99);
  EXPECT_EQ(GameState.EquippedWeapon, 4);
  EXPECT_EQ(GameState.BagGrid(1, 1), -1);
}

TEST_F(Storage, ConsumableCounts) {
  struct Case {
    uint8_t stock;
    bool fromStorage, intoBag;
    bool accepted;
    uint8_t after;
  };
  // Stock moves by one when an item really changes sides: storage to bag takes one, bag to storage
  // adds one, and the other two pairs leave it alone. At 255 the drop is refused, as one more
  // would wrap the byte to 0.
  const Case cases[] = {
      {2, true, true, true, 1},       // taken out
      {2, true, false, true, 2},      // taken out and put back: nothing changes
      {2, false, true, true, 2},      // moved within the bag
      {99, false, false, true, 100},  // put back past 99
      {254, false, false, true, 255},
      {255, false, false, false, 255},  // a byte cannot count one more
  };
  for (const Case& c : cases) {
    facility_test::FreshGame();
    GameState.ConsumableStock[6] = c.stock;
    if (c.intoBag) {
      DropIntoBag(406, {1, 1}, c.fromStorage);
      EXPECT_EQ(GameState.BagGrid(1, 1), 406);
    } else {
      EXPECT_EQ(DropIntoStorage(406, c.fromStorage), c.accepted) << int(c.stock);
    }
    EXPECT_EQ(GameState.ConsumableStock[6], c.after) << int(c.stock);
  }
}

// The screen's hover stops one pixel short of the bag's far edge; the drop target does not.
TEST_F(Storage, HoverAndTargetEdges) {
  struct Case {
    float x, y;
    std::optional<BagCell> hover, target;
  };
  // Four cells of 16 pixels from (212, 64) end at x 276 and y 128. The last argument takes pixels
  // off the far edges: with 1, x 275 is already outside; with 0, 275.5 still gives (275 - 212) /
  // 16 = 3.
  const Case cases[] = {
      {212.0f, 70.0f, std::nullopt, std::nullopt},    {213.0f, 65.0f, BagCell{0, 0}, BagCell{0, 0}},
      {274.0f, 126.0f, BagCell{3, 3}, BagCell{3, 3}}, {275.0f, 70.0f, std::nullopt, BagCell{3, 0}},
      {275.5f, 127.5f, std::nullopt, BagCell{3, 3}},  {276.0f, 70.0f, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    CursorX = c.x;
    CursorY = c.y;
    EXPECT_EQ(BagCellUnderCursor(212, 64, 1), c.hover) << c.x << ", " << c.y;
    EXPECT_EQ(BagCellUnderCursor(212, 64, 0), c.target) << c.x << ", " << c.y;
  }
}

}  // namespace
