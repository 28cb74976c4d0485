// DrawBag on the logical screen: the window and the marks over the right cells.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/data_tables.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "world/bag_grid.h"

namespace {

// The sheet is one colour except for the 16 x 16 tile at (96, 96), so a pixel's colour tells
// whether an icon or the equipped mark was drawn there last.
TEST(DrawBagPixels, WindowIconsAndEquippedMarks) {
  const uint16_t icon = gfx::ConvertRgb(gfx::Rgb(200, 0, 0));
  const uint16_t mark = gfx::ConvertRgb(gfx::Rgb(0, 0, 200));
  PictureSlot[0] = gfx::Surface(320, 240);
  PictureSlot[0].ColourKey = TransparentColour;
  std::fill(PictureSlot[0].Pixels.begin(), PictureSlot[0].Pixels.end(), icon);
  for (int y = 96; y < 112; ++y) {
    for (int x = 96; x < 112; ++x) PictureSlot[0].Row(y)[x] = mark;
  }
  BackBuffer = gfx::Surface(640, 480);

  GameState = GameStateType{};
  GameState.BagExtent = 4;
  GameState.BagGrid.Items.fill(-1);
  PlaceInBag(4, 4, kNotebookCode);
  // The order of these calls fixes the cells checked below: the weapon is one cell wide and the
  // shield two, which puts the armour's head at column 3.
  AddToBag(1);    // (0, 0)
  AddToBag(100);  // (1, 0)
  AddToBag(200);  // (3, 0)
  // These are kinds within a category, not bag codes: shield 0 is code 100 in the bag. 99 means
  // nothing is equipped, so the armour must stay unmarked.
  GameState.EquippedWeapon = 1;
  GameState.EquippedShield = 0;
  GameState.EquippedArmour = 99;
  GameState.EquippedAccessory = 1;  // no accessory 1 in the bag, and weapon 1 is no accessory

  DrawBag(100, 50);
  auto at = [](int x, int y) { return BackBuffer.Row(y)[x]; };
  const uint16_t rim = ConvertRgbToPixel(gfx::Rgb(224, 224, 224));
  // The rim starts two pixels up and left of the first cell, at 100 - 2 = 98. Its last pixel is 98
  // + 84, and 98 + 85 is already outside.
  EXPECT_EQ(at(98, 48), rim);
  EXPECT_EQ(at(98 + 84, 48 + 84), rim);  // 16 x 5 + 5 = 85 pixels a side
  EXPECT_EQ(at(98 + 85, 48), 0);

  struct Case {
    const char* cell;
    int x, y;
    uint16_t expected;
  };
  // The mark covers only an item's bottom right cell. The shield's head is at x = 116, so that
  // cell starts at (132, 66) and contains (140, 74).
  const Case cases[] = {
      {"weapon head", 100, 50, icon},         {"weapon lower cell", 108, 74, mark},
      {"shield head", 116, 50, icon},         {"shield top right", 140, 58, icon},
      {"shield bottom left", 124, 74, icon},  {"shield bottom right", 140, 74, mark},
      {"armour bottom right", 164, 74, icon}, {"an empty cell", 108, 90, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.expected) << c.cell;
}

TEST(DrawBagPixels, OutlineAndDurabilityGauge) {
  const uint16_t sheet = gfx::ConvertRgb(gfx::Rgb(0, 200, 0));
  PictureSlot[0] = gfx::Surface(320, 240);
  PictureSlot[0].ColourKey = TransparentColour;
  std::fill(PictureSlot[0].Pixels.begin(), PictureSlot[0].Pixels.end(), sheet);
  BackBuffer = gfx::Surface(640, 480);
  auto at = [](int x, int y) { return BackBuffer.Row(y)[x]; };

  const uint16_t yellow = ConvertRgbToPixel(gfx::Rgb(255, 255, 0));
  // The head cell in column 1 starts at 100 + 16 = 116, and the far corner is drawn at 116 + 32 =
  // 148. The inside stays untouched.
  DrawItemOutline(100, 50, 1, 0, 100);  // a shield: 32 x 32 from its head cell
  EXPECT_EQ(at(116, 50), yellow);
  EXPECT_EQ(at(148, 82), yellow);
  EXPECT_EQ(at(132, 66), 0);
  DrawItemOutline(200, 50, 0, 0, 5);  // a weapon: 16 x 32
  EXPECT_EQ(at(216, 82), yellow);

  ArmourTable[0].MaxDurability = 60;
  GameState = GameStateType{};
  // 45 of 60 is three quarters of a 62-pixel gauge. The 46 filled pixels run from x = 53 to 98, so
  // x = 99 shows the sheet again.
  GameState.ArmourDurability[0] = 45;  // 46.5 pixels, drawn 46
  GameState.ArmourDecay[0] = 1;
  DrawItemDetails(200);
  EXPECT_EQ(at(52, 228), sheet);  // the gauge frame from the sheet
  EXPECT_EQ(at(53 + 45, 231), ConvertRgbToPixel(gfx::Rgb(196, 32, 196)));
  EXPECT_EQ(at(53 + 46, 231), sheet);
}

}  // namespace
