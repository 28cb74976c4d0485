/*
 * Checks the game's text drawing by its pixels: text goes onto a surface filled with one known
 * colour, and the tests look at which pixels turned into the ink colour. Expected columns come
 * from the same 12 pixels a character that TextWidth must report, so measuring and drawing have to
 * agree. The last test needs a process in which no font has been opened yet, so its body runs in a
 * child process and is judged by exit code and error output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/data_error.h"
#include "platform/gfx/surface.h"
#include "support/bmp_writer.h"

namespace {

// Neither zero nor the ink, so a pixel that was cleared or blended shows up as a third value.
constexpr uint16_t kPaper = 0x1234;
constexpr uint16_t kInk = 0xFFFF;

gfx::Surface Paper(int32_t w, int32_t h) {
  gfx::Surface s(w, h);
  std::fill(s.Pixels.begin(), s.Pixels.end(), kPaper);
  return s;
}

int32_t InkCount(const gfx::Surface& s) {
  return int32_t(std::count(s.Pixels.begin(), s.Pixels.end(), kInk));
}

TEST(GfxText, EmptyTextDrawsNothing) {
  gfx::Surface s = Paper(32, 16);
  gfx::DrawText(s, 2, 2, "", kInk);
  EXPECT_EQ(InkCount(s), 0);
  EXPECT_EQ(gfx::TextWidth(""), 0);
}

TEST(GfxText, OnlyGlyphPixelsAreDrawnInsideTheTextBox) {
  gfx::Surface s = Paper(64, 40);
  gfx::DrawText(s, 10, 20, "あ", kInk);
  int32_t inked = 0;
  for (int32_t y = 0; y < s.Height; ++y) {
    for (int32_t x = 0; x < s.Width; ++x) {
      const uint16_t p = s.Row(y)[x];
      ASSERT_TRUE(p == kPaper || p == kInk) << "anti-aliased or background pixel at " << x;
      if (p != kInk) continue;
      ++inked;
      EXPECT_GE(x, 10);
      EXPECT_LT(x, 22);
      EXPECT_GE(y, 20);
      EXPECT_LT(y, 20 + 13);
    }
  }
  // More than 20 and fewer than 72 of the box's pixels: neither a blank nor a solid block passes
  // for a glyph.
  EXPECT_GT(inked, 20);
  EXPECT_LT(inked, 12 * 12 / 2);
}

TEST(GfxText, FullWidthCharactersAreTwelvePixelsAndLinesFitTheSixteenPixelPitch) {
  EXPECT_EQ(gfx::TextWidth("あ"), 12);
  EXPECT_EQ(gfx::TextWidth("ダンジョン"), 60);
  const std::string line = "はるか昔、この地には大いなる迷宮があったという。";
  EXPECT_EQ(gfx::TextWidth(line), 12 * 24);
  gfx::Surface s = Paper(320, 40);
  gfx::DrawText(s, 0, 0, line, kInk);
  for (int32_t y = 16; y < s.Height; ++y)
    for (int32_t x = 0; x < s.Width; ++x) ASSERT_EQ(s.Row(y)[x], kPaper);
}

TEST(GfxText, TextReachingOffTheSurfaceIsClipped) {
  gfx::Surface whole = Paper(40, 20);
  gfx::DrawText(whole, 4, 4, "字", kInk);
  const int32_t all = InkCount(whole);
  struct Case {
    int32_t x, y;
  };
  // The first four cut the glyph at one edge each: x = 34 leaves 6 of its 12 columns on the
  // 40-pixel surface. At INT32_MAX adding a single pixel already overflows int32_t, so the last
  // ones try the clipping arithmetic itself.
  for (Case c : {Case{-6, 4}, Case{34, 4}, Case{4, -7}, Case{4, 14}, Case{-100000, 0},
                 Case{INT32_MAX, INT32_MAX}, Case{INT32_MIN, INT32_MIN}}) {
    gfx::Surface s = Paper(40, 20);
    gfx::DrawText(s, c.x, c.y, "字", kInk);
    EXPECT_LT(InkCount(s), all) << c.x << "," << c.y;
  }
}

TEST(GfxText, RedrawingTheSameTextGivesTheSamePixels) {
  gfx::Surface first = Paper(100, 16), second = Paper(100, 16);
  gfx::DrawText(first, 1, 1, "ゴールド 120", kInk);
  gfx::DrawText(first, 1, 1, "ゴールド 120", kInk);  // from the cache
  gfx::DrawText(second, 1, 1, "ゴールド 120", kInk);
  EXPECT_EQ(first.Pixels, second.Pixels);
  // Two blank surfaces would also compare equal.
  EXPECT_GT(InkCount(first), 0);
}

// The narrower renderings: each size keeps its own glyphs (the cache tells them apart), and
// sizes outside 10-12 are held to them.
TEST(GfxText, SmallerSizesAreNarrowerRenderingsOfTheSameFont) {
  const std::string line = "ダンジョン内にうごめく魔物";
  EXPECT_EQ(gfx::TextWidth(line, 12), 12 * 13);
  EXPECT_EQ(gfx::TextWidth(line, 11), 11 * 13);
  EXPECT_EQ(gfx::TextWidth(line, 10), 10 * 13);
  EXPECT_EQ(gfx::TextWidth(line, 4), gfx::TextWidth(line, 10));
  EXPECT_EQ(gfx::TextWidth(line, 40), gfx::TextWidth(line, 12));
  // 200 columns hold even the 156 of size 12, so a difference comes from the glyphs and not from
  // clipping.
  gfx::Surface full = Paper(200, 16), narrow = Paper(200, 16);
  gfx::DrawText(full, 0, 0, line, kInk);
  gfx::DrawText(narrow, 0, 0, line, kInk, 11);
  EXPECT_NE(full.Pixels, narrow.Pixels);
  for (int32_t y = 0; y < narrow.Height; ++y)
    for (int32_t x = 11 * 13; x < narrow.Width; ++x) ASSERT_EQ(narrow.Row(y)[x], kPaper);
}

// The font is opened once a process, so this runs in a fresh one.
TEST(GfxTextDeathTest, NoJapaneseFontIsAClearDataError) {
  // This style starts the test binary again for the child instead of only forking, so a font
  // opened by an earlier test is not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        test_support::TempFolder folder;
        const auto config = folder.Path() / "fonts.conf";
        test_support::WriteBytes(config,
                                 {'<', 'f', 'o', 'n', 't', 'c', 'o', 'n', 'f', 'i', 'g', '/', '>'});
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        try {
          gfx::LoadGameFont();
        } catch (const DataError& e) {
          std::fprintf(stderr, "%s\n", e.what());
          std::exit(3);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "Japanese");
}

}  // namespace
