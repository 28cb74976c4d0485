#include "platform/rm/raster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  int32_t RowShift;                     // log2 Width when both sizes are powers of two, else -1
  float FWidth, FHeight;

  int32_t WrapX(int32_t i) const {
    return MaskX >= 0 ? (i & MaskX) : ((i % Width) + Width) % Width;
  }
  int32_t WrapY(int32_t i) const {
    return MaskY >= 0 ? (i & MaskY) : ((i % Height) + Height) % Height;
  }
};

int32_t PowerMask(int32_t n) { return (n & (n - 1)) == 0 ? n - 1 : -1; }

int32_t Log2(int32_t n) {
  int32_t s = 0;
  while ((1 << s) < n) ++s;
  return s;
}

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

// Pack of 0x00RRGGBB.
inline uint16_t PackRgb(uint32_t rgb) {
  return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

// A colour component (256 = full) in 8.8 fixed point, clamped.
inline int32_t Fixed(float c) { return c <= 0 ? 0 : c >= 256 ? 65536 : int32_t(c * 256.0f); }

inline int64_t Fixed16(float texels) { return int64_t(Tame(texels) * 65536.0f); }

// Pixels are done in runs of up to kRun: depth is exact at every pixel, while texture
// position, colour and fog are found exactly at both ends of the run and stepped
// linearly between them.
constexpr int32_t kRun = 8;

#if defined(__SSE2__)

// A texel's own colour as 32-bit lanes b, g, r, x.
using Own = __m128i;

// Sample<false> of the texel pairs upper (c00 c01) and lower (c10 c11), with weights
// across = wx << 16 | (256 - wx) and down likewise: the bytes are paired per channel so
// that one multiply-add weighs each pair, with the same rounding as the scalar lerp.
[[gnu::always_inline]] inline Own Bilinear(__m128i upper, __m128i lower, int32_t across,
                                           int32_t down) {
  const __m128i quad = _mm_unpacklo_epi32(upper, lower);  // c00 c10 c01 c11
  const __m128i pairs = _mm_unpacklo_epi8(quad, _mm_srli_si128(quad, 8));
  const __m128i zero = _mm_setzero_si128();
  const __m128i h = _mm_set1_epi32(across);
  const __m128i top = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), h), 8);
  const __m128i bottom = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), h), 8);
  const __m128i column = _mm_or_si128(top, _mm_slli_epi32(bottom, 16));
  return _mm_srli_epi32(_mm_madd_epi16(column, _mm_set1_epi32(down)), 8);
}

inline __m128i LoadPair(const uint32_t* row, int32_t x0, int32_t x1) {
  if (x1 == x0 + 1) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x0));
  return _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(row[x0])),
                            _mm_cvtsi32_si128(int32_t(row[x1])));
}

inline int32_t Weights(int32_t w) { return (w << 16) | (256 - w); }

// Sample<false> at any texel position and size.
inline Own SampleLanes(const TexelSampler& t, int64_t fu, int64_t fv) {
  const int32_t ix = int32_t(fu >> 16), iy = int32_t(fv >> 16);
  const int32_t wx = int32_t(fu >> 8) & 0xFF, wy = int32_t(fv >> 8) & 0xFF;
  const int32_t x0 = t.WrapX(ix), x1 = t.WrapX(ix + 1);
  const uint32_t* row0 = t.Texels + size_t(t.WrapY(iy)) * size_t(t.Width);
  const uint32_t* row1 = t.Texels + size_t(t.WrapY(iy + 1)) * size_t(t.Width);
  return Bilinear(LoadPair(row0, x0, x1), LoadPair(row1, x0, x1), Weights(wx), Weights(wy));
}

// The texel addresses and weights of a whole run at once, for power-of-two textures and
// positions that fit 32 bits (every sane one).
struct TexelRun {
  alignas(16) int32_t Upper[kRun], Lower[kRun], Across[kRun], Down[kRun];
  uint32_t Wraps;  // the pixels whose right texels wrap round to column 0
  const uint32_t* Texels;
  int32_t MaskX;

