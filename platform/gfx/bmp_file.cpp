// Pictures read from .bmp files into RGB565 surfaces.
#include <array>

#include "platform/gfx/bmp_check.h"
#include "platform/gfx/surface.h"

namespace gfx {
namespace {

// Per-component parts of the RGB565 pixel, from ConvertRgb so that loaded pictures and
// drawn colours agree exactly (the key colour RGB(0, 128, 0) becomes 0x0400).
struct PartTables {
  std::array<uint16_t, 256> Red{}, Green{}, Blue{};
  PartTables() {
    for (uint32_t c = 0; c < 256; ++c) {
      Red[c] = ConvertRgb(Rgb(uint8_t(c), 0, 0));
      Green[c] = ConvertRgb(Rgb(0, uint8_t(c), 0));
      Blue[c] = ConvertRgb(Rgb(0, 0, uint8_t(c)));
    }
  }
};

}  // namespace

Surface LoadBmp(const std::filesystem::path& path) {
  const BmpPixels picture = ReadBmpFile(path, "picture");
  static const PartTables parts;
  Surface out(picture.Width, picture.Height);
  for (int32_t y = 0; y < out.Height; ++y) {
    const uint32_t* row = picture.Pixels.data() + size_t(y) * size_t(picture.Width);
    uint16_t* to = out.Row(y);
    for (int32_t x = 0; x < out.Width; ++x) {
      const uint32_t p = row[x];
      to[x] = uint16_t(parts.Red[(p >> 16) & 0xFF] | parts.Green[(p >> 8) & 0xFF] |
                       parts.Blue[p & 0xFF]);
    }
  }
  return out;
}

}  // namespace gfx
