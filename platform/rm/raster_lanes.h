#pragma once
// The arithmetic of a row's runs: bilinear texels, lit and fogged colour, and the packing
// into RGB565. The SSE2 path (baseline on x86-64) gives the same pixels as the portable
// one: every lane does the scalar code's own operations on numbers small enough to be
// exact.
#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/rm/raster_span.h"

namespace rm {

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
inline constexpr int32_t kRun = 8;

#if defined(__SSE2__)

// A texel's own colour as 32-bit lanes b, g, r, x.
using Own = __m128i;

// Sample<false> from the bytes of four texels paired per channel (as PairedTexels holds
// them), with weights across = wx << 16 | (256 - wx) and down likewise in every lane: one
// multiply-add weighs each pair, with the same rounding as the scalar lerp.
[[gnu::always_inline]] inline Own BilinearPairs(__m128i pairs, __m128i across, __m128i down) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), across), 8);
  const __m128i bottom = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), across), 8);
  const __m128i column = _mm_or_si128(top, _mm_slli_epi32(bottom, 16));
  return _mm_srli_epi32(_mm_madd_epi16(column, down), 8);
}

// The 16 bytes of PairedTexels from the texel pairs upper (c00 c01) and lower (c10 c11).
inline __m128i PairsOf(__m128i upper, __m128i lower) {
  const __m128i quad = _mm_unpacklo_epi32(upper, lower);  // c00 c10 c01 c11
  return _mm_unpacklo_epi8(quad, _mm_srli_si128(quad, 8));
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
  return BilinearPairs(PairsOf(LoadPair(row0, x0, x1), LoadPair(row1, x0, x1)),
                       _mm_set1_epi32(Weights(wx)), _mm_set1_epi32(Weights(wy)));
}

// Texel positions (16.16) of a run four pixels at a time, first + i step as fu += dfu
// steps them, and four steps to the next four. Lanes past the run's end may wrap round;
// they are never used.
struct TexelSteps {
  __m128i U, V, NextU, NextV;

  void Advance() {
    U = _mm_add_epi32(U, NextU);
    V = _mm_add_epi32(V, NextV);
  }
};

// The paired blocks and weights of four pixels (textures with pairs only).
struct TexelQuad {
  alignas(16) int32_t Offset[4];  // of the pixels' blocks, in bytes
  __m128i Across, Down;           // the weights of BilinearPairs, a pixel in each lane
  const uint8_t* Pairs;

  TexelQuad(const TexelSampler& t, const TexelSteps& at) : Pairs(t.Pairs) {
    const __m128i byte = _mm_set1_epi32(0xFF), full = _mm_set1_epi32(256);
    const __m128i x0 = _mm_and_si128(_mm_srai_epi32(at.U, 16), _mm_set1_epi32(t.MaskX));
    const __m128i y0 = _mm_and_si128(_mm_srai_epi32(at.V, 16), _mm_set1_epi32(t.MaskY));
    const __m128i index = _mm_add_epi32(_mm_sll_epi32(y0, _mm_cvtsi32_si128(t.RowShift)), x0);
    _mm_store_si128(reinterpret_cast<__m128i*>(Offset), _mm_slli_epi32(index, 4));
    const __m128i wx = _mm_and_si128(_mm_srli_epi32(at.U, 8), byte);
    const __m128i wy = _mm_and_si128(_mm_srli_epi32(at.V, 8), byte);
    Across = _mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(full, wx));
    Down = _mm_or_si128(_mm_slli_epi32(wy, 16), _mm_sub_epi32(full, wy));
  }

  Own At(int32_t i, __m128i across, __m128i down) const {
    return BilinearPairs(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Pairs + Offset[i])),
                         across, down);
  }
  template <int I>
  Own At() const {
    return At(I, _mm_shuffle_epi32(Across, I * 0x55), _mm_shuffle_epi32(Down, I * 0x55));
  }
  Own At(int32_t i) const {
    alignas(16) int32_t across[4], down[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(across), Across);
    _mm_store_si128(reinterpret_cast<__m128i*>(down), Down);
    return At(i, _mm_set1_epi32(across[i]), _mm_set1_epi32(down[i]));
  }
};

inline Own Lanes(uint32_t rgb) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(rgb)), zero), zero);
}

inline Own White() { return _mm_set1_epi32(255); }