  static bool Fits(int64_t a, int64_t b) {
    constexpr int64_t kLimit = int64_t(1) << 30;
    return a > -kLimit && a < kLimit && b > -kLimit && b < kLimit;
  }

  TexelRun(const TexelSampler& t, int64_t fu, int64_t dfu, int64_t fv, int64_t dfv)
      : Texels(t.Texels), MaskX(t.MaskX) {
    // Lanes past the run's end may wrap round; they are never used.
    const uint32_t u = uint32_t(fu), du = uint32_t(dfu), v = uint32_t(fv), dv = uint32_t(dfv);
    const __m128i maskX = _mm_set1_epi32(t.MaskX), maskY = _mm_set1_epi32(t.MaskY);
    const __m128i one = _mm_set1_epi32(1), byte = _mm_set1_epi32(0xFF);
    const __m128i full = _mm_set1_epi32(256);
    const __m128i shift = _mm_cvtsi32_si128(t.RowShift);
    Wraps = 0;
    for (int32_t half = 0; half < kRun; half += 4) {
      const uint32_t k = uint32_t(half);
      const __m128i pu = _mm_setr_epi32(int32_t(u + k * du), int32_t(u + (k + 1) * du),
                                        int32_t(u + (k + 2) * du), int32_t(u + (k + 3) * du));
      const __m128i pv = _mm_setr_epi32(int32_t(v + k * dv), int32_t(v + (k + 1) * dv),
                                        int32_t(v + (k + 2) * dv), int32_t(v + (k + 3) * dv));
      const __m128i ix = _mm_srai_epi32(pu, 16), iy = _mm_srai_epi32(pv, 16);
      const __m128i x0 = _mm_and_si128(ix, maskX);
      const __m128i row0 = _mm_sll_epi32(_mm_and_si128(iy, maskY), shift);
      const __m128i row1 = _mm_sll_epi32(_mm_and_si128(_mm_add_epi32(iy, one), maskY), shift);
      const __m128i wx = _mm_and_si128(_mm_srli_epi32(pu, 8), byte);
      const __m128i wy = _mm_and_si128(_mm_srli_epi32(pv, 8), byte);
      auto store = [half](int32_t* to, __m128i v) {
        _mm_store_si128(reinterpret_cast<__m128i*>(to + half), v);
      };
      store(Upper, _mm_add_epi32(row0, x0));
      store(Lower, _mm_add_epi32(row1, x0));
      store(Across, _mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(full, wx)));
      store(Down, _mm_or_si128(_mm_slli_epi32(wy, 16), _mm_sub_epi32(full, wy)));
      Wraps |= uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(x0, maskX)))) << half;
    }
  }

  Own At(int32_t i) const {
    const uint32_t* upper = Texels + Upper[i];
    const uint32_t* lower = Texels + Lower[i];
    const int32_t right = (Wraps >> i & 1) ? -MaskX : 1;
    return Bilinear(LoadPair(upper, 0, right), LoadPair(lower, 0, right), Across[i], Down[i]);
  }
};

inline Own Lanes(uint32_t rgb) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(rgb)), zero), zero);
}

inline Own White() { return _mm_set1_epi32(255); }

// Each component is (own * m >> 16) + (f >> 8), clamped at 255: m the lit colour times the
// fog's keep share, f the fog colour's share, both in 8.8 and stepped over the run. The
// products stay below 2^24, so float lanes hold them exactly, and m is kept divided by
// 65536, which is exact too.
struct Shading {
  __m128 M, MStep;  // lanes b, g, r, 0
  __m128i F, FStep;

