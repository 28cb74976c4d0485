#pragma once
// The rows of a triangle for DrawTriangle: what the triangle gives every row, and the
// filler of a row for each kind of face (raster_span.cpp).
#include <cstdint>

#include "platform/rm/raster.h"

namespace rm {

// Attribute planes over the screen: value = Base + Dx (x - X0) + Dy (y - Y0).
struct Planes {
  float X0, Y0;
  float W, Uw, Vw, R, G, B;
  float WDx, UwDx, VwDx, RDx, GDx, BDx;
  float WDy, UwDy, VwDy, RDy, GDy, BDy;
};

struct TexelSampler {
  const uint32_t* Texels;
  int32_t Width, Height, MaskX, MaskY;  // masks -1 when the size is not a power of two
  int32_t RowShift;                     // log2 Width when both sizes are powers of two, else -1
  float FWidth, FHeight;
  const uint8_t* Pairs;  // the texture paired, or null

  int32_t WrapX(int32_t i) const {
    return MaskX >= 0 ? (i & MaskX) : ((i % Width) + Width) % Width;
  }
  int32_t WrapY(int32_t i) const {
    return MaskY >= 0 ? (i & MaskY) : ((i % Height) + Height) % Height;
  }
};

inline int32_t PowerMask(int32_t n) { return (n & (n - 1)) == 0 ? n - 1 : -1; }

inline int32_t Log2(int32_t n) {
  int32_t s = 0;
  while ((1 << s) < n) ++s;
  return s;
}

using SpanFn = void (*)(const RasterTarget&, const RasterFace&, const TexelSampler&, const Planes&,
                        int32_t y, int32_t xa, int32_t xb);

// Fills pixels xa to xb (exclusive) of row y.
SpanFn SpanFor(bool textured, bool decal, bool fog, bool blend);

}  // namespace rm
