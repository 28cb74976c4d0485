#include <gtest/gtest.h>

#include "platform/sdl/sdl_scan_codes.h"

namespace {

// SDL numbers its scan codes by USB usage; the game reads classic PC scan codes.
TEST(SdlScanCodes, MapToPcScanCodes) {
  struct Case {
    int sdl;
    int pc;
  };
  const Case cases[] = {
      {41, 0x01},   // Escape
      {40, 0x1C},   // Return
      {225, 0x2A},  // left Shift
      {229, 0x36},  // right Shift
      {44, 0x39},   // Space
      {82, 0xC8},   // Up
      {80, 0xCB},   // Left
      {79, 0xCD},   // Right
      {81, 0xD0},   // Down
      {4, 0x1E},    // A
      {29, 0x2C},   // Z
      {20, 0x10},   // Q
      {30, 0x02},   // 1
      {39, 0x0B},   // 0
      {58, 0x3B},   // F1
      {88, 0x9C},   // keypad Enter
      {0, 0},       // unknown
      {-1, 0},     {100000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(int(sdl::PcScanCode(c.sdl)), c.pc) << c.sdl;
}

}  // namespace
