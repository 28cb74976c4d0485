#include <gtest/gtest.h>

#include "shell/display.h"
#include "shell/drawing.h"

namespace {

constexpr uint16_t kScreen = 0x7777;

class DrawPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fill(BackBuffer.Pixels.begin(), BackBuffer.Pixels.end(), kScreen);
    // 64 x 16, every pixel naming its column and row.
    CreatePictureSurface(3, 64, 16);
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 64; ++x) PictureSlot[3].Row(y)[x] = Source(x, y);
  }
  static uint16_t Source(int32_t x, int32_t y) { return uint16_t(0x1000 + y * 64 + x); }
};

TEST_F(DrawPictureTest, ClipsToTheLogicalScreenByMovingTheSource) {
  struct Case {
    float x, y, sx, sy, w, h;
    // Expected: destination columns/rows [dx0, dx1) x [dy0, dy1) show source from (sx0, sy0).
    int32_t dx0, dx1, dy0, dy1, sx0, sy0;
  };
  const Case cases[] = {
      {-10, 0, 0, 0, 64, 16, 0, 54, 0, 16, 10, 0},       // left overhang
      {300, 0, 0, 0, 64, 16, 300, 320, 0, 16, 0, 0},     // right: the first 20 columns
      {0, -5, 0, 0, 64, 16, 0, 64, 0, 11, 0, 5},         // top overhang
      {0, 230, 0, 0, 64, 16, 0, 64, 230, 240, 0, 0},     // bottom: the first 10 rows
      {-10, -5, 4, 2, 30, 10, 0, 20, 0, 5, 14, 7},       // a corner of a sub-rectangle
      {2.5f, 3.5f, 0, 0, 8, 8, 2, 10, 4, 12, 0, 0},      // destination halves to even
      {10, 10, 1.5f, 0.5f, 8, 8, 10, 18, 10, 18, 2, 0},  // source halves to even
  };
  for (const Case& c : cases) {
    SetUp();
    DrawPicture(3, c.x, c.y, c.sx, c.sy, c.w, c.h);
    for (int32_t y = 0; y < 240; ++y) {
      for (int32_t x = 0; x < 320; ++x) {
        const bool covered = x >= c.dx0 && x < c.dx1 && y >= c.dy0 && y < c.dy1;
        const uint16_t want = covered ? Source(c.sx0 + x - c.dx0, c.sy0 + y - c.dy0) : kScreen;
        ASSERT_EQ(BackBuffer.Row(y)[x], want)
            << "case x " << c.x << " y " << c.y << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(DrawPictureTest, RectanglesOutsideTheSlotOrOffTheScreenDrawNothing) {
  struct Case {
    float x, y, sx, sy, w, h;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 64, 16},   // past the right edge of the slot
      {0, 0, 0, 1, 64, 16},    // past the bottom edge
      {0, 0, -1, 0, 8, 8},     // before the left edge
      {0, 0, 0, 0, 0, 16},     // empty
      {0, 0, 8, 0, -4, 16},    // reversed
      {330, 0, 0, 0, 64, 16},  // wholly right of the screen: the clipped rectangle reverses
      {0, 250, 0, 0, 64, 16},  // wholly below
  };
  for (const Case& c : cases) {
    SetUp();
    DrawPicture(3, c.x, c.y, c.sx, c.sy, c.w, c.h);
    ASSERT_EQ(std::count(BackBuffer.Pixels.begin(), BackBuffer.Pixels.end(), kScreen), 640 * 480)
        << "sx " << c.sx << " x " << c.x;
  }
  DrawPicture(4, 0, 0, 0, 0, 1, 1);  // a slot never created
  DrawPicture(11, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(std::count(BackBuffer.Pixels.begin(), BackBuffer.Pixels.end(), kScreen), 640 * 480);
}

TEST_F(DrawPictureTest, TransparentPixelsLeaveTheScreenShowing) {
  PictureSlot[3].Row(0)[1] = TransparentColour;
  DrawPicture(3, 0, 0, 0, 0, 4, 1);
  EXPECT_EQ(BackBuffer.Row(0)[0], Source(0, 0));
  EXPECT_EQ(BackBuffer.Row(0)[1], kScreen);
  EXPECT_EQ(BackBuffer.Row(0)[2], Source(2, 0));
}

TEST(PictureSlots, CreatingReplacesTheSlotWithABlackKeyedSurface) {
  CreatePictureSurface(5, 10, 4);
  PictureSlot[5].Row(0)[0] = 0xFFFF;
  CreatePictureSurface(5, 400, 3);
  EXPECT_EQ(PictureSlot[5].Width, 400);
  EXPECT_EQ(PictureSlot[5].Height, 3);
  EXPECT_EQ(std::count(PictureSlot[5].Pixels.begin(), PictureSlot[5].Pixels.end(), 0), 1200);
  EXPECT_EQ(PictureSlot[5].ColourKey, TransparentColour);
  EXPECT_TRUE(PictureSlotUsed[5]);
  CreatePictureSurface(5, -1, 3);  // a size no surface can have leaves the slot empty
  EXPECT_TRUE(PictureSlot[5].Pixels.empty());
  EXPECT_FALSE(PictureSlotUsed[5]);
}

}  // namespace
