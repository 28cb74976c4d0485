#include "platform/rm/raster.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {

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
  float FWidth, FHeight;

  int32_t WrapX(int32_t i) const {
    return MaskX >= 0 ? (i & MaskX) : ((i % Width) + Width) % Width;
  }
  int32_t WrapY(int32_t i) const {
    return MaskY >= 0 ? (i & MaskY) : ((i % Height) + Height) % Height;
  }
};

int32_t PowerMask(int32_t n) { return (n & (n - 1)) == 0 ? n - 1 : -1; }

// A coordinate far outside any texture repeats anyway; keeping it small keeps the integer
// conversion defined for broken texture coordinates.
inline float Tame(float f) { return (f > -1.0e7f && f < 1.0e7f) ? f : 0.0f; }

// Bilinear texel at texel position (fu, fv) in 16.16 fixed point, wrapping. With decal
// on, transparent texels weigh nothing and the pixel is dropped when they make up half of
// it or more.
template <bool Decal>
[[gnu::always_inline]] inline bool Sample(const TexelSampler& t, uint32_t key, int64_t fu,
                                          int64_t fv, uint32_t& out) {
  const int32_t ix = int32_t(fu >> 16), iy = int32_t(fv >> 16);
  const uint32_t wx = uint32_t(fu >> 8) & 0xFF, wy = uint32_t(fv >> 8) & 0xFF;
  const int32_t x0 = t.WrapX(ix), x1 = t.WrapX(ix + 1);
  const uint32_t* row0 = t.Texels + size_t(t.WrapY(iy)) * size_t(t.Width);
  const uint32_t* row1 = t.Texels + size_t(t.WrapY(iy + 1)) * size_t(t.Width);
  const uint32_t c00 = row0[x0], c01 = row0[x1], c10 = row1[x0], c11 = row1[x1];
  if constexpr (!Decal) {
    auto lerp = [](uint32_t a, uint32_t b, uint32_t w) {
      const uint32_t rb = (((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
      const uint32_t g = (((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
      return rb | g;
    };
    out = lerp(lerp(c00, c01, wx), lerp(c10, c11, wx), wy);
    return true;
  } else {
    const uint32_t w[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    const uint32_t c[4] = {c00, c01, c10, c11};
    uint32_t total = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
      if (c[i] == key) continue;
      total += w[i];
      r += (c[i] >> 16) * w[i];
      g += ((c[i] >> 8) & 0xFF) * w[i];
      b += (c[i] & 0xFF) * w[i];
    }
    if (total < 32768) return false;
    out = ((r / total) << 16) | ((g / total) << 8) | (b / total);
    return true;
  }
}

inline uint16_t Pack(uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// A colour component (256 = full) in 8.8 fixed point, clamped.
inline int32_t Fixed(float c) { return c <= 0 ? 0 : c >= 256 ? 65536 : int32_t(c * 256.0f); }

inline int64_t Fixed16(float texels) { return int64_t(Tame(texels) * 65536.0f); }

// Pixels are done in runs of up to kRun: depth is exact at every pixel, while texture
// position, colour and fog are found exactly at both ends of the run and stepped
// linearly between them.
constexpr int32_t kRun = 8;

template <bool Textured, bool Decal, bool Fog, bool Blend>
void Span(const RasterTarget& target, const RasterFace& face, const TexelSampler& sampler,
          const Planes& p, int32_t y, int32_t xa, int32_t xb) {
  const float dy = float(y) + 0.5f - p.Y0;
  uint16_t* pixel = target.Pixels + size_t(y) * size_t(target.Pitch);
  float* depth = target.Depth + size_t(y) * size_t(target.Pitch);
  const float fogRange = target.FogEnd - target.FogStart;
  const float fogScale = fogRange > 0 ? 65536.0f / fogRange : 0.0f;
  const uint32_t fr = (target.FogColour >> 16) & 0xFF, fg = (target.FogColour >> 8) & 0xFF,
                 fb = target.FogColour & 0xFF;
  const uint16_t fogPixel = Pack(fr, fg, fb);
  // The fog share of the surface's own colour in 8.8: 65536 at the start, 0 at the end.
  auto keepAt = [&](float z) -> int32_t {
    if (fogRange <= 0) return z < target.FogEnd ? 65536 : 0;
    const float k = (target.FogEnd - z) * fogScale;
    return k <= 0 ? 0 : k >= 65536 ? 65536 : int32_t(k);
  };
  const float dx0 = float(xa) + 0.5f - p.X0;
  float w = p.W + p.WDx * dx0 + p.WDy * dy;
  for (int32_t x = xa; x < xb;) {
    const int32_t n = std::min(kRun, xb - x);
    const int32_t steps = n > 1 ? n - 1 : 1;
    const float ex = float(x) + 0.5f - p.X0, lx = ex + float(n - 1);
    // Ends of the run; w stays above 0 inside the triangle, the guard covers rounding.
    const float w0 = std::max(p.W + p.WDx * ex + p.WDy * dy, 1e-20f);
    const float w1 = std::max(p.W + p.WDx * lx + p.WDy * dy, 1e-20f);
    const float z0 = 1.0f / w0, z1 = 1.0f / w1;
    int64_t fu = 0, fv = 0, dfu = 0, dfv = 0;
    if constexpr (Textured) {
      const float u0 = (p.Uw + p.UwDx * ex + p.UwDy * dy) * z0 * sampler.FWidth - 0.5f;
      const float v0 = (p.Vw + p.VwDx * ex + p.VwDy * dy) * z0 * sampler.FHeight - 0.5f;
      const float u1 = (p.Uw + p.UwDx * lx + p.UwDy * dy) * z1 * sampler.FWidth - 0.5f;
      const float v1 = (p.Vw + p.VwDx * lx + p.VwDy * dy) * z1 * sampler.FHeight - 0.5f;
      fu = Fixed16(u0);
      fv = Fixed16(v0);
      dfu = (Fixed16(u1) - fu) / steps;
      dfv = (Fixed16(v1) - fv) / steps;
    }
    int32_t keep0 = 65536, keep1 = 65536;
    if constexpr (Fog) {
      keep0 = keepAt(z0);
      keep1 = keepAt(z1);
      if constexpr (!Decal && !Blend) {
        if (keep0 == 0 && keep1 == 0) {
          for (int32_t i = 0; i < n; ++i, ++x, w += p.WDx) {
            if (w > depth[x]) {
              pixel[x] = fogPixel;
              depth[x] = w;
            }
          }
          continue;
        }
      }
    }
    // Each component is (own * m >> 8) + f: m the lit colour times the fog's keep share
    // (0-256), f the fog colour's share (0-255), both in 8.8 and stepped over the run.
    auto mAt = [](float c, int32_t keep) { return int32_t((int64_t(Fixed(c)) * keep) >> 16); };
    auto fAt = [](uint32_t fogc, int32_t keep) {
      return int32_t(fogc * uint32_t(65536 - keep) >> 8);
    };
    const float r0 = p.R + p.RDx * ex + p.RDy * dy, r1 = p.R + p.RDx * lx + p.RDy * dy;
    const float g0 = p.G + p.GDx * ex + p.GDy * dy, g1 = p.G + p.GDx * lx + p.GDy * dy;
    const float b0 = p.B + p.BDx * ex + p.BDy * dy, b1 = p.B + p.BDx * lx + p.BDy * dy;
    int32_t mr = mAt(r0, keep0), mg = mAt(g0, keep0), mb = mAt(b0, keep0);
    const int32_t dmr = (mAt(r1, keep1) - mr) / steps, dmg = (mAt(g1, keep1) - mg) / steps,
                  dmb = (mAt(b1, keep1) - mb) / steps;
    int32_t ar = 0, ag = 0, ab = 0, dar = 0, dag = 0, dab = 0;
    if constexpr (Fog) {
      ar = fAt(fr, keep0);
      ag = fAt(fg, keep0);
      ab = fAt(fb, keep0);
      dar = (fAt(fr, keep1) - ar) / steps;
      dag = (fAt(fg, keep1) - ag) / steps;
      dab = (fAt(fb, keep1) - ab) / steps;
    }
    for (int32_t i = 0; i < n; ++i, ++x, w += p.WDx, fu += dfu, fv += dfv, mr += dmr, mg += dmg,
                 mb += dmb, ar += dar, ag += dag, ab += dab) {
      if (!(w > depth[x])) continue;
      uint32_t cr, cg, cb;
      if constexpr (Textured) {
        uint32_t texel;
        if (!Sample<Decal>(sampler, face.DecalColour, fu, fv, texel)) continue;
        cr = (((texel >> 16) * uint32_t(mr)) >> 16) + uint32_t(ar >> 8);
        cg = ((((texel >> 8) & 0xFF) * uint32_t(mg)) >> 16) + uint32_t(ag >> 8);
        cb = (((texel & 0xFF) * uint32_t(mb)) >> 16) + uint32_t(ab >> 8);
      } else {
        cr = uint32_t((255 * mr) >> 16) + uint32_t(ar >> 8);
        cg = uint32_t((255 * mg) >> 16) + uint32_t(ag >> 8);
        cb = uint32_t((255 * mb) >> 16) + uint32_t(ab >> 8);
      }
      cr = std::min(cr, 255u);
      cg = std::min(cg, 255u);
      cb = std::min(cb, 255u);
      if constexpr (Blend) {
        const uint32_t a = uint32_t(face.Alpha);
        const uint16_t d = pixel[x];
        const uint32_t d5 = d >> 11, d6 = (d >> 5) & 0x3F, d5b = d & 0x1F;
        const uint32_t dr8 = (d5 << 3) | (d5 >> 2), dg8 = (d6 << 2) | (d6 >> 4),
                       db8 = (d5b << 3) | (d5b >> 2);
        cr = (cr * a + dr8 * (256 - a)) >> 8;
        cg = (cg * a + dg8 * (256 - a)) >> 8;
        cb = (cb * a + db8 * (256 - a)) >> 8;
      } else {
        depth[x] = w;
      }
      pixel[x] = Pack(cr, cg, cb);
    }
  }
}

using SpanFn = void (*)(const RasterTarget&, const RasterFace&, const TexelSampler&, const Planes&,
                        int32_t, int32_t, int32_t);

template <int Bits>
constexpr SpanFn SpanFor() {
  return &Span<(Bits & 1) != 0, (Bits & 2) != 0, (Bits & 4) != 0, (Bits & 8) != 0>;
}

constexpr SpanFn kSpans[16] = {SpanFor<0>(),  SpanFor<1>(),  SpanFor<2>(),  SpanFor<3>(),
                               SpanFor<4>(),  SpanFor<5>(),  SpanFor<6>(),  SpanFor<7>(),
                               SpanFor<8>(),  SpanFor<9>(),  SpanFor<10>(), SpanFor<11>(),
                               SpanFor<12>(), SpanFor<13>(), SpanFor<14>(), SpanFor<15>()};

bool Finite(const RasterVert& v) {
  return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.W) && std::isfinite(v.Uw) &&
         std::isfinite(v.Vw) && std::isfinite(v.R) && std::isfinite(v.G) && std::isfinite(v.B);
}

// The first pixel index whose centre is at or right of edge: ceil(edge - 0.5), clamped
// in float so that the conversion stays defined.
inline int32_t FirstCentre(float edge, int32_t lo, int32_t hi) {
  const float c = std::ceil(edge - 0.5f);
  if (!(c > float(lo))) return lo;
  if (!(c < float(hi))) return hi;
  return int32_t(c);
}

// The farthest depth in a tile, within the clip rectangle.
float TileFarthest(const RasterTarget& t, int32_t tx, int32_t ty) {
  const int32_t x0 = std::max(tx << kTileShift, t.ClipLeft);
  const int32_t x1 = std::min((tx + 1) << kTileShift, t.ClipRight);
  const int32_t y0 = std::max(ty << kTileShift, t.ClipTop);
  const int32_t y1 = std::min((ty + 1) << kTileShift, t.ClipBottom);
  float far = 1e30f;
  for (int32_t y = y0; y < y1; ++y) {
    const float* d = t.Depth + size_t(y) * size_t(t.Pitch);
    for (int32_t x = x0; x < x1; ++x) far = std::min(far, d[x]);
  }
  return far;
}

// False when every pixel of the rectangle already holds something at least as near as
// nearestW, so that nothing of the triangle can show.
bool MayShow(const RasterTarget& t, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
             float nearestW) {
  if (!t.TileFar) return true;
  for (int32_t ty = y0 >> kTileShift; ty <= (y1 - 1) >> kTileShift; ++ty) {
    for (int32_t tx = x0 >> kTileShift; tx <= (x1 - 1) >> kTileShift; ++tx) {
      const size_t i = size_t(ty) * size_t(t.TilesAcross) + size_t(tx);
      if (t.TileDirty[i]) {
        t.TileFar[i] = TileFarthest(t, tx, ty);
        t.TileDirty[i] = 0;
      }
      if (nearestW > t.TileFar[i]) return true;
    }
  }
  return false;
}

void MarkDrawn(const RasterTarget& t, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  if (!t.TileFar) return;
  for (int32_t ty = y0 >> kTileShift; ty <= (y1 - 1) >> kTileShift; ++ty) {
    for (int32_t tx = x0 >> kTileShift; tx <= (x1 - 1) >> kTileShift; ++tx) {
      t.TileDirty[size_t(ty) * size_t(t.TilesAcross) + size_t(tx)] = 1;
    }
  }
}

}  // namespace

void DrawTriangle(const RasterTarget& target, const RasterFace& face, const RasterVert& a,
                  const RasterVert& b, const RasterVert& c) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  const float area = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
  if (area == 0 || !std::isfinite(area)) return;
  const float inv = 1.0f / area;
  const float e1x = b.X - a.X, e1y = b.Y - a.Y, e2x = c.X - a.X, e2y = c.Y - a.Y;
  Planes p{};
  p.X0 = a.X;
  p.Y0 = a.Y;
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

  const RasterVert* v[3] = {&a, &b, &c};
  std::sort(v, v + 3, [](const RasterVert* l, const RasterVert* r) { return l->Y < r->Y; });
  const RasterVert &top = *v[0], &mid = *v[1], &bot = *v[2];
  const int32_t y0 = FirstCentre(top.Y, target.ClipTop, target.ClipBottom);
  const int32_t y1 = FirstCentre(bot.Y, target.ClipTop, target.ClipBottom);
  if (y0 >= y1) return;
  const int32_t bx0 = FirstCentre(std::min({a.X, b.X, c.X}), target.ClipLeft, target.ClipRight);
  const int32_t bx1 = FirstCentre(std::max({a.X, b.X, c.X}), target.ClipLeft, target.ClipRight);
  if (bx0 >= bx1) return;
  if (!MayShow(target, bx0, bx1, y0, y1, std::max({a.W, b.W, c.W}))) return;

  TexelSampler sampler{};
  if (face.Texture) {
    sampler.Texels = face.Texture->Texels.data();
    sampler.Width = face.Texture->Width;
    sampler.Height = face.Texture->Height;
    sampler.MaskX = PowerMask(sampler.Width);
    sampler.MaskY = PowerMask(sampler.Height);
    sampler.FWidth = float(sampler.Width);
    sampler.FHeight = float(sampler.Height);
  }
  const int bits = (face.Texture ? 1 : 0) | (face.Texture && face.Decal ? 2 : 0) |
                   (target.Fog ? 4 : 0) | (face.Alpha < 256 ? 8 : 0);
  const SpanFn span = kSpans[bits];

  const float longDx = (bot.X - top.X) / (bot.Y - top.Y);
  for (int32_t y = y0; y < y1; ++y) {
    const float yc = float(y) + 0.5f;
    const float xLong = top.X + (yc - top.Y) * longDx;
    float xShort;
    if (yc < mid.Y) {
      xShort = top.X + (yc - top.Y) * ((mid.X - top.X) / (mid.Y - top.Y));
    } else {
      xShort = bot.Y > mid.Y ? mid.X + (yc - mid.Y) * ((bot.X - mid.X) / (bot.Y - mid.Y)) : mid.X;
    }
    const float left = std::min(xLong, xShort), right = std::max(xLong, xShort);
    const int32_t xa = FirstCentre(left, target.ClipLeft, target.ClipRight);
    const int32_t xb = FirstCentre(right, target.ClipLeft, target.ClipRight);
    if (xa < xb) span(target, face, sampler, p, y, xa, xb);
  }
  if (face.Alpha >= 256) MarkDrawn(target, bx0, bx1, y0, y1);
}

}  // namespace rm
