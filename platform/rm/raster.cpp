/*
 * Draws single triangles into a colour and depth target, one row of pixels at a time. DrawTriangle
 * turns the corner values into planes that are linear on the screen, drops triangles that are
 * hidden or cover no pixel centre, and calls one chosen span function for each row. A coarse grid
 * with the farthest depth of each tile makes the hidden test cheap: drawing marks tiles dirty, and
 * the next test that meets a dirty tile measures it again. PairTexels prepares textures ahead of
 * time for the sampler. A larger W is nearer throughout.
 */
#include "platform/rm/raster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/rm/raster_span.h"

namespace rm {

namespace {

// A NaN would break the ordering that the sort by Y needs and spread through the planes, so
// DrawTriangle drops such triangles first.
bool Finite(const RasterVert& v) {
  return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.W) && std::isfinite(v.Uw) &&
         std::isfinite(v.Vw) && std::isfinite(v.R) && std::isfinite(v.G) && std::isfinite(v.B);
}

// The first pixel index whose centre is at or right of edge: ceil(edge - 0.5), clamped
// in float so that the conversion stays defined.
inline int32_t FirstCentre(float edge, int32_t lo, int32_t hi) {
  // Edge 2.5 gives 2, as the centre of pixel 2 lies right on it; edge 2.6 gives 3. Used for both
  // ends of a half-open range, this gives a pixel on an edge shared by two triangles to one of
  // them.
  const float c = std::ceil(edge - 0.5f);
  // Written as negated comparisons so that a NaN ends at lo instead of reaching the conversion.
  if (!(c > float(lo))) return lo;
  if (!(c < float(hi))) return hi;
  return int32_t(c);
}

// The farthest depth in a tile, within the clip rectangle.
float TileFarthest(const RasterTarget& t, int32_t tx, int32_t ty) {
  // Pixels outside the clip rectangle are left out; they cannot be drawn, and a far value there
  // would keep the tile from ever counting as covered.
  const int32_t x0 = std::max(tx << kTileShift, t.ClipLeft);
  const int32_t x1 = std::min((tx + 1) << kTileShift, t.ClipRight);
  const int32_t y0 = std::max(ty << kTileShift, t.ClipTop);
  const int32_t y1 = std::min((ty + 1) << kTileShift, t.ClipBottom);
  // Depths are never NaN, so the order of taking minima does not matter.
  float far = 1e30f;
#if defined(__SSE2__)
  __m128 far4 = _mm_set1_ps(far);
#endif
  for (int32_t y = y0; y < y1; ++y) {
    const float* d = t.Depth + size_t(y) * size_t(t.Pitch);
    int32_t x = x0;
#if defined(__SSE2__)
    for (; x + 4 <= x1; x += 4) far4 = _mm_min_ps(far4, _mm_loadu_ps(d + x));
#endif
    for (; x < x1; ++x) far = std::min(far, d[x]);
  }
#if defined(__SSE2__)
  // Folds the four lanes into one: the upper pair onto the lower, then lane 1 onto lane 0.
  far4 = _mm_min_ps(far4, _mm_movehl_ps(far4, far4));
  far4 = _mm_min_ss(far4, _mm_shuffle_ps(far4, far4, _MM_SHUFFLE(1, 1, 1, 1)));
  far = std::min(far, _mm_cvtss_f32(far4));
#endif
  return far;
}

// False when every pixel of the rectangle already holds something at least as near as
// nearestW, so that nothing of the triangle can show.
bool MayShow(const RasterTarget& t, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
             float nearestW) {
  // Without a tile grid nothing can be ruled out, so the triangle is drawn.
  if (!t.TileFar) return true;
  // x1 and y1 are exclusive, so the last tile is found from x1 - 1 and y1 - 1; otherwise a
  // rectangle that ends on a tile border would take in a tile it does not touch.
  for (int32_t ty = y0 >> kTileShift; ty <= (y1 - 1) >> kTileShift; ++ty) {
    for (int32_t tx = x0 >> kTileShift; tx <= (x1 - 1) >> kTileShift; ++tx) {
      const size_t i = size_t(ty) * size_t(t.TilesAcross) + size_t(tx);
      // Tiles are measured here, on demand, so many triangles drawn over one tile cost a single
      // scan at the next test.
      if (t.TileDirty[i]) {
        t.TileFar[i] = TileFarthest(t, tx, ty);
        t.TileDirty[i] = 0;
      }
      // One tile with something farther than the triangle's nearest point is enough. Equal depth
      // counts as hidden.
      if (nearestW > t.TileFar[i]) return true;
    }
  }
  return false;
}

// Marks each tile under the rectangle, even those the triangle itself misses; that costs a
// needless scan later but no wrong answer.
void MarkDrawn(const RasterTarget& t, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  if (!t.TileFar) return;
  for (int32_t ty = y0 >> kTileShift; ty <= (y1 - 1) >> kTileShift; ++ty) {
    for (int32_t tx = x0 >> kTileShift; tx <= (x1 - 1) >> kTileShift; ++tx) {
      t.TileDirty[size_t(ty) * size_t(t.TilesAcross) + size_t(tx)] = 1;
    }
  }
}

}  // namespace

