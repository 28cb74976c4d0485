// Boxes, lines and circles, each clipped to its surface.
#include <algorithm>
#include <cstdlib>

#include "platform/gfx/surface.h"

namespace gfx {
namespace {

void Plot(Surface& s, int64_t x, int64_t y, uint16_t colour) {
  if (x >= 0 && y >= 0 && x < s.Width && y < s.Height) {
    s.Pixels[size_t(y) * size_t(s.Width) + size_t(x)] = colour;
  }
}

// a * b / d rounded to the nearest integer, halves upward; d > 0. Wide enough for end
// points anywhere in the 32-bit range.
int64_t ScaleRound(int64_t a, int64_t b, int64_t d) {
  __extension__ using Wide = __int128;
  Wide n = Wide(a) * Wide(b) * 2 + d;
  Wide q = n / (Wide(d) * 2);
  if (n % (Wide(d) * 2) < 0) --q;  // floor for negative numerators
  return int64_t(q);
}

// Each column (or row, for steep lines) gets the one pixel nearest the ideal line, so a
// line and its reverse cover the same pixels and clipping never shifts them.
void ThinLine(Surface& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t colour) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  if (std::llabs(dx) >= std::llabs(dy)) {
    if (dx < 0) return ThinLine(s, x2, y2, x1, y1, colour);
    if (dx == 0) return Plot(s, x1, y1, colour);
    for (int64_t x = std::max<int64_t>(x1, 0); x <= std::min<int64_t>(x2, s.Width - 1); ++x) {
      Plot(s, x, y1 + ScaleRound(x - x1, dy, dx), colour);
    }
  } else {
    if (dy < 0) return ThinLine(s, x2, y2, x1, y1, colour);
    for (int64_t y = std::max<int64_t>(y1, 0); y <= std::min<int64_t>(y2, s.Height - 1); ++y) {
      Plot(s, x1 + ScaleRound(y - y1, dx, dy), y, colour);
    }
  }
}

// Every pixel whose centre lies within width / 2 of the segment. Even widths centre the
// stroke on pixel corners and odd ones on pixel centres, so a horizontal stroke is exactly
// width rows tall.
void WideLine(Surface& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t width,
              uint16_t colour) {
  const double radius = width / 2.0;
  const double offset = (width % 2 == 1) ? 0.5 : 0.0;
  const double ax = double(x1) + offset, ay = double(y1) + offset;
  const double vx = double(x2 - x1), vy = double(y2 - y1);
  const double length2 = vx * vx + vy * vy;
  const int64_t reach = width / 2 + 1;
  const int64_t left = std::max<int64_t>(std::min(x1, x2) - reach, 0);
  const int64_t right = std::min<int64_t>(std::max(x1, x2) + reach, s.Width - 1);
  const int64_t top = std::max<int64_t>(std::min(y1, y2) - reach, 0);
  const int64_t bottom = std::min<int64_t>(std::max(y1, y2) + reach, s.Height - 1);
  for (int64_t py = top; py <= bottom; ++py) {
    for (int64_t px = left; px <= right; ++px) {
      double wx = double(px) + 0.5 - ax, wy = double(py) + 0.5 - ay;
      double t = length2 > 0 ? std::clamp((wx * vx + wy * vy) / length2, 0.0, 1.0) : 0.0;
      double ex = wx - t * vx, ey = wy - t * vy;
      if (ex * ex + ey * ey < radius * radius) Plot(s, px, py, colour);
    }
  }
}

}  // namespace

void FillBox(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
  const int32_t left = std::max(x1, 0), right = std::min(x2, s.Width);
  const int32_t top = std::max(y1, 0), bottom = std::min(y2, s.Height);
  if (left >= right) return;
  for (int32_t y = top; y < bottom; ++y) {
    std::fill(s.Row(y) + left, s.Row(y) + right, colour);
  }
}

void OutlineBox(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t outline,
                uint16_t fill, bool filled) {
  if (x1 >= x2 || y1 >= y2) return;
  FillBox(s, x1, y1, x2, y1 + 1, outline);
  FillBox(s, x1, y2 - 1, x2, y2, outline);
  FillBox(s, x1, y1, x1 + 1, y2, outline);
  FillBox(s, x2 - 1, y1, x2, y2, outline);
  if (filled) FillBox(s, x1 + 1, y1 + 1, x2 - 1, y2 - 1, fill);
}

void DrawLine(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
  if (s.LineWidth > 1) {
    WideLine(s, x1, y1, x2, y2, s.LineWidth, colour);
  } else {
    ThinLine(s, x1, y1, x2, y2, colour);
  }
}

void DrawCircle(Surface& s, int32_t cx, int32_t cy, int32_t radius, uint16_t colour) {
  if (radius < 0) return;
  int64_t x = radius, y = 0, err = 1 - int64_t(radius);
  while (x >= y) {
    Plot(s, cx + x, cy + y, colour);
    Plot(s, cx - x, cy + y, colour);
    Plot(s, cx + x, cy - y, colour);
    Plot(s, cx - x, cy - y, colour);
    Plot(s, cx + y, cy + x, colour);
    Plot(s, cx - y, cy + x, colour);
    Plot(s, cx + y, cy - x, colour);
    Plot(s, cx - y, cy - x, colour);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

}  // namespace gfx
