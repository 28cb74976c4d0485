// The filler of a triangle's rows: depth tests a run of pixels at a time, sets up the
// runs in front four at a time, and shades them.
#include "platform/rm/raster_span.h"

#include <algorithm>

#include "platform/rm/raster_lanes.h"

namespace rm {

namespace {

// What every run of a span shares.
struct SpanRow {
  uint16_t* Pixel;
  float* Depth;
  float Dy;
  float FogRange, FogScale;
  uint32_t FogRgb[3];
  uint16_t FogPixel;
#if defined(__SSE2__)
  LanePlanes Lanes;
#endif
};

// What a run steps from its first pixel to its last, as SetUpRun or SetUpRuns find it
// (each fills what the run's kind reads).
struct RunSetup {
  int64_t Fu = 0, Fv = 0, DFu = 0, DFv = 0;  // texel position in 16.16 and its step
  int32_t Keep0 = 65536, Keep1 = 65536;      // fog keep shares at the ends
  Shading Shade;
#if defined(__SSE2__)
  bool Paired = false;  // set up for a paired texture: Steps instead of Fu, Fv, DFu, DFv
  TexelSteps Steps;
#endif
};

// The run's ends found exactly; steps is n - 1, at least 1.
template <bool Textured, bool Fog>
void SetUpRun(const RasterTarget& target, const TexelSampler& sampler, const Planes& p,
              const SpanRow& row, float ex, float lx, int32_t steps, RunSetup& s) {
  const float dy = row.Dy;
  // The fog share of the surface's own colour in 8.8: 65536 at the start, 0 at the end.
  auto keepAt = [&](float z) -> int32_t {
    if (row.FogRange <= 0) return z < target.FogEnd ? 65536 : 0;
    const float k = (target.FogEnd - z) * row.FogScale;
    return k <= 0 ? 0 : k >= 65536 ? 65536 : int32_t(k);
  };
  // Ends of the run; w stays above 0 inside the triangle, the guard covers rounding.
  const float w0 = std::max(p.W + p.WDx * ex + p.WDy * dy, 1e-20f);
  const float w1 = std::max(p.W + p.WDx * lx + p.WDy * dy, 1e-20f);
  const float z0 = 1.0f / w0, z1 = 1.0f / w1;
  if constexpr (Textured) {
    const float u0 = (p.Uw + p.UwDx * ex + p.UwDy * dy) * z0 * sampler.FWidth - 0.5f;
    const float v0 = (p.Vw + p.VwDx * ex + p.VwDy * dy) * z0 * sampler.FHeight - 0.5f;
    const float u1 = (p.Uw + p.UwDx * lx + p.UwDy * dy) * z1 * sampler.FWidth - 0.5f;
    const float v1 = (p.Vw + p.VwDx * lx + p.VwDy * dy) * z1 * sampler.FHeight - 0.5f;
    s.Fu = Fixed16(u0);
    s.Fv = Fixed16(v0);
    s.DFu = (Fixed16(u1) - s.Fu) / steps;
    s.DFv = (Fixed16(v1) - s.Fv) / steps;
  }
  if constexpr (Fog) {
    s.Keep0 = keepAt(z0);
    s.Keep1 = keepAt(z1);
  }
  auto mAt = [](float c, int32_t keep) { return int32_t((int64_t(Fixed(c)) * keep) >> 16); };
  auto fAt = [](uint32_t fogc, int32_t keep) {
    return int32_t(fogc * uint32_t(65536 - keep) >> 8);
  };
  const float r0 = p.R + p.RDx * ex + p.RDy * dy, r1 = p.R + p.RDx * lx + p.RDy * dy;
  const float g0 = p.G + p.GDx * ex + p.GDy * dy, g1 = p.G + p.GDx * lx + p.GDy * dy;
  const float b0 = p.B + p.BDx * ex + p.BDy * dy, b1 = p.B + p.BDx * lx + p.BDy * dy;
  const int32_t m[3] = {mAt(r0, s.Keep0), mAt(g0, s.Keep0), mAt(b0, s.Keep0)};
  const int32_t dm[3] = {(mAt(r1, s.Keep1) - m[0]) / steps, (mAt(g1, s.Keep1) - m[1]) / steps,
                         (mAt(b1, s.Keep1) - m[2]) / steps};
  int32_t f[3] = {0, 0, 0}, df[3] = {0, 0, 0};
  if constexpr (Fog) {
    for (int k = 0; k < 3; ++k) {
      f[k] = fAt(row.FogRgb[k], s.Keep0);
      df[k] = (fAt(row.FogRgb[k], s.Keep1) - f[k]) / steps;
    }
  }
  s.Shade = Shading(m, dm, f, df);
}

// Up to four runs of a span whose pixels are (partly) in front, waiting to be set up
// together.
struct RunBatch {
  static constexpr int32_t kSize = 4;
  alignas(16) int32_t X[kSize], N[kSize];
  uint32_t Passed[kSize];
  alignas(16) float Ws[kSize][kRun];
  int32_t Count = 0;
};

#if defined(__SSE2__)

// SetUpRun for the runs of a batch at once, a run in each lane, to the same values: every
// step is the scalar one's operation, and integer quotients come from float or double
// division, which truncates alike for numbers of these sizes. Runs whose values are not
// numbers, whose texel positions are huge or whose fog has no range go to SetUpRun.
template <bool Textured, bool Decal, bool Fog>
[[gnu::always_inline]] inline void SetUpRuns(const RasterTarget& target,
                                             const TexelSampler& sampler, const Planes& p,
                                             const SpanRow& row, RunBatch& batch, RunSetup* out) {
  const LanePlanes& lp = row.Lanes;
  for (int32_t j = batch.Count; j < RunBatch::kSize; ++j) {
    batch.X[j] = batch.X[0];
    batch.N[j] = batch.N[0];
  }
  const __m128i n = _mm_load_si128(reinterpret_cast<const __m128i*>(batch.N));
  const __m128i one = _mm_set1_epi32(1);
  const __m128 ex = _mm_sub_ps(
      _mm_add_ps(_mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(batch.X))),
                 _mm_set1_ps(0.5f)),
      lp.X0);
  const __m128 lx = _mm_add_ps(ex, _mm_cvtepi32_ps(_mm_sub_epi32(n, one)));
  // steps = n - 1, at least 1: runs have one pixel or more.
  const __m128i steps = _mm_sub_epi32(_mm_sub_epi32(n, one), _mm_cmpeq_epi32(n, one));
  const __m128i stepsHigh = _mm_srli_si128(steps, 8);
  const __m128 stepsF = _mm_cvtepi32_ps(steps);
  const __m128 zero = _mm_setzero_ps();
  auto number = [](__m128 a, __m128 b) { return _mm_cmpord_ps(a, b); };
  auto divide = [&](__m128i v) {  // truncating v / steps for |v| below 2^22
    return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(v), stepsF));
  };

  const __m128 we = lp.W.At(ex), wl = lp.W.At(lx);
  __m128 ok = number(we, wl);
  const __m128 z0 = _mm_div_ps(_mm_set1_ps(1.0f), _mm_max_ps(we, _mm_set1_ps(1e-20f)));
  const __m128 z1 = _mm_div_ps(_mm_set1_ps(1.0f), _mm_max_ps(wl, _mm_set1_ps(1e-20f)));
  alignas(16) int32_t fu[4], fv[4], dfu[4], dfv[4], keep0[4], keep1[4];
  const bool paired = Textured && !Decal && sampler.Pairs;
  __m128 rampU[4], rampV[4];
  __m128i nextU[4], nextV[4];
  if constexpr (Textured) {
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 fw = _mm_set1_ps(sampler.FWidth), fh = _mm_set1_ps(sampler.FHeight);
    const __m128 u0 = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(lp.Uw.At(ex), z0), fw), half);
    const __m128 v0 = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(lp.Vw.At(ex), z0), fh), half);
    const __m128 u1 = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(lp.Uw.At(lx), z1), fw), half);
    const __m128 v1 = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(lp.Vw.At(lx), z1), fh), half);
    // Below 2^14 texels, 16.16 positions and their differences fit 32 bits.
    auto small = [](__m128 a) {
      return _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), a), _mm_set1_ps(16384.0f));
    };
    ok = _mm_and_ps(ok,
                    _mm_and_ps(_mm_and_ps(small(u0), small(v0)), _mm_and_ps(small(u1), small(v1))));
    auto fixed = [](__m128 a) { return _mm_cvttps_epi32(_mm_mul_ps(a, _mm_set1_ps(65536.0f))); };
    const __m128i fu0 = fixed(u0), fv0 = fixed(v0);
    // Texel steps may reach 2^31, beyond what float division truncates right.
    auto divideWide = [&](__m128i v) {
      const __m128i low = _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(v), _mm_cvtepi32_pd(steps)));
      const __m128i high = _mm_cvttpd_epi32(
          _mm_div_pd(_mm_cvtepi32_pd(_mm_srli_si128(v, 8)), _mm_cvtepi32_pd(stepsHigh)));
      return _mm_unpacklo_epi64(low, high);
    };
    auto store = [](int32_t* to, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(to), v); };
    const __m128i du = divideWide(_mm_sub_epi32(fixed(u1), fu0));
    const __m128i dv = divideWide(_mm_sub_epi32(fixed(v1), fv0));
    if (paired) {
      // Each run's TexelSteps.
      auto ramps = [](__m128i first, __m128i step, __m128* out, __m128i* next) {
        const __m128i r1 = _mm_add_epi32(first, step), r2 = _mm_add_epi32(r1, step);
        out[0] = _mm_castsi128_ps(first);
        out[1] = _mm_castsi128_ps(r1);
        out[2] = _mm_castsi128_ps(r2);
        out[3] = _mm_castsi128_ps(_mm_add_epi32(r2, step));
        _MM_TRANSPOSE4_PS(out[0], out[1], out[2], out[3]);
        const __m128i four = _mm_slli_epi32(step, 2);
        next[0] = _mm_shuffle_epi32(four, 0x00);
        next[1] = _mm_shuffle_epi32(four, 0x55);
        next[2] = _mm_shuffle_epi32(four, 0xAA);
        next[3] = _mm_shuffle_epi32(four, 0xFF);
      };
      ramps(fu0, du, rampU, nextU);
      ramps(fv0, dv, rampV, nextV);
    } else {
      store(fu, fu0);
      store(fv, fv0);
      store(dfu, du);
      store(dfv, dv);
    }
  }
  __m128i k0 = _mm_set1_epi32(65536), k1 = k0;
  __m128 rest0 = zero, rest1 = zero;  // 65536 - keep
  if constexpr (Fog) {
    const __m128 end = _mm_set1_ps(target.FogEnd), scale = _mm_set1_ps(row.FogScale);
    const __m128 a = _mm_mul_ps(_mm_sub_ps(end, z0), scale);
    const __m128 b = _mm_mul_ps(_mm_sub_ps(end, z1), scale);
    ok = _mm_and_ps(ok, number(a, b));
    if (!(row.FogRange > 0)) ok = zero;
    const __m128 top = _mm_set1_ps(65536.0f);
    k0 = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(a, zero), top));
    k1 = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(b, zero), top));
    rest0 = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_set1_epi32(65536), k0));
    rest1 = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_set1_epi32(65536), k1));
  }
  _mm_store_si128(reinterpret_cast<__m128i*>(keep0), k0);
  _mm_store_si128(reinterpret_cast<__m128i*>(keep1), k1);
  // Per channel b, g, r: lit share m and fog share f with their steps.
  __m128 m[4], dm[4], f[4], df[4];
  const LanePlanes::Plane* planes[3] = {&lp.B, &lp.G, &lp.R};