  Shading(const int32_t m[3], const int32_t dm[3], const int32_t f[3], const int32_t df[3]) {
    const __m128 scale = _mm_set1_ps(1.0f / 65536);
    M = _mm_mul_ps(_mm_setr_ps(float(m[2]), float(m[1]), float(m[0]), 0), scale);
    MStep = _mm_mul_ps(_mm_setr_ps(float(dm[2]), float(dm[1]), float(dm[0]), 0), scale);
    F = _mm_setr_epi32(f[2], f[1], f[0], 0);
    FStep = _mm_setr_epi32(df[2], df[1], df[0], 0);
  }
  void Step() {
    M = _mm_add_ps(M, MStep);
    F = _mm_add_epi32(F, FStep);
  }
  // 0x00RRGGBB.
  uint32_t Apply(Own own) const {
    __m128i c = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(own), M));
    c = _mm_add_epi32(c, _mm_srai_epi32(F, 8));
    c = _mm_packs_epi32(c, c);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(c, c)));
  }
};

#else

using Own = uint32_t;  // 0x00RRGGBB

inline Own Lanes(uint32_t rgb) { return rgb; }
inline Own White() { return 0xFFFFFF; }

struct Shading {
  int32_t M[3], MStep[3], F[3], FStep[3];  // r, g, b

  Shading(const int32_t m[3], const int32_t dm[3], const int32_t f[3], const int32_t df[3]) {
    for (int k = 0; k < 3; ++k) {
      M[k] = m[k];
      MStep[k] = dm[k];
      F[k] = f[k];
      FStep[k] = df[k];
    }
  }
  void Step() {
    for (int k = 0; k < 3; ++k) {
      M[k] += MStep[k];
      F[k] += FStep[k];
    }
  }
  uint32_t Apply(Own own) const {
    uint32_t rgb = 0;
    for (int k = 0; k < 3; ++k) {
      const uint32_t o = (own >> (16 - 8 * k)) & 0xFF;
      const uint32_t c = ((o * uint32_t(M[k])) >> 16) + uint32_t(F[k] >> 8);
      rgb |= std::min(c, 255u) << (16 - 8 * k);
    }
    return rgb;
  }
};

#endif

struct SpanRow {
  uint16_t* Pixel;
  float* Depth;
  float Dy;
  float FogRange, FogScale;
  uint32_t FogRgb[3];
  uint16_t FogPixel;
};

// Shades the passed pixels of a run; ownAt(i, own) gives pixel i's own colour, or false
// for a discarded texel.
template <bool Blend, class OwnAt>
[[gnu::always_inline]] inline void ShadeRun(const RasterFace& face, const SpanRow& row, int32_t x,
                                            int32_t n, const float* ws, uint32_t passed,
                                            Shading shade, OwnAt ownAt) {
  for (int32_t i = 0; i < n; ++i, shade.Step()) {
    if (!(passed >> i & 1)) continue;
    Own own;
    if (!ownAt(i, own)) continue;
    const uint32_t rgb = shade.Apply(own);
    if constexpr (Blend) {
      const uint32_t a = uint32_t(face.Alpha);
      const uint16_t d = row.Pixel[x + i];
      const uint32_t d5 = d >> 11, d6 = (d >> 5) & 0x3F, d5b = d & 0x1F;
      const uint32_t dr8 = (d5 << 3) | (d5 >> 2), dg8 = (d6 << 2) | (d6 >> 4),
                     db8 = (d5b << 3) | (d5b >> 2);
      const uint32_t cr = ((rgb >> 16) * a + dr8 * (256 - a)) >> 8;
      const uint32_t cg = (((rgb >> 8) & 0xFF) * a + dg8 * (256 - a)) >> 8;
      const uint32_t cb = ((rgb & 0xFF) * a + db8 * (256 - a)) >> 8;
      row.Pixel[x + i] = Pack(cr, cg, cb);
    } else {
      row.Depth[x + i] = ws[i];
      row.Pixel[x + i] = PackRgb(rgb);
    }
  }
}

