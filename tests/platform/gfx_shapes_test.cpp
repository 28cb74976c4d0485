/*
 * Checks boxes, lines and circles by drawing them in one ink colour on small blank surfaces. Inked
 * turns a surface into the set of its inked coordinates, so shapes are compared whole, whatever
 * order their pixels were drawn in. Extreme coordinates are included to show that clipping changes
 * which pixels appear but not where they lie.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/gfx/surface.h"

namespace {

constexpr uint16_t kInk = 0xFFFF;

using Pixels = std::set<std::pair<int32_t, int32_t>>;

Pixels Inked(const gfx::Surface& s) {
  Pixels out;
  for (int32_t y = 0; y < s.Height; ++y)
    for (int32_t x = 0; x < s.Width; ++x)
      if (s.Row(y)[x] == kInk) out.insert({x, y});
  return out;
}

TEST(GfxBoxes, RightAndBottomEdgesAreExclusiveAndClipped) {
  struct Case {
    int32_t x1, y1, x2, y2;
    int32_t left, top, right, bottom;  // expected inked area, exclusive
  };
  // In the last case the width, INT32_MAX - INT32_MIN, does not fit in int32_t, so the edges have
  // to be clipped before they are subtracted.
  const Case cases[] = {
      {2, 3, 5, 4, 2, 3, 5, 4},
      {-4, -4, 2, 1, 0, 0, 2, 1},
      {8, 6, 100, 100, 8, 6, 10, 8},
      {5, 5, 5, 7, 0, 0, 0, 0},  // empty
      {6, 5, 3, 7, 0, 0, 0, 0},  // reversed
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 10, 8},
  };
  for (const Case& c : cases) {
    gfx::Surface s(10, 8);
    gfx::FillBox(s, c.x1, c.y1, c.x2, c.y2, kInk);
    Pixels expected;
    // For the empty and reversed boxes all four bounds are 0, so the loops add nothing and the
    // expected set is empty.
    for (int32_t y = c.top; y < c.bottom; ++y)
      for (int32_t x = c.left; x < c.right; ++x) expected.insert({x, y});
    EXPECT_EQ(Inked(s), expected) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST(GfxBoxes, OutlinedBoxRimsItsOwnBorderPixels) {
  gfx::Surface s(8, 8);
  gfx::OutlineBox(s, 1, 1, 5, 6, kInk, 0x1111, true);
  // The exclusive corner (5, 6) puts the border on columns 1 and 4 and rows 1 and 5. The inside,
  // columns 2 to 3 and rows 2 to 4, takes the second colour.
  EXPECT_EQ(s.Row(1)[1], kInk);
  EXPECT_EQ(s.Row(5)[4], kInk);
  EXPECT_EQ(s.Row(2)[2], 0x1111);
  EXPECT_EQ(s.Row(4)[3], 0x1111);
  EXPECT_EQ(s.Row(6)[5], 0);
  EXPECT_EQ(s.Row(5)[5], 0);
}

TEST(GfxLines, BothEndPointsAreDrawnWhicheverWayTheLineRuns) {
  struct Case {
    int32_t x1, y1, x2, y2;
    size_t count;
  };
  // The count is the longer of the two distances plus one: (0, 7) to (9, 2) spans 9 and 5, which
  // gives 10 pixels.
  const Case cases[] = {{1, 1, 8, 1, 8},  {2, 0, 2, 7, 8}, {0, 0, 7, 7, 8},
                        {0, 7, 9, 2, 10}, {3, 3, 3, 3, 1}, {1, 6, 3, 0, 7}};
  for (const Case& c : cases) {
    gfx::Surface forward(10, 8), backward(10, 8);
    gfx::DrawLine(forward, c.x1, c.y1, c.x2, c.y2, kInk);
    gfx::DrawLine(backward, c.x2, c.y2, c.x1, c.y1, kInk);
    const Pixels inked = Inked(forward);
    EXPECT_EQ(inked.size(), c.count) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_TRUE(inked.count({c.x1, c.y1}));
    EXPECT_TRUE(inked.count({c.x2, c.y2}));
    // Rounding must not depend on which end the line starts from.
    EXPECT_EQ(Inked(backward), inked);
  }
}

TEST(GfxLines, FarAwayEndPointsAreClippedWithoutMovingThePixels) {
  gfx::Surface s(10, 8);
  gfx::DrawLine(s, INT32_MIN, 3, INT32_MAX, 3, kInk);
  Pixels row;
  for (int32_t x = 0; x < 10; ++x) row.insert({x, 3});
  EXPECT_EQ(Inked(s), row);

  // The visible part of a long diagonal is the same as that of a short one on its path.
  gfx::Surface longLine(10, 8), shortLine(10, 8);
  // Both lines follow y = 2x, so each odd row falls halfway between two columns. Clipping must
  // keep the rounding of the unclipped line there, or the two sets differ.
  gfx::DrawLine(longLine, -1000, -2000, 1000, 2000, kInk);
  gfx::DrawLine(shortLine, -2, -4, 4, 8, kInk);
  EXPECT_EQ(Inked(longLine), Inked(shortLine));
  // Two empty sets would also be equal, so the line has to be seen at all.
  EXPECT_FALSE(Inked(longLine).empty());
}

TEST(GfxLines, WideLinesAreExactlyTheirWidthAcross) {
  gfx::Surface flat(40, 40), upright(40, 40);
  // The width is state of the surface, read by DrawLine, and has to be set before drawing.
  flat.LineWidth = upright.LineWidth = 8;
  gfx::DrawLine(flat, 10, 20, 30, 20, kInk);
  gfx::DrawLine(upright, 20, 10, 20, 30, kInk);
  int32_t rows = 0, cols = 0;
  // Column 20 is midway between the end points, clear of the round ends, so this counts the
  // thickness of the body.
  for (int32_t y = 0; y < 40; ++y) rows += flat.Row(y)[20] == kInk;
  for (int32_t x = 0; x < 40; ++x) cols += upright.Row(20)[x] == kInk;
  EXPECT_EQ(rows, 8);
  EXPECT_EQ(cols, 8);
  // Round ends reach past the end points by about half the width, and no further.
  EXPECT_EQ(flat.Row(20)[7], kInk);
  // Half of 8 puts the ends near columns 6 and 34, which are left unchecked; the columns on either
  // side of them must be exact.
  EXPECT_EQ(flat.Row(20)[5], 0);
  EXPECT_EQ(flat.Row(20)[33], kInk);
  EXPECT_EQ(flat.Row(20)[35], 0);
  // A wide line of one point is a dot of that diameter.
  gfx::Surface dot(20, 20);
  dot.LineWidth = 8;
  gfx::DrawLine(dot, 10, 10, 10, 10, kInk);
  int32_t across = 0;
  for (int32_t x = 0; x < 20; ++x) across += dot.Row(10)[x] == kInk;
  EXPECT_EQ(across, 8);
}

TEST(GfxCircles, OutlineAtTheRadiusWithAnEmptyInside) {
  gfx::Surface s(40, 40);
  gfx::DrawCircle(s, 20, 20, 10, kInk);
  const Pixels inked = Inked(s);
  for (auto p : {std::pair{30, 20}, {10, 20}, {20, 30}, {20, 10}}) EXPECT_TRUE(inked.count(p));
  for (auto [x, y] : inked) {
    // Squared distances avoid a root: between 81 and 121 means less than one pixel from the radius
    // of 10.
    const int32_t d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
    EXPECT_GT(d2, 9 * 9);
    EXPECT_LT(d2, 11 * 11);
    EXPECT_TRUE(inked.count({40 - x, y}) && inked.count({x, 40 - y}));  // symmetric
  }
  gfx::Surface clipped(8, 8);
  // The rightmost point is at -3 + 5 = 2, inside the surface although the centre is not.
  gfx::DrawCircle(clipped, -3, 4, 5, kInk);  // partly off the surface
  EXPECT_TRUE(Inked(clipped).count({2, 4}));
  gfx::Surface none(8, 8);
  gfx::DrawCircle(none, 4, 4, -1, kInk);
  EXPECT_TRUE(Inked(none).empty());
}

}  // namespace