#pragma GCC unroll 3
  for (int32_t c = 0; c < 3; ++c) {
    const __m128 ce = planes[c]->At(ex), cl = planes[c]->At(lx);
    ok = _mm_and_ps(ok, number(ce, cl));
    auto fixedColour = [zero](__m128 a) {
      const __m128 clamped = _mm_min_ps(_mm_max_ps(a, zero), _mm_set1_ps(256.0f));
      return _mm_cvttps_epi32(_mm_mul_ps(clamped, _mm_set1_ps(256.0f)));
    };
    __m128i m0 = fixedColour(ce), m1 = fixedColour(cl);
    __m128i f0 = _mm_setzero_si128(), fStep = f0;
    if constexpr (Fog) {
      m0 = MulShift16(m0, k0);
      m1 = MulShift16(m1, k1);
      // fogc (65536 - keep) >> 8, below 2^24 before the shift.
      const __m128 fogc = _mm_set1_ps(float(row.FogRgb[2 - c])), eighth = _mm_set1_ps(1.0f / 256);
      f0 = _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(fogc, rest0), eighth));
      fStep =
          divide(_mm_sub_epi32(_mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(fogc, rest1), eighth)), f0));
    }
    const __m128 scale = _mm_set1_ps(1.0f / 65536);
    m[c] = _mm_mul_ps(_mm_cvtepi32_ps(m0), scale);
    dm[c] = _mm_mul_ps(_mm_cvtepi32_ps(divide(_mm_sub_epi32(m1, m0))), scale);
    f[c] = _mm_castsi128_ps(f0);
    df[c] = _mm_castsi128_ps(fStep);
  }
  m[3] = dm[3] = f[3] = df[3] = zero;
  // A channel in each vector to a run in each.
  _MM_TRANSPOSE4_PS(m[0], m[1], m[2], m[3]);
  _MM_TRANSPOSE4_PS(dm[0], dm[1], dm[2], dm[3]);
  if constexpr (Fog) {
    _MM_TRANSPOSE4_PS(f[0], f[1], f[2], f[3]);
    _MM_TRANSPOSE4_PS(df[0], df[1], df[2], df[3]);
  }
  // Every lane is written (the unused ones too, harmlessly) so that nothing goes through
  // memory; runs the lanes could not take are then set up again by SetUpRun.