bool WantsPairedTexels(const TexelData& t) {
#if defined(__SSE2__)
  // Each texel takes 16 bytes once paired, so the limit of 256 x 256 keeps a texture's blocks to 1
  // MiB. The exact size check lets PairTexels index Texels without further tests.
  return t.Width > 0 && t.Height > 0 && PowerMask(t.Width) >= 0 && PowerMask(t.Height) >= 0 &&
         t.Width <= 256 && t.Height <= 256 && t.Texels.size() == size_t(t.Width) * size_t(t.Height);
#else
  (void)t;
  return false;
#endif
}

PairedTexels PairTexels(const TexelData& t) {
  PairedTexels out;
  if (!WantsPairedTexels(t)) return out;
  out.Width = t.Width;
  out.Height = t.Height;
  out.Blocks.resize(size_t(t.Width) * size_t(t.Height) * 16);
  auto at = [&](int32_t x, int32_t y) {
    // The mask wraps at the edges: in a texture 64 wide, x + 1 = 64 reads column 0, so the last
    // column is paired with the first.
    return t.Texels[size_t(y & (t.Height - 1)) * size_t(t.Width) + size_t(x & (t.Width - 1))];
  };
  uint8_t* block = out.Blocks.data();
  for (int32_t y = 0; y < t.Height; ++y) {
    for (int32_t x = 0; x < t.Width; ++x, block += 16) {
      const uint32_t c00 = at(x, y), c01 = at(x + 1, y), c10 = at(x, y + 1), c11 = at(x + 1, y + 1);
      // A block holds a texel, its right neighbour and the two below. Left and right bytes of the
      // same channel lie side by side, the upper row in bytes 0 to 7 and the lower in 8 to 15, so
      // one 16-byte load brings all four texels.
      for (int32_t k = 0; k < 4; ++k) {
        block[2 * k] = uint8_t(c00 >> (8 * k));
        block[2 * k + 1] = uint8_t(c01 >> (8 * k));
        block[8 + 2 * k] = uint8_t(c10 >> (8 * k));
        block[9 + 2 * k] = uint8_t(c11 >> (8 * k));
      }
    }
  }
  return out;
}

