/*
 * Paints text by letting the game's font draw into a scratch surface and copying the lit pixels to
 * the canvas as blocks of scale x scale. The outlined, shadowed and centred forms are all built on
 * Text and paint rim or shadow first, so that the main colour ends up on top.
 */
#include "tools/mkdata/art_text.h"

#include "platform/gfx/surface.h"

namespace mkdata::art {
namespace {

constexpr int32_t kLineHeight = 16;

// Renders into a scratch surface and reports the glyph pixels.
template <typename Fn>
void ForGlyphPixels(std::string_view utf8, Fn fn) {
  const int32_t w = gfx::TextWidth(utf8) + 2;
  // The width includes two spare columns, so 2 means there is nothing to draw.
  if (w <= 2) return;
  gfx::Surface s(w, kLineHeight);
  gfx::DrawText(s, 0, 0, utf8, 0xFFFF);
  for (int32_t y = 0; y < s.Height; ++y)
    for (int32_t x = 0; x < s.Width; ++x)
      if (s.Row(y)[x] == 0xFFFF) fn(x, y);
}

}  // namespace

int32_t TextWidth(std::string_view utf8) { return gfx::TextWidth(utf8); }

void Text(Canvas& c, int32_t x, int32_t y, std::string_view utf8, Rgb colour, int32_t scale) {
  ForGlyphPixels(utf8, [&](int32_t i, int32_t j) {
    c.Fill(x + i * scale, y + j * scale, scale, scale, colour);
  });
}

void TextOutlined(Canvas& c, int32_t x, int32_t y, std::string_view utf8, Rgb colour, Rgb rim,
                  int32_t scale) {
  // The offsets are canvas pixels and are not multiplied by scale, so the rim stays one pixel wide
  // around enlarged text.
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) Text(c, x + dx, y + dy, utf8, rim, scale);
  Text(c, x, y, utf8, colour, scale);
}

void TextShadowed(Canvas& c, int32_t x, int32_t y, std::string_view utf8, Rgb colour, Rgb shadow,
                  int32_t scale) {
  Text(c, x + 1, y + 1, utf8, shadow, scale);
  Text(c, x, y, utf8, colour, scale);
}

void TextCentred(Canvas& c, int32_t x, int32_t y, std::string_view utf8, Rgb colour, Rgb shadow,
                 int32_t scale) {
  TextShadowed(c, x - TextWidth(utf8) * scale / 2, y, utf8, colour, shadow, scale);
}

}  // namespace mkdata::art