#pragma GCC unroll 4
  for (int32_t j = 0; j < RunBatch::kSize; ++j) {
    RunSetup& s = out[j];
    if constexpr (Textured) {
      if (paired) {
        s.Paired = true;
        s.Steps.U = _mm_castps_si128(rampU[j]);
        s.Steps.V = _mm_castps_si128(rampV[j]);
        s.Steps.NextU = nextU[j];
        s.Steps.NextV = nextV[j];
      } else {
        s.Fu = fu[j];
        s.Fv = fv[j];
        s.DFu = dfu[j];
        s.DFv = dfv[j];
      }
    }
    s.Keep0 = keep0[j];
    s.Keep1 = keep1[j];
    s.Shade.M = m[j];
    s.Shade.MStep = dm[j];
    s.Shade.F = _mm_castps_si128(f[j]);
    s.Shade.FStep = _mm_castps_si128(df[j]);
  }
  const uint32_t good = uint32_t(_mm_movemask_ps(ok));
  for (int32_t j = 0; j < batch.Count; ++j) {
    if (good >> j & 1) continue;
    const float e = float(batch.X[j]) + 0.5f - p.X0, l = e + float(batch.N[j] - 1);
    out[j] = RunSetup{};
    SetUpRun<Textured, Fog>(target, sampler, p, row, e, l, std::max(batch.N[j] - 1, 1), out[j]);
  }
}

