#pragma once
// The 24-bit canvas every picture and texture of the sample installation is painted on.
// Header-only so that the tests can check the key-colour rule without linking mkdata.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace mkdata::art {

struct Rgb {
  uint8_t R = 0, G = 0, B = 0;
  constexpr bool operator==(const Rgb&) const = default;
};

// RGB(0, 128, 0) is transparent in every picture.
inline constexpr Rgb kKey{0, 128, 0};

// Colours that become the key once the game turns them into 16-bit pixels. Red and blue up
// to 7 cover both rounding and truncating conversions; only green decides, so moving it out
// of 128-131 is the smallest change that keeps the colour.
inline constexpr bool NearKey(Rgb c) { return c.R <= 7 && c.B <= 7 && c.G >= 128 && c.G <= 131; }
inline constexpr Rgb OffKey(Rgb c) {
  if (NearKey(c)) c.G = c.G < 130 ? 127 : 132;
  return c;
}
// Textures with black decal transparency keep their drawn pixels clear of black (anything
// that a 5-6-5 conversion turns into 0).
inline constexpr Rgb OffBlack(Rgb c) {
  if (c.R <= 7 && c.G <= 3 && c.B <= 7) c = Rgb{10, 8, 10};
  return c;
}

inline uint8_t Clamp8(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }
inline Rgb Mix(Rgb a, Rgb b, double t) {
  return {Clamp8(a.R + (b.R - a.R) * t), Clamp8(a.G + (b.G - a.G) * t),
          Clamp8(a.B + (b.B - a.B) * t)};
}
inline Rgb Scale(Rgb a, double f) { return {Clamp8(a.R * f), Clamp8(a.G * f), Clamp8(a.B * f)}; }
inline Rgb Hex(uint32_t v) { return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// Integer hash noise with a fixed seed: every run paints the same pixels.
inline uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
inline double Noise01(int32_t x, int32_t y, uint32_t seed) {
  return (Hash(x, y, seed) & 0xFFFF) / 65535.0;
}
// Smooth value noise with period wrap (textures tile when period divides their size).
inline double ValueNoise(double x, double y, int32_t period, uint32_t seed) {
  int32_t x0 = int32_t(std::floor(x)), y0 = int32_t(std::floor(y));
  double fx = x - x0, fy = y - y0;
  auto at = [&](int32_t ix, int32_t iy) {
    ix = ((ix % period) + period) % period;
    iy = ((iy % period) + period) % period;
    return Noise01(ix, iy, seed);
  };
  double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}
// A few octaves of value noise over a w-pixel tile, 0-1.
inline double Fractal(int32_t x, int32_t y, int32_t w, int32_t cells, uint32_t seed) {
  double sum = 0, amp = 1, total = 0;
  for (int o = 0; o < 4; ++o) {
    double f = double(cells << o) / w;
    sum += ValueNoise(x * f, y * f, cells << o, seed + o) * amp;
    total += amp;
    amp *= 0.5;
  }
  return sum / total;
}

class Canvas {
 public:
  Canvas() = default;
  Canvas(int32_t w, int32_t h, Rgb fill = kKey) : w_(w), h_(h), px_(size_t(w) * h, OffFill(fill)) {}
  int32_t Width() const { return w_; }
  int32_t Height() const { return h_; }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Rgb Get(int32_t x, int32_t y) const { return Inside(x, y) ? px_[size_t(y) * w_ + x] : kKey; }
  bool Clear(int32_t x, int32_t y) const { return Get(x, y) == kKey; }
  // Every drawn pixel passes the key rule; only Erase writes the key itself.
  void Set(int32_t x, int32_t y, Rgb c) {
    if (Inside(x, y)) px_[size_t(y) * w_ + x] = OffKey(c);
  }
  void Erase(int32_t x, int32_t y) {
    if (Inside(x, y)) px_[size_t(y) * w_ + x] = kKey;
  }
  void Blend(int32_t x, int32_t y, Rgb c, double alpha) {
    if (!Inside(x, y) || alpha <= 0) return;
    Rgb under = Get(x, y);
    Set(x, y, under == kKey ? c : Mix(under, c, std::min(alpha, 1.0)));
  }
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, Rgb c) {
    for (int32_t j = std::max(0, y); j < std::min(h_, y + h); ++j)
      for (int32_t i = std::max(0, x); i < std::min(w_, x + w); ++i) Set(i, j, c);
  }
  void EraseRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t j = std::max(0, y); j < std::min(h_, y + h); ++j)
      for (int32_t i = std::max(0, x); i < std::min(w_, x + w); ++i) Erase(i, j);
  }
  void Frame(int32_t x, int32_t y, int32_t w, int32_t h, Rgb c) {
    Fill(x, y, w, 1, c);
    Fill(x, y + h - 1, w, 1, c);
    Fill(x, y, 1, h, c);
    Fill(x + w - 1, y, 1, h, c);
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rgb c) {
    int32_t dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy;
    for (;;) {
      Set(x1, y1, c);
      if (x1 == x2 && y1 == y2) break;
      int32_t e2 = 2 * err;
      if (e2 >= dy) err += dy, x1 += sx;
      if (e2 <= dx) err += dx, y1 += sy;
    }
  }
  void ThickLine(double x1, double y1, double x2, double y2, double r, Rgb c) {
    int32_t n = int32_t(std::max(std::abs(x2 - x1), std::abs(y2 - y1))) + 1;
    for (int32_t k = 0; k <= n; ++k) {
      double t = double(k) / n;
      Disc(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, r, c);
    }
  }
  // A filled ellipse centred at (cx, cy) with radii (rx, ry), pixel centres tested.
  void Ellipse(double cx, double cy, double rx, double ry, Rgb c) {
    for (int32_t y = int32_t(std::floor(cy - ry)); y <= int32_t(std::ceil(cy + ry)); ++y)
      for (int32_t x = int32_t(std::floor(cx - rx)); x <= int32_t(std::ceil(cx + rx)); ++x) {
        double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        if (u * u + v * v <= 1.0) Set(x, y, c);
      }
  }
  void Disc(double cx, double cy, double r, Rgb c) { Ellipse(cx, cy, r, r, c); }
  // A ball lit from the upper left: the colour runs from a highlight to a shaded rim.
  void Ball(double cx, double cy, double rx, double ry, Rgb c, double light = 1.0) {
    for (int32_t y = int32_t(std::floor(cy - ry)); y <= int32_t(std::ceil(cy + ry)); ++y)
      for (int32_t x = int32_t(std::floor(cx - rx)); x <= int32_t(std::ceil(cx + rx)); ++x) {
        double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        double d = u * u + v * v;
        if (d > 1.0) continue;
        double z = std::sqrt(1.0 - d);
        double lum = 0.45 + 0.75 * std::max(0.0, (-0.45 * u - 0.55 * v + 0.7 * z)) * light;
        Set(x, y, Scale(c, lum));
      }
  }
  void Ring(double cx, double cy, double r, double width, Rgb c) {
    for (int32_t y = int32_t(std::floor(cy - r - 1)); y <= int32_t(std::ceil(cy + r + 1)); ++y)
      for (int32_t x = int32_t(std::floor(cx - r - 1)); x <= int32_t(std::ceil(cx + r + 1)); ++x) {
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (std::abs(d - r) <= width / 2) Set(x, y, c);
      }
  }
  // A filled convex or concave polygon (even-odd rule).
  void Polygon(const std::vector<std::pair<double, double>>& pts, Rgb c) {
    if (pts.size() < 3) return;
    double top = pts[0].second, bottom = top;
    for (auto& p : pts) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    for (int32_t y = int32_t(std::floor(top)); y <= int32_t(std::ceil(bottom)); ++y) {
      double sy = y + 0.5;
      std::vector<double> xs;
      for (size_t i = 0; i < pts.size(); ++i) {
        auto a = pts[i], b = pts[(i + 1) % pts.size()];
        if ((a.second <= sy) != (b.second <= sy))
          xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int32_t x = int32_t(std::ceil(xs[i] - 0.5)); x < int32_t(std::ceil(xs[i + 1] - 0.5));
             ++x)
          Set(x, y, c);
    }
  }
  void VerticalGradient(int32_t x, int32_t y, int32_t w, int32_t h, Rgb top, Rgb bottom) {
    for (int32_t j = 0; j < h; ++j)
      Fill(x, y + j, w, 1, Mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0));
  }
  // A dark rim around every drawn region of the rectangle (pixel-art outline).
  void Outline(int32_t x, int32_t y, int32_t w, int32_t h, Rgb c) {
    std::vector<char> edge(size_t(w) * h, 0);
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) {
        if (!Clear(x + i, y + j)) continue;
        auto drawn = [&](int32_t a, int32_t b) {
          return a >= 0 && b >= 0 && a < w && b < h && !Clear(x + a, y + b);
        };
        if (drawn(i - 1, j) || drawn(i + 1, j) || drawn(i, j - 1) || drawn(i, j + 1))
          edge[size_t(j) * w + i] = 1;
      }
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i)
        if (edge[size_t(j) * w + i]) Set(x + i, y + j, c);
  }
  // Copies a rectangle of another canvas; with keyed, key pixels are skipped.
  void Paste(const Canvas& src, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
             int32_t dy, bool keyed = true) {
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) {
        if (!src.Inside(sx + i, sy + j)) continue;
        Rgb c = src.Get(sx + i, sy + j);
        if (c == kKey) {
          if (!keyed) Erase(dx + i, dy + j);
          continue;
        }
        Set(dx + i, dy + j, c);
      }
  }
  void Paste(const Canvas& src, int32_t dx, int32_t dy) {
    Paste(src, 0, 0, src.w_, src.h_, dx, dy);
  }
  const std::vector<Rgb>& Pixels() const { return px_; }

 private:
  static Rgb OffFill(Rgb c) { return c == kKey ? c : OffKey(c); }
  int32_t w_ = 0, h_ = 0;
  std::vector<Rgb> px_;
};

// A 24-bit bottom-up BMP with rows padded to four bytes.
inline std::vector<uint8_t> EncodeBmp(const Canvas& c) {
  const uint32_t stride = (uint32_t(c.Width()) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * uint32_t(c.Height());
  std::vector<uint8_t> out(54 + dataSize, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = uint8_t(v >> (8 * k));
  };
  out[0] = 'B', out[1] = 'M';
  put32(2, uint32_t(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(c.Width()));
  put32(22, uint32_t(c.Height()));
  out[26] = 1;
  out[28] = 24;
  put32(34, dataSize);
  put32(38, 2835);
  put32(42, 2835);
  for (int32_t y = 0; y < c.Height(); ++y) {
    uint8_t* row = out.data() + 54 + size_t(c.Height() - 1 - y) * stride;
    for (int32_t x = 0; x < c.Width(); ++x) {
      Rgb p = c.Get(x, y);
      row[3 * x] = p.B, row[3 * x + 1] = p.G, row[3 * x + 2] = p.R;
    }
  }
  return out;
}

inline void WriteBmp(const std::filesystem::path& path, const Canvas& c) {
  std::vector<uint8_t> bytes = EncodeBmp(c);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace mkdata::art
