// The bag screen: hover bounds, opening and closing, use and sort modes, the drag.
#include "town/item_bag.h"

#include <gtest/gtest.h>

#include "common/config_record.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "support/golden_png.h"
#include "town/bag_run.h"

namespace {

using bag_test::BagRun;

// Drives the bag screen with scripted input and checks the grid, the click regions, the drawn
// pixels and the order of sounds. The BagRun cases first queue their waits, moves, clicks and
// checks, then call RunBag, which starts a new game, applies the case's setup and opens the screen
// while the queued steps play. Checks written after RunBag read what the screen left in the global
// GameState, HotspotTable and the sound record. BagCellUnder is tested apart, since it depends
// only on its arguments and BagExtent.
TEST(BagCellUnder, BoundsAndFractionalCursors) {
  GameState = GameStateType{};
  struct Case {
    uint8_t extent;
    float x, y;
    int shortBy;
    bool inside;
    int column, row;
  };
  // BagExtent is the index of the last column and row, so extent 3 spans x 16 to 80 and y 64 to
  // 128. Both ends are exclusive, and shortBy pulls the far one in: with 1 the limit is 79, so 79
  // is out and 78.9 is in; with 0 the limit is 80 and 79 is in.
  const Case cases[] = {
      // The screen stops one pixel short of the grid; a move reaches its exact edges.
      {3, 79, 70, 1, false, 0, 0},
      {3, 78.9f, 70, 1, true, 3, 0},
      {3, 79, 70, 0, true, 3, 0},
      {3, 80, 70, 0, false, 0, 0},
      {3, 20, 127, 1, false, 0, 0},
      {3, 20, 127, 0, true, 0, 3},
      {5, 111, 159, 0, true, 5, 5},
      {5, 111, 159, 1, false, 0, 0},
      {3, 16, 70, 0, false, 0, 0},
      {3, 20, 64, 0, false, 0, 0},
      // Mid-glide cursors near a bound stay in the last column or row.
      {3, 79.6f, 127.7f, 0, true, 3, 3},
      {3, 78.6f, 126.6f, 1, true, 3, 3},
      {3, 16.4f, 64.3f, 0, true, 0, 0},
      // Whole pixels: the cell the pixel lies in.
      {3, 47, 96, 0, true, 1, 2},
      {3, 48, 95, 0, true, 2, 1},
      {4, 63.5f, 70, 0, true, 2, 0},
  };
  for (const Case& c : cases) {
    GameState.BagExtent = c.extent;
    // 16 and 64 are the grid's top left corner. The cell is the whole part of the distance over
    // 16: x 63.5 gives 47.5 / 16 = 2.97, so column 2.
    const auto cell = BagCellUnder(c.x, c.y, 16, 64, c.shortBy);
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " short by " +
                 std::to_string(c.shortBy));
    ASSERT_EQ(cell.has_value(), c.inside);
    if (cell) {
      EXPECT_EQ(cell->Column, c.column);
      EXPECT_EQ(cell->Row, c.row);
    }
  }
}

TEST_F(BagRun, OpensOverTheViewAndClosesWithTheRegionsOfExploration) {
  struct Case {
    int16_t showArrows;
    bool esc;
  };
  for (const Case c : {Case{1, false}, Case{0, false}, Case{0, true}}) {
    SetUp();
    WaitForBagScreen();
    if (c.esc) {
      Press(kKeyEsc);
    } else {
      ClickAt(200, 100, true);
    }
    RunBag([&] { ConfigRecord.ShowArrows = c.showArrows; }, [] { OpenItemBag(); });
    SCOPED_TRACE(c.showArrows);
    // Closing by Esc leaves only the opening sound; a right click adds sound 2.
    const std::vector<int> expected = c.esc ? std::vector<int>{6} : std::vector<int>{6, 2};
    EXPECT_EQ(Played(), expected);
    EXPECT_TRUE(RegionAt(4, 80, 160, 32, 32));
    // Region 4 is left out because it is there with or without the arrows, while these six follow
    // ShowArrows.
    for (int i : {0, 1, 2, 3, 5, 6})
      EXPECT_EQ(HotspotTable[size_t(i)].Active, c.showArrows ? -1 : 0);
    if (c.showArrows) {
      EXPECT_TRUE(RegionAt(0, 144, 176, 32, 32));
      EXPECT_TRUE(RegionAt(6, 176, 160, 32, 32));
    }
    TearDown();
  }
}

