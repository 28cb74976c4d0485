// The screen wipes: every pattern covers the whole screen, and a wipe stops on Esc.
#include "shell/wipes.h"

#include <gtest/gtest.h>

#include <set>

#include "common/random.h"
#include "shell/drawing.h"
#include "shell/headless_game.h"

namespace {

// Which logical pixels a frame's boxes paint.
std::vector<bool> Painted(uint8_t pattern, int16_t g, bool revealing) {
  // Boxes may hang over the edges and are clipped to the screen: {-4, -4, 8, 8} paints only 4 by 4
  // pixels. Where boxes overlap, a pixel still counts once.
  std::vector<bool> painted(320 * 240, false);
  for (const WipeBox& b : WipeBoxes(pattern, g, revealing)) {
    for (int y = std::max<int>(b.Y, 0); y < std::min(b.Y + b.H, 240); ++y)
      for (int x = std::max<int>(b.X, 0); x < std::min(b.X + b.W, 320); ++x)
        painted[size_t(y * 320 + x)] = true;
  }
  return painted;
}

size_t CountPainted(const std::vector<bool>& p) {
  return size_t(std::count(p.begin(), p.end(), true));
}

TEST(WipeBoxes, FullBandCoversTheScreenAndZeroNothing) {
  for (uint8_t pattern = 0; pattern < 3; ++pattern) {
    for (bool revealing : {false, true}) {
      SCOPED_TRACE(testing::Message() << "pattern " << int(pattern) << " revealing " << revealing);
      EXPECT_EQ(CountPainted(Painted(pattern, 20, revealing)), 320u * 240u);
      EXPECT_EQ(CountPainted(Painted(pattern, 0, revealing)), 0u);
      // Every step in between leaves part of the picture showing.
      for (int16_t g = 4; g <= 16; g += 4) {
        const size_t n = CountPainted(Painted(pattern, g, revealing));
        EXPECT_GT(n, 0u);
        EXPECT_LT(n, 320u * 240u);
      }
    }
  }
}

// The grid step is 20 pixels. Revealing centres a box of 8 in its cell, at (20 - 8) / 2 = 6;
// covering centres it on the grid point, at -8 / 2 = -4. Points on both edges count, which gives
// 320 / 20 + 1 = 17 across and 240 / 20 + 1 = 13 down.
TEST(WipeBoxes, SquaresShrinkToCentresAndGrowAroundGridPoints) {
  EXPECT_EQ(WipeBoxes(2, 8, true)[0], (WipeBox{6, 6, 8, 8}));
  EXPECT_EQ(WipeBoxes(2, 8, false)[0], (WipeBox{-4, -4, 8, 8}));
  EXPECT_EQ(WipeBoxes(2, 8, false).size(), 17u * 13u);
  EXPECT_EQ(WipeBoxes(0, 8, false).size(), 13u);
  EXPECT_EQ(WipeBoxes(1, 8, false).size(), 17u);
}

// Covering runs 0, 4, ... 20 and revealing 20, 16, ... 0, so both reach their end value in the
// sixth frame.
TEST(WipeBoxes, BandSizesByFrame) {
  for (int frame = 0; frame < 6; ++frame) {
    EXPECT_EQ(WipeBandSize(frame, false), 4 * frame);
    EXPECT_EQ(WipeBandSize(frame, true), 20 - 4 * frame);
  }
}

class Wipes : public test_support::HeadlessScreen {
 protected:
  // Whether every pixel of the last presented frame has that colour.
  bool LastFrameIs(uint16_t pixel) {
    const gfx::Surface& f = machine->LastFrame();
    return std::all_of(f.Pixels.begin(), f.Pixels.end(), [&](uint16_t p) { return p == pixel; });
  }
};

TEST_F(Wipes, EveryPatternCoversToBlackAndRevealsTheWholePicture) {
  const uint16_t white = gfx::ConvertRgb(gfx::Rgb(255, 255, 255));
  std::set<int> covered, revealed;
  // The pattern is drawn at random, so seeds are tried until all three have appeared in both
  // directions. The limit keeps the loop finite, and the set checks at the end fail if a pattern
  // is still missing.
  for (uint32_t seed = 1; seed < 200 && (covered.size() < 3 || revealed.size() < 3); ++seed) {
    Randomize(seed);
    FillRectOnSlot(1, 255, 255, 255, 0, 0, 320, 240);
    const int32_t before = machine->PresentedFrames();
    WipeOutFromSnapshot();
    EXPECT_EQ(machine->PresentedFrames() - before, 6);
    EXPECT_TRUE(LastFrameIs(0)) << "pattern " << int(WipePattern);
    covered.insert(WipePattern);

    // Filled again so that the white expected after the reveal does not depend on what the wipe
    // out left in slot 1.
    FillRectOnSlot(1, 255, 255, 255, 0, 0, 320, 240);
    WipeInFromSnapshot();
    EXPECT_TRUE(LastFrameIs(white)) << "pattern " << int(WipePattern);
    revealed.insert(WipePattern);
  }
  EXPECT_EQ(covered, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(revealed, (std::set<int>{0, 1, 2}));
}

TEST_F(Wipes, EscStopsAtTheNextFrame) {
  FillRectOnSlot(1, 255, 255, 255, 0, 0, 320, 240);
  // The key is down before the wipe begins, so the one frame presented is the earliest point at
  // which the wipe can stop.
  machine->SetKey(0x01, true);
  WipeOutFromSnapshot();
  EXPECT_EQ(machine->PresentedFrames(), 1);
  EXPECT_EQ(QuitToTitle, -1);
  // The snapshot must still be white: the band of frame 0 has size 0 and paints nothing.
  EXPECT_EQ(PictureSlot[1].Pixels[0], gfx::ConvertRgb(gfx::Rgb(255, 255, 255)));
}

}  // namespace
