/*
 * Checks the picture loaders and the PNG writer through real files in a temporary folder. BMP
 * bytes are built in memory, written out and loaded, then compared as RGB565 pixels; PNG frames go
 * out through SavePng and come back through LoadPng. Loading a missing or damaged file must throw
 * DataError, while a failed save returns false.
 */
#include <gtest/gtest.h>

#include "common/data_error.h"
#include "platform/gfx/surface.h"
#include "support/bmp_writer.h"

namespace {

using test_support::RgbTriple;

TEST(GfxBmp, TwentyFourBitPictureBecomesRgb565TopRowFirst) {
  // Three pixels a row, so each stored row carries padding.
  const RgbTriple colours[2][3] = {{{0, 128, 0}, {255, 255, 255}, {255, 0, 0}},
                                   {{0, 0, 255}, {123, 45, 67}, {0, 0, 0}}};
  // 0x7968 comes from {123, 45, 67}: the fields round to 15, 11 and 8, and 0x7800 + 0x0160 +
  // 0x0008 = 0x7968.
  const uint16_t expected[2][3] = {{0x0400, 0xFFFF, 0xF800}, {0x001F, 0x7968, 0x0000}};
  test_support::TempFolder folder;
  const auto path = folder.Path() / "small.bmp";
  test_support::WriteBytes(
      path, test_support::Bmp24(3, 2, [&](int32_t x, int32_t y) { return colours[y][x]; }));
  const gfx::Surface s = gfx::LoadBmp(path);
  ASSERT_EQ(s.Width, 3);
  ASSERT_EQ(s.Height, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(s.Row(y)[x], expected[y][x]) << x << "," << y;
}

TEST(GfxBmp, MissingOrBrokenFilesThrowNamingTheFile) {
  test_support::TempFolder folder;
  auto good = test_support::Bmp24(4, 4, [](int32_t, int32_t) { return RgbTriple{1, 2, 3}; });
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool write;
  };
  const Case cases[] = {
      {"missing.bmp", {}, false},
      {"empty.bmp", {}, true},
      {"short.bmp", std::vector<uint8_t>(good.begin(), good.begin() + 40), true},
      {"cut.bmp", std::vector<uint8_t>(good.begin(), good.end() - 20), true},
      {"text.bmp", {'h', 'e', 'l', 'l', 'o'}, true},
  };
  for (const Case& c : cases) {
    const auto path = folder.Path() / c.name;
    if (c.write) test_support::WriteBytes(path, c.bytes);
    try {
      gfx::LoadBmp(path);
      // Reached when LoadBmp returns normally; without it an accepted broken file would pass
      // unnoticed.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
}

TEST(GfxPng, WrittenFramesReadBackPixelForPixel) {
  gfx::Surface s(37, 5);
  // The product wraps at 16 bits, so 38 * 1771 = 67298 is stored as 1762. An odd factor keeps all
  // 185 values different, which exposes a swapped or shifted pixel.
  for (size_t i = 0; i < s.Pixels.size(); ++i) s.Pixels[i] = uint16_t(i * 1771);
  test_support::TempFolder folder;
  const auto path = folder.Path() / "frame.png";
  ASSERT_TRUE(gfx::SavePng(s, path));
  const gfx::Surface back = gfx::LoadPng(path);
  EXPECT_EQ(back.Width, 37);
  EXPECT_EQ(back.Height, 5);
  EXPECT_EQ(back.Pixels, s.Pixels);
  EXPECT_FALSE(gfx::SavePng(s, folder.Path() / "no" / "such" / "folder.png"));
  EXPECT_THROW(gfx::LoadPng(folder.Path() / "none.png"), DataError);
}

}  // namespace
