/*
 * Checks Blit and StretchBlit2x pixel by pixel against a small model of the copy. The tests number
 * the source pixels, fill the destination with 0x7777, copy, and then work back from a destination
 * position to the source pixel it should hold. The largest numbered value used is 0x11C7, so a
 * pixel still at 0x7777 was not written.
 */
#include <gtest/gtest.h>

#include "platform/gfx/surface.h"

namespace {

// A source whose every pixel tells where it came from.
gfx::Surface Numbered(int32_t w, int32_t h) {
  // The 64 per row keeps values unique up to 64 columns: (3, 2) holds 0x1000 + 128 + 3 = 0x1083.
  gfx::Surface s(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) s.Row(y)[x] = uint16_t(0x1000 + y * 64 + x);
  return s;
}

gfx::Surface Filled(int32_t w, int32_t h, uint16_t colour) {
  gfx::Surface s(w, h);
  std::fill(s.Pixels.begin(), s.Pixels.end(), colour);
  return s;
}

TEST(GfxBlit, SourceRectangleNotWhollyInsideDrawsNothing) {
  const gfx::Surface src = Numbered(8, 4);
  const gfx::Rect cases[] = {
      {-1, 0, 4, 4}, {0, -1, 4, 4}, {0, 0, 9, 4}, {0, 0, 8, 5},  // reaching outside
      {3, 0, 3, 4},  {0, 2, 8, 2},                               // empty
      {5, 0, 2, 4},  {0, 3, 8, 1},                               // reversed
  };
  for (const gfx::Rect& r : cases) {
    gfx::Surface dst = Filled(16, 16, 0x7777);
    for (bool key : {false, true}) {
      EXPECT_FALSE(gfx::Blit(dst, 2, 2, src, r, key)) << r.Left << "," << r.Top;
      EXPECT_FALSE(gfx::StretchBlit2x(dst, 2, 2, src, r));
    }
    // Compared after both key settings and both calls, so a stray write by either one shows.
    EXPECT_EQ(dst.Pixels, Filled(16, 16, 0x7777).Pixels);
  }
}

TEST(GfxBlit, DestinationIsClippedWithoutShiftingTheSource) {
  const gfx::Surface src = Numbered(8, 4);
  struct Case {
    int32_t dx, dy;
  };
  for (Case c : {Case{-3, -2}, Case{5, 1}, Case{-20, 0}, Case{4, 3}}) {
    gfx::Surface dst = Filled(6, 4, 0x7777);
    EXPECT_TRUE(gfx::Blit(dst, c.dx, c.dy, src, {1, 0, 8, 4}, false));
    for (int32_t y = 0; y < dst.Height; ++y) {
      for (int32_t x = 0; x < dst.Width; ++x) {
        // The 1 is the left edge of the source rectangle. With dx -3, column 0 must show source
        // column 4: the cut columns are dropped, not moved along. With dx -20 nothing is covered,
        // yet Blit still returns true.
        const int32_t sx = x - c.dx + 1, sy = y - c.dy;
        const bool covered = sx >= 1 && sx < 8 && sy >= 0 && sy < 4;
        EXPECT_EQ(dst.Row(y)[x], covered ? src.Row(sy)[sx] : 0x7777)
            << "dx " << c.dx << " at " << x << "," << y;
      }
    }
  }
}

TEST(GfxBlit, KeyedCopySkipsOnlyTheKeyColour) {
  gfx::Surface src = Numbered(4, 1);
  src.Row(0)[1] = 0x0400;
  // One bit away from the key 0x0400, so it must be copied.
  src.Row(0)[2] = 0x0401;
  gfx::Surface keyed = Filled(4, 1, 0x7777), plain = Filled(4, 1, 0x7777);
  gfx::Blit(keyed, 0, 0, src, {0, 0, 4, 1}, true);
  gfx::Blit(plain, 0, 0, src, {0, 0, 4, 1}, false);
  EXPECT_EQ(keyed.Pixels, (std::vector<uint16_t>{0x1000, 0x7777, 0x0401, 0x1003}));
  EXPECT_EQ(plain.Pixels, src.Pixels);
}

TEST(GfxBlit, OverlappingCopyWithinOneSurfaceReadsTheOldPicture) {
  gfx::Surface s = Numbered(8, 8);
  const gfx::Surface before = s;
  // Copied in place from the top, (2, 2) would read (1, 1) after it had already received the value
  // of (0, 0).
  gfx::Blit(s, 1, 1, s, {0, 0, 7, 7}, false);
  for (int32_t y = 1; y < 8; ++y)
    for (int32_t x = 1; x < 8; ++x) EXPECT_EQ(s.Row(y)[x], before.Row(y - 1)[x - 1]);
}

TEST(GfxStretch, EachPixelBecomesATwoByTwoBlockClippedAtAnyOffset) {
  const gfx::Surface src = Numbered(3, 2);
  for (int32_t dx : {0, -1, 3}) {
    gfx::Surface dst = Filled(7, 5, 0x7777);
    EXPECT_TRUE(gfx::StretchBlit2x(dst, dx, 0, src, {0, 0, 3, 2}));
    for (int32_t y = 0; y < dst.Height; ++y) {
      for (int32_t x = 0; x < dst.Width; ++x) {
        // With dx -1, column 0 gives ox 1 and 1 / 2 = 0, the right half of the first block.
        const int32_t ox = x - dx;
        const bool covered = ox >= 0 && ox < 6 && y < 4;
        EXPECT_EQ(dst.Row(y)[x], covered ? src.Row(y / 2)[ox / 2] : 0x7777)
            << "dx " << dx << " at " << x << "," << y;
      }
    }
  }
}

TEST(GfxStretch, OddFirstRowOfTheDestinationStartsMidBlock) {
  const gfx::Surface src = Numbered(2, 3);
  gfx::Surface dst = Filled(4, 6, 0x7777);
  gfx::StretchBlit2x(dst, 0, -1, src, {0, 0, 2, 3});
  // Rows 1 and 2 both give source row 1. The six doubled rows, moved up by one, end at row 4.
  for (int32_t y = 0; y < 5; ++y) EXPECT_EQ(dst.Row(y)[0], src.Row((y + 1) / 2)[0]) << y;
  EXPECT_EQ(dst.Row(5)[0], 0x7777);
}

}  // namespace