#endif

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

#if defined(__SSE2__)

// A whole run of a paired texture, every pixel in front: four pixels at a time, with
// their pixels and depths stored together.
template <bool Fog>
[[gnu::always_inline]] inline void ShadeWholeRun(const TexelSampler& sampler, const SpanRow& row,
                                                 const RunSetup& s, int32_t x, const float* ws) {
  TexelSteps at = s.Steps;
  Shading shade = s.Shade;
  __m128i packed[2];
  for (int32_t half = 0; half < 2; ++half, at.Advance()) {
    const TexelQuad quad(sampler, at);
    const __m128i c0 = shade.Unclamped<Fog>(quad.At<0>());
    shade.Step<Fog>();
    const __m128i c1 = shade.Unclamped<Fog>(quad.At<1>());
    shade.Step<Fog>();
    const __m128i c2 = shade.Unclamped<Fog>(quad.At<2>());
    shade.Step<Fog>();
    const __m128i c3 = shade.Unclamped<Fog>(quad.At<3>());
    shade.Step<Fog>();
    // The saturating packs clamp at 255 as Apply does.
    packed[half] = PackLanes(_mm_packus_epi16(_mm_packs_epi32(c0, c1), _mm_packs_epi32(c2, c3)));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(row.Pixel + x),
                   _mm_packs_epi32(packed[0], packed[1]));
  _mm_storeu_ps(row.Depth + x, _mm_load_ps(ws));
  _mm_storeu_ps(row.Depth + x + 4, _mm_load_ps(ws + 4));
}

