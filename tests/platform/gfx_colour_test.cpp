#include <gtest/gtest.h>

#include "platform/gfx/surface.h"

namespace {

TEST(GfxColour, ComponentsScaleToEachFieldAndRound) {
  struct Case {
    uint8_t r, g, b;
    uint16_t rgb565, rgb555;
  };
  const Case cases[] = {
      {0, 128, 0, 0x0400, 0x0200},  // the colour key
      {255, 255, 255, 0xFFFF, 0x7FFF},
      {255, 0, 0, 0xF800, 0x7C00},  // red sits in the low byte of the packed colour
      {0, 0, 255, 0x001F, 0x001F},
      {128, 128, 128, 0x8410, 0x4210},
      {224, 224, 224, 0xDEFB, 0x6F7B},
      {96, 96, 96, 0x630C, 0x318C},
      {4, 2, 4, 0x0000, 0x0000},  // just below half a step
      {5, 3, 5, 0x0821, 0x0401},  // just above (3 is below half a 5-bit step)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gfx::ConvertRgb(gfx::Rgb(c.r, c.g, c.b)), c.rgb565) << int(c.r) << "," << int(c.g);
    EXPECT_EQ(gfx::ConvertRgb(gfx::Rgb(c.r, c.g, c.b), gfx::kRgb555), c.rgb555)
        << int(c.r) << "," << int(c.g);
  }
}

TEST(GfxColour, EveryPixelSurvivesTheTripThroughEightBitComponents) {
  for (uint32_t p = 0; p < 0x10000; ++p) {
    uint8_t r, g, b;
    gfx::PixelToRgb(uint16_t(p), r, g, b);
    ASSERT_EQ(gfx::ConvertRgb(gfx::Rgb(r, g, b)), p);
  }
  uint8_t r, g, b;
  gfx::PixelToRgb(0xFFFF, r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
}

}  // namespace
