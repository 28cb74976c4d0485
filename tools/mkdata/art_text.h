#pragma once
// Japanese text painted into canvases through the game's own font (12 px, 1-bit glyphs).
#include <string_view>

#include "tools/mkdata/art_canvas.h"

namespace mkdata::art {

int32_t TextWidth(std::string_view utf8);
// Glyph pixels only, top-left at (x, y); scale > 1 enlarges each glyph pixel to a block.
void Text(Canvas& c, int32_t x, int32_t y, std::string_view utf8, Rgb colour, int32_t scale = 1);
// Text with a one-pixel rim in another colour, for legibility over busy pictures.
void TextOutlined(Canvas& c, int32_t x, int32_t y, std::string_view utf8, Rgb colour, Rgb rim,
                  int32_t scale = 1);
void TextShadowed(Canvas& c, int32_t x, int32_t y, std::string_view utf8, Rgb colour, Rgb shadow,
                  int32_t scale = 1);
// Centred on x.
void TextCentred(Canvas& c, int32_t x, int32_t y, std::string_view utf8, Rgb colour, Rgb shadow,
                 int32_t scale = 1);

}  // namespace mkdata::art