// One run of n pixels from x whose depths are ws; passed marks those in front of what the
// target holds. Full runs divide by the constant kRun - 1.
template <bool Textured, bool Decal, bool Fog, bool Blend, bool Full>
[[gnu::always_inline]] inline void Run(const RasterTarget& target, const RasterFace& face,
                                       const TexelSampler& sampler, const Planes& p,
                                       const SpanRow& row, int32_t x, int32_t n, const float* ws,
                                       uint32_t passed) {
  const int32_t steps = Full ? kRun - 1 : n > 1 ? n - 1 : 1;
  auto divide = [steps](auto v) {
    return Full ? v / decltype(v)(kRun - 1) : v / decltype(v)(steps);
  };
  const float dy = row.Dy;
  // The fog share of the surface's own colour in 8.8: 65536 at the start, 0 at the end.
  auto keepAt = [&](float z) -> int32_t {
    if (row.FogRange <= 0) return z < target.FogEnd ? 65536 : 0;
    const float k = (target.FogEnd - z) * row.FogScale;
    return k <= 0 ? 0 : k >= 65536 ? 65536 : int32_t(k);
  };
  const float ex = float(x) + 0.5f - p.X0, lx = ex + float(n - 1);
  // Ends of the run; w stays above 0 inside the triangle, the guard covers rounding.
  const float w0 = std::max(p.W + p.WDx * ex + p.WDy * dy, 1e-20f);
  const float w1 = std::max(p.W + p.WDx * lx + p.WDy * dy, 1e-20f);
  const float z0 = 1.0f / w0, z1 = 1.0f / w1;
  int64_t fu = 0, fv = 0, dfu = 0, dfv = 0, fuEnd = 0, fvEnd = 0;
  if constexpr (Textured) {
    const float u0 = (p.Uw + p.UwDx * ex + p.UwDy * dy) * z0 * sampler.FWidth - 0.5f;
    const float v0 = (p.Vw + p.VwDx * ex + p.VwDy * dy) * z0 * sampler.FHeight - 0.5f;
    const float u1 = (p.Uw + p.UwDx * lx + p.UwDy * dy) * z1 * sampler.FWidth - 0.5f;
    const float v1 = (p.Vw + p.VwDx * lx + p.VwDy * dy) * z1 * sampler.FHeight - 0.5f;
    fu = Fixed16(u0);
    fv = Fixed16(v0);
    fuEnd = Fixed16(u1);
    fvEnd = Fixed16(v1);
    dfu = divide(fuEnd - fu);
    dfv = divide(fvEnd - fv);
  }
  int32_t keep0 = 65536, keep1 = 65536;
  if constexpr (Fog) {
    keep0 = keepAt(z0);
    keep1 = keepAt(z1);
    if constexpr (!Decal && !Blend) {
      if (keep0 == 0 && keep1 == 0) {
        for (int32_t i = 0; i < n; ++i) {
          if (passed >> i & 1) {
            row.Pixel[x + i] = row.FogPixel;
            row.Depth[x + i] = ws[i];
          }
        }
        return;
      }
    }
  }
  auto mAt = [](float c, int32_t keep) { return int32_t((int64_t(Fixed(c)) * keep) >> 16); };
  auto fAt = [](uint32_t fogc, int32_t keep) {
    return int32_t(fogc * uint32_t(65536 - keep) >> 8);
  };
  const float r0 = p.R + p.RDx * ex + p.RDy * dy, r1 = p.R + p.RDx * lx + p.RDy * dy;
  const float g0 = p.G + p.GDx * ex + p.GDy * dy, g1 = p.G + p.GDx * lx + p.GDy * dy;
  const float b0 = p.B + p.BDx * ex + p.BDy * dy, b1 = p.B + p.BDx * lx + p.BDy * dy;
  const int32_t m[3] = {mAt(r0, keep0), mAt(g0, keep0), mAt(b0, keep0)};
  const int32_t dm[3] = {divide(mAt(r1, keep1) - m[0]), divide(mAt(g1, keep1) - m[1]),
                         divide(mAt(b1, keep1) - m[2])};
  int32_t f[3] = {0, 0, 0}, df[3] = {0, 0, 0};
  if constexpr (Fog) {
    for (int k = 0; k < 3; ++k) {
      f[k] = fAt(row.FogRgb[k], keep0);
      df[k] = divide(fAt(row.FogRgb[k], keep1) - f[k]);
    }
  }
  const Shading shade(m, dm, f, df);
  // Texel positions step exactly as fu += dfu would.
  if constexpr (!Textured) {
    ShadeRun<Blend>(face, row, x, n, ws, passed, shade, [](int32_t, Own& own) {
      own = White();
      return true;
    });
  } else if constexpr (Decal) {
    ShadeRun<Blend>(face, row, x, n, ws, passed, shade, [&](int32_t i, Own& own) {
      uint32_t texel;
      if (!Sample<true>(sampler, face.DecalColour, fu + i * dfu, fv + i * dfv, texel)) return false;
      own = Lanes(texel);
      return true;
    });
  } else {
#if defined(__SSE2__)
    if (sampler.RowShift >= 0 && TexelRun::Fits(fu, fuEnd) && TexelRun::Fits(fv, fvEnd)) {
      const TexelRun texels(sampler, fu, dfu, fv, dfv);
      ShadeRun<Blend>(face, row, x, n, ws, passed, shade, [&](int32_t i, Own& own) {
        own = texels.At(i);
        return true;
      });
    } else {
      ShadeRun<Blend>(face, row, x, n, ws, passed, shade, [&](int32_t i, Own& own) {
        own = SampleLanes(sampler, fu + i * dfu, fv + i * dfv);
        return true;
      });
    }
#else
    ShadeRun<Blend>(face, row, x, n, ws, passed, shade, [&](int32_t i, Own& own) {
      Sample<false>(sampler, 0, fu + i * dfu, fv + i * dfv, own);
      return true;
    });
#endif
  }
}