TEST_F(BagRun, DungeonScreenShowsVisitedRoomsTheCyclingMarkerAndArmourDetails) {
  // The marker's 16 x 16 pixels at two frames in a row.
  auto markers = std::make_shared<std::vector<std::vector<uint16_t>>>();
  auto lastFrame = std::make_shared<int32_t>(-1);
  WaitForBagScreen();
  MoveTo(CellX(1), CellY(3));  // the armour's lower right cell
  // The condition does the sampling itself. It may be checked more than once in a frame, so a
  // picture is stored only when Frame() has moved on; otherwise the two samples could come from
  // the same frame and be equal.
  WaitFor("two frames of the marker", [this, markers, lastFrame] {
    if (Frame() != *lastFrame) {
      std::vector<uint16_t> cell;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) cell.push_back(Pixel(144 + 48 + x, 40 + 24 + y));
      markers->push_back(cell);
      *lastFrame = Frame();
    }
    return markers->size() == 2;
  });
  Then("frame", [this] {
    const uint16_t yellow = Colour(255, 255, 0);
    // The armour's head is cell (0, 2), at x 16 and y 64 + 2 * 16 = 96. It is two cells wide and
    // high, so the outline's far edges fall at 48 and 128, though the cursor is over cell (1, 3).
    EXPECT_EQ(Pixel(16, 96), yellow);  // the armour outlined from its head
    EXPECT_EQ(Pixel(16, 128), yellow);
    EXPECT_EQ(Pixel(48, 96), yellow);
    golden::ExpectMatchesGolden(Picture(), "town/bag_dungeon_armour.png");
  });
  ClickAt(200, 100, true);
  RunBag(
      [] {
        CreatePictureSurface(8, 120, 144);
        LoadPictureToSurface(8, "hmap0.bmp", 0, 0, 120, 144);
        GameState.AreaIndex = 0;
        GameState.VisitedRooms[0](1, 0) = 1;
        GameState.VisitedRooms[0](2, 1) = 1;
        GameState.PlayerRoomX = 2;
        GameState.PlayerRoomY = 1;
        GameState.ArmourDurability[0] = 30;
        GameState.ArmourDecay[0] = 1;
      },
      [] { OpenItemBag(); });
  ASSERT_EQ(markers->size(), 2u);
  EXPECT_NE((*markers)[0], (*markers)[1]);
}

TEST_F(BagRun, TownBagHasNoAreaMapAndPlaysItsOwnSounds) {
  WaitForBagScreen();
  MoveTo(CellX(0), CellY(1));  // the weapon's lower cell
  Then("no map, the weapon outlined from its head", [this] {
    const uint16_t yellow = Colour(255, 255, 0);
    EXPECT_EQ(Pixel(16, 64), yellow);
    EXPECT_EQ(Pixel(16, 96), yellow);
    EXPECT_EQ(Pixel(32, 64), yellow);
    EXPECT_NE(Pixel(24, 80), yellow);  // one outline of 16 x 32, not the cell alone
    // The area map would start at x 144, y 40, so this row crosses it. The fill colour from slot 1
    // must still show there.
    for (int x = 140; x < 260; x += 6) EXPECT_EQ(Pixel(x, 60), Colour(10, 20, 30)) << x;
  });
  ClickAt(200, 100, true);
  RunBag(
      [] {
        GameState.CurrentMapName = "town.map";
        FillRectOnSlot(1, 10, 20, 30, 0, 0, 320, 240);
        // Rooms that would show if the map were drawn.
        GameState.VisitedRooms[0].Items.fill(1);
      },
      [] { OpenTownItemMenu(); });
  EXPECT_EQ(Played(), (std::vector<int>{6, 2}));
}

TEST_F(BagRun, TheNotebookOpensFromUseModeAndTheBagComesBackInUseMode) {
  WaitForBagScreen();
  ClickAt(64, 55);  // the sort tab
  ClickCell(3, 3);  // sort mode: the notebook cannot be lifted
  Then("still the bag", [] { EXPECT_EQ(GameState.BagGrid(3, 3), kNotebookCode); });
  ClickAt(30, 55);  // use tab
  ClickCell(3, 3);  // opens the notebook
  WaitFor("the notebook", [] { return true; });
  ClickAt(200, 100, true);  // a right click closes it
  WaitFor("use mode again", [] { return true; });
  ClickCell(1, 0);  // in use mode a click on the shield asks to remove it
  WaitForDialog();
  ClickAt(200, 20, true);
  WaitForBagScreen();
  ClickAt(200, 100, true);
  RunBag(nullptr, [] { OpenTownItemMenu(); });
  // Opening, sort tab, use tab, notebook opened (29) and closed (2), the shield's dialog (0), its
  // cancel (2), then the bag's closing sound. The click on the notebook in sort mode adds nothing.
  EXPECT_EQ(Played(), (std::vector<int>{6, 0, 0, 29, 2, 0, 2, 2}));
}

TEST_F(BagRun, TheGridsLastPixelColumnIsOutsideTheScreenButInsideTheDrag) {
  // This is 79, the last pixel of column 3. Hovering uses the limit 79 and misses it; dropping
  // uses 80 and accepts it.
  const float lastColumn = 16 * (3 + 1) + 15;
  WaitForBagScreen();
  MoveTo(lastColumn, 70);
  Then("nothing hovered", [this] { EXPECT_NE(Pixel(64, 64), Colour(255, 255, 0)); });
  ClickAt(64, 55);  // sort
  ClickCell(0, 1);  // the weapon, by its lower cell
  WaitFor("lifted", [] { return HotspotTable[0].Active == 0; });
  ClickAt(lastColumn, 70);
  WaitForBagScreen();
  ClickAt(200, 20, true);
  RunBag(nullptr, [] { OpenTownItemMenu(); });
  EXPECT_EQ(GameState.BagGrid(3, 0), 1);
  // A covered cell holds 500 + 10 * column + row of the item's head, here 500 + 30 + 0. The head
  // lands in the cell under the cursor even though the weapon was lifted by its lower cell.
  EXPECT_EQ(GameState.BagGrid(3, 1), 530);
  EXPECT_EQ(GameState.BagGrid(0, 0), kEmptyCell);
  EXPECT_EQ(Played(), (std::vector<int>{6, 0, 0, 1, 2}));
}

