// Colour conversion between the game's packed RGB and 16-bit pixels.
#include <cmath>

#include "platform/gfx/surface.h"

namespace gfx {
namespace {

// The field's largest value and the shift that puts a level into place.
struct Channel {
  uint32_t Maximum = 0;
  uint32_t Step = 0;
};

Channel ChannelOf(uint32_t mask) {
  Channel c;
  if (mask == 0) return c;
  c.Maximum = mask;
  while ((c.Maximum & 1u) == 0) c.Maximum >>= 1;
  c.Step = mask / c.Maximum;
  return c;
}

uint32_t Part(uint32_t component, const Channel& c) {
  if (c.Maximum == 0) return 0;
  double level = std::nearbyint(double(component) * double(c.Maximum) / 255.0);
  return uint32_t(level) * c.Step;
}

uint8_t Expand(uint32_t level, uint32_t maximum) {
  return uint8_t(std::nearbyint(double(level) * 255.0 / double(maximum)));
}

}  // namespace

uint16_t ConvertRgb(uint32_t rgb, const PixelFormat& format) {
  uint32_t sum = Part(rgb & 0xFF, ChannelOf(format.RedMask)) +
                 Part((rgb >> 8) & 0xFF, ChannelOf(format.GreenMask)) +
                 Part((rgb >> 16) & 0xFF, ChannelOf(format.BlueMask));
  return uint16_t(sum);
}

void PixelToRgb(uint16_t pixel, uint8_t& r, uint8_t& g, uint8_t& b) {
  r = Expand(pixel >> 11, 31);
  g = Expand((pixel >> 5) & 63, 63);
  b = Expand(pixel & 31, 31);
}

}  // namespace gfx