template <bool Textured, bool Decal, bool Fog, bool Blend>
void Span(const RasterTarget& target, const RasterFace& face, const TexelSampler& sampler,
          const Planes& p, int32_t y, int32_t xa, int32_t xb) {
  SpanRow row;
  row.Dy = float(y) + 0.5f - p.Y0;
  row.Pixel = target.Pixels + size_t(y) * size_t(target.Pitch);
  row.Depth = target.Depth + size_t(y) * size_t(target.Pitch);
  row.FogRange = target.FogEnd - target.FogStart;
  row.FogScale = row.FogRange > 0 ? 65536.0f / row.FogRange : 0.0f;
  row.FogRgb[0] = (target.FogColour >> 16) & 0xFF;
  row.FogRgb[1] = (target.FogColour >> 8) & 0xFF;
  row.FogRgb[2] = target.FogColour & 0xFF;
  row.FogPixel = Pack(row.FogRgb[0], row.FogRgb[1], row.FogRgb[2]);
  const float dx0 = float(xa) + 0.5f - p.X0;
  float w = p.W + p.WDx * dx0 + p.WDy * row.Dy;
  for (int32_t x = xa; x < xb; x += kRun) {
    const int32_t n = std::min(kRun, xb - x);
    // A run hidden behind what the target holds costs only its depth tests.
    float ws[kRun];
    uint32_t passed = 0;
    for (int32_t i = 0; i < n; ++i, w += p.WDx) {
      ws[i] = w;
      passed |= uint32_t(w > row.Depth[x + i]) << i;
    }
    if (passed == 0) continue;
    if (n == kRun) {
      Run<Textured, Decal, Fog, Blend, true>(target, face, sampler, p, row, x, n, ws, passed);
    } else {
      Run<Textured, Decal, Fog, Blend, false>(target, face, sampler, p, row, x, n, ws, passed);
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
    sampler.RowShift = sampler.MaskX >= 0 && sampler.MaskY >= 0 ? Log2(sampler.Width) : -1;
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
