// Rectangle copies between surfaces: plain, colour-keyed and doubled.
#include <algorithm>
#include <cstring>

#include "platform/gfx/surface.h"

namespace gfx {
namespace {

bool SourceInside(const Surface& src, const Rect& r) {
  return r.Left >= 0 && r.Top >= 0 && r.Left < r.Right && r.Top < r.Bottom &&
         r.Right <= src.Width && r.Bottom <= src.Height;
}

// The part of a span [start, start + length) that lands inside [0, limit), as the first
// index within the span and the number of elements.
struct Span {
  int64_t First = 0;
  int64_t Count = 0;
};

Span ClipSpan(int64_t start, int64_t length, int64_t limit) {
  Span s;
  int64_t first = start < 0 ? -start : 0;
  int64_t last = std::min(length, limit - start);
  if (last > first) {
    s.First = first;
    s.Count = last - first;
  }
  return s;
}

uint16_t* At(Surface& s, int64_t x, int64_t y) {
  return s.Pixels.data() + size_t(y) * size_t(s.Width) + size_t(x);
}
const uint16_t* At(const Surface& s, int64_t x, int64_t y) {
  return s.Pixels.data() + size_t(y) * size_t(s.Width) + size_t(x);
}

}  // namespace

bool Blit(Surface& dst, int32_t dx, int32_t dy, const Surface& src, const Rect& srcRect,
          bool useKey) {
  if (!SourceInside(src, srcRect)) return false;
  if (&dst == &src) {
    // Overlapping copies within one surface read the picture as it was before the copy.
    Surface copy = src;
    return Blit(dst, dx, dy, copy, srcRect, useKey);
  }
  Span cols = ClipSpan(dx, srcRect.Right - srcRect.Left, dst.Width);
  Span rows = ClipSpan(dy, srcRect.Bottom - srcRect.Top, dst.Height);
  const uint16_t key = src.ColourKey;
  for (int64_t j = rows.First; j < rows.First + rows.Count; ++j) {
    const uint16_t* from = At(src, srcRect.Left + cols.First, srcRect.Top + j);
    uint16_t* to = At(dst, dx + cols.First, dy + j);
    if (!useKey) {
      std::memcpy(to, from, size_t(cols.Count) * sizeof(uint16_t));
      continue;
    }
    for (int64_t i = 0; i < cols.Count; ++i) {
      if (from[i] != key) to[i] = from[i];
    }
  }
  return true;
}

bool StretchBlit2x(Surface& dst, int32_t dx, int32_t dy, const Surface& src, const Rect& srcRect) {
  if (!SourceInside(src, srcRect)) return false;
  if (&dst == &src) {
    Surface copy = src;
    return StretchBlit2x(dst, dx, dy, copy, srcRect);
  }
  const int64_t width = int64_t(srcRect.Right - srcRect.Left) * 2;
  const int64_t height = int64_t(srcRect.Bottom - srcRect.Top) * 2;
  Span cols = ClipSpan(dx, width, dst.Width);
  Span rows = ClipSpan(dy, height, dst.Height);
  for (int64_t j = rows.First; j < rows.First + rows.Count; ++j) {
    uint16_t* to = At(dst, dx + cols.First, dy + j);
    if (j > rows.First && (j & 1) == 1) {
      // The second row of each pair repeats the first.
      std::memcpy(to, to - dst.Width, size_t(cols.Count) * sizeof(uint16_t));
      continue;
    }
    const uint16_t* from = At(src, srcRect.Left, srcRect.Top + j / 2);
    for (int64_t i = 0; i < cols.Count; ++i) to[i] = from[(cols.First + i) / 2];
  }
  return true;
}

}  // namespace gfx