void DrawTriangle(const RasterTarget& target, const RasterFace& face, const RasterVert& a,
                  const RasterVert& b, const RasterVert& c) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  // Twice the signed area. Either sign is drawn, since dividing by it gives the same slopes for
  // both windings; zero means the corners lie on a line and have no slopes.
  const float area = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
  if (area == 0 || !std::isfinite(area)) return;
  const float inv = 1.0f / area;
  const float e1x = b.X - a.X, e1y = b.Y - a.Y, e2x = c.X - a.X, e2y = c.Y - a.Y;
  Planes p{};
  p.X0 = a.X;
  p.Y0 = a.Y;
  // Solves for the change per pixel in x and y from the values at the corners. With a at (0,0), b
  // at (4,0), c at (0,4) and values 0, 8, 4 the area is 16, ddx = 8 * 4 / 16 = 2 and ddy = 4 * 4 /
  // 16 = 1.
  auto plane = [&](float va, float vb, float vc, float& base, float& ddx, float& ddy) {
    base = va;
    ddx = ((vb - va) * e2y - (vc - va) * e1y) * inv;
    ddy = ((vc - va) * e1x - (vb - va) * e2x) * inv;
  };
  plane(a.W, b.W, c.W, p.W, p.WDx, p.WDy);
  plane(a.Uw, b.Uw, c.Uw, p.Uw, p.UwDx, p.UwDy);
  plane(a.Vw, b.Vw, c.Vw, p.Vw, p.VwDx, p.VwDy);
  plane(a.R, b.R, c.R, p.R, p.RDx, p.RDy);
  plane(a.G, b.G, c.G, p.G, p.GDx, p.GDy);
  plane(a.B, b.B, c.B, p.B, p.BDx, p.BDy);

  // Pointers are sorted, not the corners, and the planes stay based on a, so the sort affects the
  // edges alone.
  const RasterVert* v[3] = {&a, &b, &c};
  std::sort(v, v + 3, [](const RasterVert* l, const RasterVert* r) { return l->Y < r->Y; });
  const RasterVert &top = *v[0], &mid = *v[1], &bot = *v[2];
  const int32_t y0 = FirstCentre(top.Y, target.ClipTop, target.ClipBottom);
  const int32_t y1 = FirstCentre(bot.Y, target.ClipTop, target.ClipBottom);
  if (y0 >= y1) return;
  const int32_t bx0 = FirstCentre(std::min({a.X, b.X, c.X}), target.ClipLeft, target.ClipRight);
  const int32_t bx1 = FirstCentre(std::max({a.X, b.X, c.X}), target.ClipLeft, target.ClipRight);
  if (bx0 >= bx1) return;
  // W is linear across the triangle, so its nearest value is at a corner and the largest of the
  // three is a sound bound.
  if (!MayShow(target, bx0, bx1, y0, y1, std::max({a.W, b.W, c.W}))) return;

  TexelSampler sampler{};
  if (face.Texture) {
    sampler.Texels = face.Texture->Texels.data();
    sampler.Width = face.Texture->Width;
    sampler.Height = face.Texture->Height;
    sampler.MaskX = PowerMask(sampler.Width);
    sampler.MaskY = PowerMask(sampler.Height);
    sampler.RowShift = sampler.MaskX >= 0 && sampler.MaskY >= 0 ? Log2(sampler.Width) : -1;
    sampler.FWidth = float(sampler.Width);
    sampler.FHeight = float(sampler.Height);
    const PairedTexels* pairs = face.Pairs;
    // Blocks that do not match the texture's size are ignored, and Pairs stays null.
    if (pairs && sampler.RowShift >= 0 && pairs->Width == sampler.Width &&
        pairs->Height == sampler.Height &&
        pairs->Blocks.size() == size_t(sampler.Width) * size_t(sampler.Height) * 16) {
      sampler.Pairs = pairs->Blocks.data();
    }
  }
  // Chosen once for each triangle, so the texture, decal, fog and blending cases need not be told
  // apart again for each row.
  const SpanFn span = SpanFor(face.Texture != nullptr, face.Decal, target.Fog, face.Alpha < 256);

  const float longDx = (bot.X - top.X) / (bot.Y - top.Y);
  // With a flat top this divides by zero, but the result is not used: the rows start at or below
  // top.Y, which is then mid.Y, so the loop takes the other branch. longDx needs no such care,
  // since y0 < y1 means that bot.Y is below top.Y.
  const float upperDx = (mid.X - top.X) / (mid.Y - top.Y);
  const float lowerDx = (bot.X - mid.X) / (bot.Y - mid.Y);
  for (int32_t y = y0; y < y1; ++y) {
    const float yc = float(y) + 0.5f;
    const float xLong = top.X + (yc - top.Y) * longDx;
    float xShort;
    if (yc < mid.Y) {
      xShort = top.X + (yc - top.Y) * upperDx;
    } else {
      xShort = bot.Y > mid.Y ? mid.X + (yc - mid.Y) * lowerDx : mid.X;
    }
    // The middle corner may lie on either side of the long edge, so left and right are sorted out
    // for each row.
    const float left = std::min(xLong, xShort), right = std::max(xLong, xShort);
    const int32_t xa = FirstCentre(left, target.ClipLeft, target.ClipRight);
    const int32_t xb = FirstCentre(right, target.ClipLeft, target.ClipRight);
    if (xa < xb) span(target, face, sampler, p, y, xa, xb);
  }
  // The bounding rectangle covers all the spans drawn above. Triangles with Alpha below 256 leave
  // the tile marks as they are.
  if (face.Alpha >= 256) MarkDrawn(target, bx0, bx1, y0, y1);
}

}  // namespace rm
