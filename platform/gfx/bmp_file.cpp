// Pictures read from .bmp files into RGB565 surfaces.
#include <SDL2/SDL.h>

#include <array>

#include "common/data_error.h"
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
  const std::string name = path.string();
  SDL_Surface* loaded = SDL_LoadBMP(name.c_str());
  if (loaded == nullptr) {
    throw DataError("cannot read the picture " + name + ": " + SDL_GetError());
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) {
    throw DataError("cannot convert the picture " + name + ": " + SDL_GetError());
  }
  static const PartTables parts;
  Surface out(rgb->w, rgb->h);
  if (SDL_MUSTLOCK(rgb)) SDL_LockSurface(rgb);
  for (int32_t y = 0; y < out.Height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) +
                                                        size_t(y) * size_t(rgb->pitch));
    uint16_t* to = out.Row(y);
    for (int32_t x = 0; x < out.Width; ++x) {
      const uint32_t p = row[x];
      to[x] = uint16_t(parts.Red[(p >> 16) & 0xFF] | parts.Green[(p >> 8) & 0xFF] |
                       parts.Blue[p & 0xFF]);
    }
  }
  if (SDL_MUSTLOCK(rgb)) SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return out;
}

}  // namespace gfx
