#pragma once
// 16-bit surfaces and the 2D drawing primitives the game's drawing services stand on.
// The display format is RGB565; PixelFormat keeps the masks so that colour conversion
// is computed from them as the game expects (5-5-5 works as well).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

struct PixelFormat {
  uint32_t RedMask = 0xF800;
  uint32_t GreenMask = 0x07E0;
  uint32_t BlueMask = 0x001F;
};
inline constexpr PixelFormat kRgb565{};
inline constexpr PixelFormat kRgb555{0x7C00, 0x03E0, 0x001F};

struct Rect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom exclusive
};

struct Surface {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint16_t> Pixels;  // row-major, Width * Height
  uint16_t ColourKey = 0x0400;   // source colour key used by keyed blits
  int32_t LineWidth = 1;         // current line width for DrawLine

  Surface() = default;
  Surface(int32_t w, int32_t h) : Width(w), Height(h), Pixels(size_t(w) * size_t(h), 0) {}
  uint16_t* Row(int32_t y) { return Pixels.data() + size_t(y) * size_t(Width); }
  const uint16_t* Row(int32_t y) const { return Pixels.data() + size_t(y) * size_t(Width); }
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
};

// Colour as the game packs it: red in the low byte, then green, then blue.
inline constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}
// Each component scaled to its mask's range, rounding half to even, and shifted into place.
uint16_t ConvertRgb(uint32_t rgb, const PixelFormat& format = kRgb565);
// The 8-bit components of an RGB565 pixel (for PNG output and tests).
void PixelToRgb(uint16_t pixel, uint8_t& r, uint8_t& g, uint8_t& b);

// Pixel conventions: boxes are right and bottom exclusive (a box (x1, y1)-(x2, y2) covers
// x1..x2-1 and y1..y2-1); lines include both end points; a circle of radius r covers
// cx-r..cx+r. Every primitive clips to its surface, so any coordinates are safe.

// Copies src's rectangle to (dx, dy) of dst. When the source rectangle is empty, reversed
// or reaches outside src nothing is drawn and false is returned. The destination is
// clipped to dst. With useKey, pixels equal to src.ColourKey are skipped.
bool Blit(Surface& dst, int32_t dx, int32_t dy, const Surface& src, const Rect& srcRect,
          bool useKey);
// Every pixel of src's rectangle becomes a 2 x 2 block at (dx, dy) of dst; the source is
// refused and the destination clipped as by Blit. No colour key.
bool StretchBlit2x(Surface& dst, int32_t dx, int32_t dy, const Surface& src, const Rect& srcRect);
// A solid box (x1, y1)-(x2, y2).
void FillBox(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
// A box (x1, y1)-(x2, y2) whose border pixels are in one colour and, when filled, whose
// inside is in another.
void OutlineBox(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t outline,
                uint16_t fill, bool filled);
// A line of s.LineWidth pixels between the end points. Width 1 is a one-pixel line; wider
// lines are strokes of that width centred on the segment, with round ends.
void DrawLine(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
// A one-pixel circle outline; a negative radius draws nothing.
void DrawCircle(Surface& s, int32_t cx, int32_t cy, int32_t radius, uint16_t colour);

// Text in the game's Japanese font (12 px, crisp 1-bit glyphs), top-left at (x, y), only
// the glyph pixels drawn. The font is found through fontconfig; a missing Japanese font
// throws DataError with a clear message. A smaller size (10 or 11 px; others are held to
// 10-12) is the narrower rendering of a text that cannot fit its box at full size.
inline constexpr int kTextSize = 12;
void DrawText(Surface& s, int32_t x, int32_t y, std::string_view utf8, uint16_t colour,
              int size = kTextSize);
// Width in pixels the text would take.
int32_t TextWidth(std::string_view utf8, int size = kTextSize);
// Opens the font at once (it is otherwise opened by the first text drawn), so that set-up
// reports a missing Japanese font before any screen runs.
void LoadGameFont();

// A .bmp file converted to RGB565; throws DataError naming the file when it is missing
// or unreadable.
Surface LoadBmp(const std::filesystem::path& path);
// Writes a surface as a PNG (tests and the replay tool); false on failure.
bool SavePng(const Surface& s, const std::filesystem::path& path);
// A PNG file (golden frames) converted to RGB565; throws DataError naming the file.
Surface LoadPng(const std::filesystem::path& path);

}  // namespace gfx