#endif

// A run wholly in the fog: the fog colour wherever it is in front.
inline void FillFog(const SpanRow& row, int32_t x, int32_t n, const float* ws, uint32_t passed) {
#if defined(__SSE2__)
  if (passed == (1u << kRun) - 1) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row.Pixel + x),
                     _mm_set1_epi16(int16_t(row.FogPixel)));
    _mm_storeu_ps(row.Depth + x, _mm_load_ps(ws));
    _mm_storeu_ps(row.Depth + x + 4, _mm_load_ps(ws + 4));
    return;
  }
#endif
  for (int32_t i = 0; i < n; ++i) {
    if (passed >> i & 1) {
      row.Pixel[x + i] = row.FogPixel;
      row.Depth[x + i] = ws[i];
    }
  }
}

// One run of n pixels from x whose depths are ws, set up as s; passed marks those in front
// of what the target holds.
template <bool Textured, bool Decal, bool Fog, bool Blend>
[[gnu::always_inline]] inline void Run(const RasterFace& face, const TexelSampler& sampler,
                                       const SpanRow& row, const RunSetup& s, int32_t x, int32_t n,
                                       const float* ws, uint32_t passed) {
  if constexpr (Fog && !Decal && !Blend) {
    if (s.Keep0 == 0 && s.Keep1 == 0) {
      FillFog(row, x, n, ws, passed);
      return;
    }
  }
  // Texel positions step exactly as fu += dfu would.
  const int64_t fu = s.Fu, fv = s.Fv, dfu = s.DFu, dfv = s.DFv;
  if constexpr (!Textured) {
    ShadeRun<Blend>(face, row, x, n, ws, passed, s.Shade, [](int32_t, Own& own) {
      own = White();
      return true;
    });
  } else if constexpr (Decal) {
    ShadeRun<Blend>(face, row, x, n, ws, passed, s.Shade, [&](int32_t i, Own& own) {
      uint32_t texel;
      if (!Sample<true>(sampler, face.DecalColour, fu + i * dfu, fv + i * dfv, texel)) return false;
      own = Lanes(texel);
      return true;
    });
  } else {
#if defined(__SSE2__)
    if (s.Paired) {
      if (!Blend && passed == (1u << kRun) - 1) {
        ShadeWholeRun<Fog>(sampler, row, s, x, ws);
        return;
      }
      TexelSteps at = s.Steps;
      const TexelQuad first(sampler, at);
      at.Advance();
      const TexelQuad second(sampler, at);
      ShadeRun<Blend>(face, row, x, n, ws, passed, s.Shade, [&](int32_t i, Own& own) {
        own = i < 4 ? first.At(i) : second.At(i - 4);
        return true;
      });
    } else {
      ShadeRun<Blend>(face, row, x, n, ws, passed, s.Shade, [&](int32_t i, Own& own) {
        own = SampleLanes(sampler, fu + i * dfu, fv + i * dfv);
        return true;
      });
    }
#else
    ShadeRun<Blend>(face, row, x, n, ws, passed, s.Shade, [&](int32_t i, Own& own) {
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
#if defined(__SSE2__)
  row.Lanes = LanePlanes(p, row.Dy);
#endif
  RunBatch batch;
  // Runs are independent of each other, so shading them a batch later changes nothing.
  auto shadeBatch = [&] {
    RunSetup setups[RunBatch::kSize];
#if defined(__SSE2__)
    SetUpRuns<Textured, Decal, Fog>(target, sampler, p, row, batch, setups);
#else
    for (int32_t j = 0; j < batch.Count; ++j) {
      const float ex = float(batch.X[j]) + 0.5f - p.X0, lx = ex + float(batch.N[j] - 1);
      SetUpRun<Textured, Fog>(target, sampler, p, row, ex, lx, std::max(batch.N[j] - 1, 1),
                              setups[j]);
    }
#endif
    for (int32_t j = 0; j < batch.Count; ++j) {
      Run<Textured, Decal, Fog, Blend>(face, sampler, row, setups[j], batch.X[j], batch.N[j],
                                       batch.Ws[j], batch.Passed[j]);
    }
    batch.Count = 0;
  };
  const float dx0 = float(xa) + 0.5f - p.X0;
  float w = p.W + p.WDx * dx0 + p.WDy * row.Dy;
  for (int32_t x = xa; x < xb; x += kRun) {
    const int32_t n = std::min(kRun, xb - x);
    // A run hidden behind what the target holds costs only its depth tests.
    float* ws = batch.Ws[batch.Count];
    uint32_t passed = 0;
#if defined(__SSE2__)
    if (n == kRun) {
      const float w0 = w, w1 = w0 + p.WDx, w2 = w1 + p.WDx, w3 = w2 + p.WDx, w4 = w3 + p.WDx,
                  w5 = w4 + p.WDx, w6 = w5 + p.WDx, w7 = w6 + p.WDx;
      w = w7 + p.WDx;
      const __m128 low = _mm_setr_ps(w0, w1, w2, w3), high = _mm_setr_ps(w4, w5, w6, w7);
      _mm_store_ps(ws, low);
      _mm_store_ps(ws + 4, high);
      passed = uint32_t(_mm_movemask_ps(_mm_cmpgt_ps(low, _mm_loadu_ps(row.Depth + x)))) |
               uint32_t(_mm_movemask_ps(_mm_cmpgt_ps(high, _mm_loadu_ps(row.Depth + x + 4)))) << 4;
    } else
#endif
      for (int32_t i = 0; i < n; ++i, w += p.WDx) {
        ws[i] = w;
        passed |= uint32_t(w > row.Depth[x + i]) << i;
      }
    if (passed == 0) continue;
    if constexpr (Fog && !Decal && !Blend) {
      // Beyond the fog's end at both ends the run is all fog colour (its keep shares are 0
      // whatever the fog's range); the depths only tell which runs are worth the check.
      if (ws[0] * target.FogEnd < 0.99f && ws[n - 1] * target.FogEnd < 0.99f) {
        const float ex = float(x) + 0.5f - p.X0, lx = ex + float(n - 1);
        const float w0 = std::max(p.W + p.WDx * ex + p.WDy * row.Dy, 1e-20f);
        const float w1 = std::max(p.W + p.WDx * lx + p.WDy * row.Dy, 1e-20f);
        if (1.0f / w0 > target.FogEnd && 1.0f / w1 > target.FogEnd) {
          FillFog(row, x, n, ws, passed);
          continue;
        }
      }
    }
    batch.X[batch.Count] = x;
    batch.N[batch.Count] = n;
    batch.Passed[batch.Count] = passed;
    if (++batch.Count == RunBatch::kSize) shadeBatch();
  }
  if (batch.Count > 0) shadeBatch();
}

template <int Bits>
constexpr SpanFn SpanOf() {
  return &Span<(Bits & 1) != 0, (Bits & 2) != 0, (Bits & 4) != 0, (Bits & 8) != 0>;
}

constexpr SpanFn kSpans[16] = {SpanOf<0>(),  SpanOf<1>(),  SpanOf<2>(),  SpanOf<3>(),
                               SpanOf<4>(),  SpanOf<5>(),  SpanOf<6>(),  SpanOf<7>(),
                               SpanOf<8>(),  SpanOf<9>(),  SpanOf<10>(), SpanOf<11>(),
                               SpanOf<12>(), SpanOf<13>(), SpanOf<14>(), SpanOf<15>()};

}  // namespace

SpanFn SpanFor(bool textured, bool decal, bool fog, bool blend) {
  return kSpans[(textured ? 1 : 0) | (textured && decal ? 2 : 0) | (fog ? 4 : 0) | (blend ? 8 : 0)];
}

}  // namespace rm
