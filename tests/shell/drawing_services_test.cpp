/*
 * Checks the drawing calls for windows, lines, text, boxes and circles by looking at the pixels
 * they leave. Tests on the back buffer flood it with a filler colour, draw, then probe single
 * pixels and often count how many changed; tests on a picture slot create a fresh black surface
 * instead. Colours are converted through the global DisplayFormat, so a test that switches it must
 * restore it for those that follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shell/display.h"
#include "shell/drawing.h"

namespace {

// The filler must differ from the colours drawn, since a drawn pixel of this value would count as
// untouched.
constexpr uint16_t kScreen = 0x7777;

void ClearBackBuffer() { std::fill(BackBuffer.Pixels.begin(), BackBuffer.Pixels.end(), kScreen); }

uint16_t Px(int32_t x, int32_t y) { return BackBuffer.Row(y)[x]; }

// Covers the whole buffer and not just the logical screen, so stray pixels outside 320 by 240 are
// counted too.
int64_t Changed() {
  return int64_t(BackBuffer.Pixels.size()) -
         std::count(BackBuffer.Pixels.begin(), BackBuffer.Pixels.end(), kScreen);
}

TEST(ConvertRgbToPixel, FollowsTheDisplayMasks) {
  struct Case {
    gfx::PixelFormat format;
    uint32_t colour;
    uint16_t pixel;
  };
  // Green 128 keeps six bits in 565, 128 / 4 = 32, which shifted by 5 is 0x0400; in 555 it keeps
  // five, 128 / 8 = 16, which gives 0x0200.
  const Case cases[] = {
      {gfx::kRgb565, gfx::Rgb(0, 128, 0), 0x0400},
      {gfx::kRgb555, gfx::Rgb(0, 128, 0), 0x0200},
      {gfx::kRgb565, gfx::Rgb(255, 255, 255), 0xFFFF},
      {gfx::kRgb555, gfx::Rgb(255, 255, 255), 0x7FFF},
      {gfx::kRgb565, 0x0000FF, 0xF800},  // red is the low byte
      {gfx::kRgb555, 0xFF0000, 0x001F},
  };
  for (const Case& c : cases) {
    DisplayFormat = c.format;
    EXPECT_EQ(ConvertRgbToPixel(c.colour), c.pixel) << std::hex << c.colour;
  }
  DisplayFormat = gfx::kRgb565;
}

TEST(DrawWindow, LightRimGreyRimAndALevelledInside) {
  const uint16_t light = ConvertRgbToPixel(gfx::Rgb(224, 224, 224));
  const uint16_t rim = ConvertRgbToPixel(gfx::Rgb(128, 128, 128));
  struct Case {
    uint8_t level;
    uint8_t inside;
  };
  // Each level adds 96 to the grey of the inside.
  for (Case c : {Case{0, 0}, Case{1, 96}, Case{2, 192}}) {
    ClearBackBuffer();
    DrawWindow(20, 30, 40, 16, c.level);  // covers 20..59 x 30..45
    const uint16_t inside = ConvertRgbToPixel(gfx::Rgb(c.inside, c.inside, c.inside));
    for (auto [x, y] : {std::pair{20, 30}, {59, 30}, {20, 45}, {59, 45}, {40, 30}, {20, 38}})
      EXPECT_EQ(Px(x, y), light) << "outer rim at " << x << "," << y;
    for (auto [x, y] : {std::pair{21, 31}, {58, 31}, {21, 44}, {58, 44}, {40, 44}, {58, 38}})
      EXPECT_EQ(Px(x, y), rim) << "inner rim at " << x << "," << y;
    // Both rims are one pixel wide, so the inside runs from (22, 32) to (57, 43).
    for (auto [x, y] : {std::pair{22, 32}, {57, 43}, {40, 38}})
      EXPECT_EQ(Px(x, y), inside) << "level " << int(c.level);
    for (auto [x, y] : {std::pair{19, 30}, {60, 30}, {20, 29}, {20, 46}, {60, 46}})
      EXPECT_EQ(Px(x, y), kScreen) << "outside at " << x << "," << y;
    // Equal to the window's full area: no pixel within it is left undrawn and none outside it is
    // touched.
    EXPECT_EQ(Changed(), 40 * 16);
  }
}

TEST(DrawThickLineOnSlot, ClampsToTheScreenAndWritesTheValuesBack) {
  struct Case {
    float x1, y1, x2, y2;
    float cx1, cy1, cx2, cy2;
  };
  // Columns are held to 0..319 and rows to 0..239, so 319.5 becomes 319 and -5.5 becomes 0. Values
  // already in range keep their fractions.
  const Case cases[] = {
      {-5.5f, 10, 100, 300, 0, 10, 100, 239},
      {400, -1, 319.5f, 239.5f, 319, 0, 319, 239},
      {12.25f, 7.75f, 50, 60, 12.25f, 7.75f, 50, 60},  // inside: left as it was
  };
  const uint16_t ink = ConvertRgbToPixel(gfx::Rgb(255, 0, 0));
  for (const Case& c : cases) {
    CreatePictureSurface(6, 320, 240);
    float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    // The coordinates are passed as variables because the call changes them in place.
    DrawThickLineOnSlot(6, 255, 0, 0, x1, y1, x2, y2);
    EXPECT_EQ(x1, c.cx1);
    EXPECT_EQ(y1, c.cy1);
    EXPECT_EQ(x2, c.cx2);
    EXPECT_EQ(y2, c.cy2);
    // Both clamped ends are on the stroke.
    const gfx::Surface& s = PictureSlot[6];
    // The stroke is looked up at the rounded end, halves going to even: (12.25, 7.75) is found at
    // column 12, row 8.
    EXPECT_EQ(s.Row(int32_t(std::nearbyint(c.cy1)))[int32_t(std::nearbyint(c.cx1))], ink);
    EXPECT_EQ(s.Row(int32_t(std::nearbyint(c.cy2)))[int32_t(std::nearbyint(c.cx2))], ink);
    EXPECT_EQ(s.LineWidth, 8);
  }
  // The first case's stroke is 8 pixels across where it runs from x 0.
  int32_t across = 0;
  // A fresh surface removes the earlier strokes, which would otherwise add to the count.
  CreatePictureSurface(6, 320, 240);
  float x1 = -5.5f, y1 = 100, x2 = 100, y2 = 100;
  DrawThickLineOnSlot(6, 255, 0, 0, x1, y1, x2, y2);
  // Column 50 lies well inside the line from 0 to 100, away from its ends; each comparison adds 1
  // for an inked row.
  for (int32_t y = 0; y < 240; ++y) across += PictureSlot[6].Row(y)[50] == ink;
  EXPECT_EQ(across, 8);
}

TEST(DrawText, EmptyTextTouchesNothingAndGlyphsOnlyTheirPixels) {
  ClearBackBuffer();
  DrawTextWhite(10, 10, "");
  DrawTextGray(10, 10, "");
  EXPECT_EQ(Changed(), 0);

  DrawTextWhite(10, 10, "宝箱を開けた");
  // The same text goes 20 rows lower, so the two 16-row bands cannot overlap and their pixel
  // counts can be compared.
  DrawTextGray(10, 30, "宝箱を開けた");
  const uint16_t white = ConvertRgbToPixel(gfx::Rgb(255, 255, 255));
  const uint16_t grey = ConvertRgbToPixel(gfx::Rgb(128, 128, 128));
  int64_t whites = 0, greys = 0;
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      const uint16_t p = Px(x, y);
      if (p == kScreen) continue;
      // Six characters of 12 pixels each take columns 10 to 81.
      ASSERT_TRUE(x >= 10 && x < 10 + 6 * 12) << x;
      if (p == white) {
        ++whites;
        ASSERT_TRUE(y >= 10 && y < 26) << y;
      } else {
        ASSERT_EQ(p, grey);
        ++greys;
        ASSERT_TRUE(y >= 30 && y < 46) << y;
      }
    }
  }
  EXPECT_GT(whites, 0);
  // The shade must not alter the glyph shapes, so both colours cover the same number of pixels.
  EXPECT_EQ(whites, greys);
}

TEST(Boxes, FillRectIsRightAndBottomExclusiveAndFrameRectClosesItsCorners) {
  ClearBackBuffer();
  FillRect(0, 0, 255, 10, 20, 5, 3);
  const uint16_t blue = ConvertRgbToPixel(gfx::Rgb(0, 0, 255));
  EXPECT_EQ(Px(10, 20), blue);
  EXPECT_EQ(Px(14, 22), blue);
  EXPECT_EQ(Px(15, 22), kScreen);
  EXPECT_EQ(Px(14, 23), kScreen);
  // Columns 10 to 14 by rows 20 to 22 make 15 pixels.
  EXPECT_EQ(Changed(), 15);

  ClearBackBuffer();
  DrawFrameRect(255, 255, 255, 100, 50, 10, 6);  // lines run to x + w and y + h
  // Top and bottom take 11 pixels each, columns 100 to 110; the sides add rows 51 to 55, 5 pixels
  // each, so no corner is counted twice.
  EXPECT_EQ(Changed(), 2 * 11 + 2 * 5);
  for (auto [x, y] : {std::pair{100, 50}, {110, 50}, {100, 56}, {110, 56}})
    EXPECT_NE(Px(x, y), kScreen) << x << "," << y;
  EXPECT_EQ(Px(101, 51), kScreen);

  ClearBackBuffer();
  DrawScreenLine(255, 255, 255, 2.5f, 7.5f, 5.5f, 7.5f);  // halves to even: (2, 8)-(6, 8)
  // Columns 2 to 6 make five pixels, so the end point is drawn too.
  EXPECT_EQ(Changed(), 5);
  EXPECT_NE(Px(2, 8), kScreen);
  EXPECT_NE(Px(6, 8), kScreen);

  CreatePictureSurface(8, 16, 16);
  // Clipping leaves columns 0 to 3 of -4..3 and rows 12 to 15 of 12..111, hence the 4 by 4 block.
  FillRectOnSlot(8, 255, 255, 255, -4, 12, 8, 100);
  EXPECT_EQ(std::count(PictureSlot[8].Pixels.begin(), PictureSlot[8].Pixels.end(), 0xFFFF), 4 * 4);
}

TEST(DrawCircleOutline, OutlineOnlyAroundTheCentre) {
  ClearBackBuffer();
  DrawCircleOutline(255, 255, 255, 160, 120, 20);
  // This point and the next lie exactly 20 pixels from the centre; the untouched centre shows that
  // the circle is not filled.
  EXPECT_NE(Px(180, 120), kScreen);
  EXPECT_NE(Px(160, 100), kScreen);
  EXPECT_EQ(Px(160, 120), kScreen);
  EXPECT_EQ(Px(181, 120), kScreen);
}

}  // namespace