TEST_F(BagRun, TheReturnFeatherClosesTheBagWithoutTheClosingSound) {
  WaitForBagScreen();
  ClickCell(3, 0);
  WaitForDialog();
  Click();
  RunBag([] { PlaceInBag(3, 0, 409); }, [] { OpenItemBag(); });
  EXPECT_EQ(LeaveMapFlag, -1);
  EXPECT_EQ(GameState.BagGrid(3, 0), kEmptyCell);
  // Sound 0 opens the dialog, 1 confirms it and 30 is the feather's own. No closing click is
  // queued, as the bag must end by itself.
  EXPECT_EQ(Played(), (std::vector<int>{6, 0, 1, 30}));
}

// Sort mode: the shield at (1, 0) is lifted, then the player does one thing with it.
TEST_F(BagRun, DraggingTheShield) {
  enum Do { kRightClick, kOneCellRight, kOverTheWeapon, kOutsideKeep, kOutsideDiscard, kOnATab };
  struct Case {
    const char* what;
    Do action;
    int16_t headAt10, headAt20;
    uint8_t state, equipped;
    std::vector<int> sounds;  // after the lift
  };
  const Case cases[] = {
      {"put back", kRightClick, 100, 500 + 10, 2, 0, {2}},
      {"one cell right", kOneCellRight, kEmptyCell, 100, 2, 0, {1}},
      {"over the weapon: nothing", kOverTheWeapon, 100, 500 + 10, 2, 0, {2}},
      {"outside, kept in hand", kOutsideKeep, 100, 500 + 10, 2, 0, {0, 2, 2}},
      {"outside, thrown away", kOutsideDiscard, kEmptyCell, kEmptyCell, 3, 99, {0, 5}},
      {"a tab asks to throw away", kOnATab, 100, 500 + 10, 2, 0, {0, 2, 2}},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    WaitForBagScreen();
    ClickAt(64, 55);  // sort
    ClickCell(1, 0);
    WaitFor("lifted", [] { return HotspotTable[0].Active == 0; });
    switch (c.action) {
      case kRightClick:
        ClickAt(200, 20, true);
        break;
      case kOneCellRight:
        // The new 2 x 2 square shares column 2 with the old one, so the lifted shield's own cells
        // must not block the drop.
        MoveTo(CellX(2), CellY(0));
        Then("outlined where it fits",
             [this] { golden::ExpectMatchesGolden(Picture(), "town/bag_held_shield.png"); });
        Click();
        break;
      case kOverTheWeapon:
        ClickCell(0, 0);
        Then("still held", [] { EXPECT_EQ(HotspotTable[0].Active, 0); });
        ClickAt(200, 20, true);
        break;
      case kOutsideKeep:
      case kOnATab:
        if (c.action == kOnATab) {
          ClickAt(30, 55);
        } else {
          ClickAt(200, 100);
        }
        WaitForDialog();
        ClickAt(200, 100, true);
        // WaitForBagScreen cannot be used yet: it also needs region 0 active, and that stays off
        // while an item is in hand.
        WaitFor("held again", [] { return HotspotTable[2].Active == 0; });
        ClickAt(200, 20, true);
        break;
      case kOutsideDiscard:
        ClickAt(200, 100);
        WaitForDialog();
        Click();
        break;
    }
    // Every action above ends with an empty hand. That matters for the next right click, which
    // closes the bag only then; with an item held it would put the item back.
    WaitForBagScreen();
    ClickAt(200, 20, true);
    RunBag(nullptr, [] { OpenTownItemMenu(); });
    EXPECT_EQ(GameState.BagGrid(1, 0), c.headAt10);
    EXPECT_EQ(GameState.BagGrid(2, 0), c.headAt20);
    EXPECT_EQ(GameState.ShieldState[0], c.state);
    EXPECT_EQ(GameState.EquippedShield, c.equipped);
    if (c.action == kOneCellRight) {
      EXPECT_EQ(GameState.BagGrid(3, 1), 520);
      EXPECT_EQ(GameState.BagGrid(1, 1), kEmptyCell);
    }
    // Opening, the sort tab, the lift, then the case's own, then the closing sound.
    std::vector<int> expected = {6, 0, 0};
    expected.insert(expected.end(), c.sounds.begin(), c.sounds.end());
    expected.push_back(2);
    EXPECT_EQ(Played(), expected);
    TearDown();
  }
}

}  // namespace