// PackRgb in each lane, sign-extended so that a signed pack keeps all 16 bits.
inline __m128i PackLanes(__m128i rgb) {
  const __m128i r = _mm_and_si128(_mm_srli_epi32(rgb, 8), _mm_set1_epi32(0xF800));
  const __m128i g = _mm_and_si128(_mm_srli_epi32(rgb, 5), _mm_set1_epi32(0x07E0));
  const __m128i b = _mm_and_si128(_mm_srli_epi32(rgb, 3), _mm_set1_epi32(0x001F));
  return _mm_srai_epi32(_mm_slli_epi32(_mm_or_si128(_mm_or_si128(r, g), b), 16), 16);
}

// Each component is (own * m >> 16) + (f >> 8), clamped at 255: m the lit colour times the
// fog's keep share, f the fog colour's share, both in 8.8 and stepped over the run. The
// products stay below 2^24, so float lanes hold them exactly, and m is kept divided by
// 65536, which is exact too.
struct Shading {
  __m128 M, MStep;  // lanes b, g, r, 0
  __m128i F, FStep;

  Shading() = default;
  Shading(__m128i m, __m128i dm, __m128i f, __m128i df) {
    const __m128 scale = _mm_set1_ps(1.0f / 65536);
    M = _mm_mul_ps(_mm_cvtepi32_ps(m), scale);
    MStep = _mm_mul_ps(_mm_cvtepi32_ps(dm), scale);
    F = f;
    FStep = df;
  }
  // From r, g, b.
  Shading(const int32_t m[3], const int32_t dm[3], const int32_t f[3], const int32_t df[3])
      : Shading(_mm_setr_epi32(m[2], m[1], m[0], 0), _mm_setr_epi32(dm[2], dm[1], dm[0], 0),
                _mm_setr_epi32(f[2], f[1], f[0], 0), _mm_setr_epi32(df[2], df[1], df[0], 0)) {}
  // Without fog f stays 0.
  template <bool Fog = true>
  void Step() {
    M = _mm_add_ps(M, MStep);
    if (Fog) F = _mm_add_epi32(F, FStep);
  }
  // Lanes b, g, r, 0 before the clamp at 255.
  template <bool Fog = true>
  __m128i Unclamped(Own own) const {
    const __m128i c = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(own), M));
    return Fog ? _mm_add_epi32(c, _mm_srai_epi32(F, 8)) : c;
  }
  // 0x00RRGGBB.
  uint32_t Apply(Own own) const {
    const __m128i c = Unclamped(own);
    const __m128i words = _mm_packs_epi32(c, c);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
  }
};

#else

using Own = uint32_t;  // 0x00RRGGBB

inline Own Lanes(uint32_t rgb) { return rgb; }
inline Own White() { return 0xFFFFFF; }

struct Shading {
  int32_t M[3], MStep[3], F[3], FStep[3];  // r, g, b

  Shading() = default;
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

#if defined(__SSE2__)

// The planes broadcast to every lane for a span, each with its row's part Dy dy.
struct LanePlanes {
  struct Plane {
    __m128 Base, Dx, Row;
    // Base + Dx ex + Dy dy, in the scalar code's order.
    __m128 At(__m128 ex) const { return _mm_add_ps(_mm_add_ps(Base, _mm_mul_ps(Dx, ex)), Row); }
  };
  Plane W, Uw, Vw, R, G, B;
  __m128 X0;

  LanePlanes() = default;
  LanePlanes(const Planes& p, float dy) {
    auto plane = [dy](float base, float dx, float ddy) {
      return Plane{_mm_set1_ps(base), _mm_set1_ps(dx), _mm_set1_ps(ddy * dy)};
    };
    W = plane(p.W, p.WDx, p.WDy);
    Uw = plane(p.Uw, p.UwDx, p.UwDy);
    Vw = plane(p.Vw, p.VwDx, p.VwDy);
    R = plane(p.R, p.RDx, p.RDy);
    G = plane(p.G, p.GDx, p.GDy);
    B = plane(p.B, p.BDx, p.BDy);
    X0 = _mm_set1_ps(p.X0);
  }
};

// (a * k) >> 16 in each 32-bit lane, a and k at most 65536.
inline __m128i MulShift16(__m128i a, __m128i k) {
  const __m128i even = _mm_srli_epi64(_mm_mul_epu32(a, k), 16);
  const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_si128(a, 4), _mm_srli_si128(k, 4)), 16);
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(3, 1, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(3, 1, 2, 0)));
}

#endif

}  // namespace rm
