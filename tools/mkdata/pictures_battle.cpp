// battle_system.bmp, 416 x 416: gauges, sparks, damage digits, shots per element (growing
// as they come at the player), hit flashes, escape label and gauge, and below row 320 the
// barrier glow, wall tiles and heal glow.
#include <cmath>

#include "tools/mkdata/art_pictures.h"
#include "tools/mkdata/art_recipe.h"
#include "tools/mkdata/art_text.h"

namespace mkdata::art {
namespace {

constexpr double kPi = 3.14159265358979;
const Rgb kInk{20, 16, 24}, kWhite{250, 250, 250};

// Element codes: 0 none, 1 fire, 2 ice, 3 lightning, 4 shadow, 5 light, 6 wind.
const Rgb kCore[7] = {Hex(0xffffff), Hex(0xfff080), Hex(0xe0f8ff), Hex(0xffffc0),
                      Hex(0xe0b0ff), Hex(0xffffff), Hex(0xe0ffe0)};
const Rgb kGlow[7] = {Hex(0xa0a0b8), Hex(0xff5010), Hex(0x3890ff), Hex(0xf0e020),
                      Hex(0x602890), Hex(0xffe890), Hex(0x40c070)};

void Shot(Canvas& c, int32_t x, int32_t y, int32_t e, int32_t f) {
  const double cx = x + 16, cy = y + 16, r = 3 + f * 1.7;  // frame 7 nearly fills the cell
  switch (e) {
    case 1:  // a fireball with a flickering crown
      for (int k = 0; k < 8; ++k) {
        double a = k * kPi / 4 + f * 0.4;
        c.Disc(cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, r * 0.45,
               Mix(kGlow[1], Hex(0xc02000), 0.3));
      }
      c.Disc(cx, cy, r * 0.75, kGlow[1]);
      c.Disc(cx, cy, r * 0.4, kCore[1]);
      break;
    case 2:  // an ice shard
      c.Polygon({{cx, cy - r}, {cx + r * 0.45, cy}, {cx, cy + r}, {cx - r * 0.45, cy}}, kGlow[2]);
      c.Polygon({{cx - r, cy}, {cx, cy - r * 0.35}, {cx + r, cy}, {cx, cy + r * 0.35}},
                Mix(kGlow[2], kWhite, 0.3));
      c.Disc(cx, cy, r * 0.25, kCore[2]);
      break;
    case 3: {  // a crackling ball of lightning
      c.Disc(cx, cy, r * 0.55, kGlow[3]);
      for (int k = 0; k < 5; ++k) {
        double a = k * 2 * kPi / 5 + f;
        c.ThickLine(cx, cy, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, 0.6, kCore[3]);
        c.ThickLine(cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6,
                    cx + std::cos(a + 0.5) * r, cy + std::sin(a + 0.5) * r, 0.6, kGlow[3]);
      }
      c.Disc(cx, cy, r * 0.3, kCore[3]);
      break;
    }
    case 4:  // a swirling shadow
      c.Disc(cx, cy, r * 0.9, Hex(0x301048));
      for (int k = 0; k < 3; ++k) c.Ring(cx, cy, r * (0.3 + 0.22 * k), 1.2, kGlow[4]);
      c.Disc(cx, cy, r * 0.2, kCore[4]);
      break;
    case 5:  // a star of light
      c.Polygon({{cx, cy - r},
                 {cx + r * 0.25, cy - r * 0.25},
                 {cx + r, cy},
                 {cx + r * 0.25, cy + r * 0.25},
                 {cx, cy + r},
                 {cx - r * 0.25, cy + r * 0.25},
                 {cx - r, cy},
                 {cx - r * 0.25, cy - r * 0.25}},
                kGlow[5]);
      c.Disc(cx, cy, r * 0.3, kCore[5]);
      break;
    case 6:  // a flat gust in the upper half: the lower half of early frames holds sparkles
      for (int k = 0; k < 3; ++k) {
        double a0 = k * 2 * kPi / 3 + f * 0.7;
        for (int s = 0; s < 10; ++s) {
          double a = a0 + s * 0.18, rr = r * (0.2 + 0.08 * s);
          c.Disc(cx + std::cos(a) * rr, y + 8 + std::sin(a) * rr * 0.4, std::max(0.7, r * 0.1),
                 s > 6 ? kCore[6] : kGlow[6]);
        }
      }
      break;
    default:  // a plain energy ball
      c.Disc(cx, cy, r * 0.8, kGlow[0]);
      c.Disc(cx, cy, r * 0.5, Mix(kGlow[0], kWhite, 0.5));
      c.Disc(cx - r * 0.2, cy - r * 0.2, r * 0.2, kCore[0]);
      break;
  }
  c.Outline(x, y, 32, 32, Scale(kGlow[e], 0.35));
}

// Digits of the damage numbers, 8 x 9, bold with a dark rim.
const char* kBigDigits[10][7] = {{" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "},
                                 {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
                                 {" ### ", "#   #", "    #", "  ## ", " #   ", "#    ", "#####"},
                                 {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "},
                                 {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "},
                                 {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "},
                                 {" ### ", "#    ", "#### ", "#   #", "#   #", "#   #", " ### "},
                                 {"#####", "    #", "   # ", "  #  ", "  #  ", "  #  ", "  #  "},
                                 {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "},
                                 {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}};

}  // namespace

void WriteBattleSheet(const fs::path& /*content*/, const fs::path& pic) {
  Canvas c(416, 416);
  // Charge gauge: empty, normal fill, slowed fill, full.
  c.Fill(0, 0, 48, 4, Hex(0x202030));
  c.Frame(0, 0, 48, 4, Hex(0x808090));
  for (int32_t x = 0; x < 48; ++x) {
    c.Fill(x, 4, 1, 4, Mix(Hex(0xffa020), Hex(0xfff060), x / 47.0));
    c.Fill(x, 8, 1, 4, Mix(Hex(0x6040c0), Hex(0xa080ff), x / 47.0));
    c.Fill(x, 12, 1, 4, (x / 3) % 2 ? Hex(0xffffff) : Hex(0xffe040));
  }
  c.Fill(0, 5, 48, 1, Hex(0xfff8d0));
  c.Frame(0, 12, 48, 4, Hex(0xff8000));
  // Charge sparkle (frame 0 doubles as the aim mark).
  for (int32_t k = 0; k < 4; ++k) {
    const double cx = 48 + 16 * k + 7.5, cy = 7.5, r = 7 - (k % 2) * 2;
    c.Ring(cx, cy, 5.5 - k * 0.5, 1.3, Hex(0x80f0ff));
    double a = k * kPi / 8;
    c.ThickLine(cx - std::cos(a) * r, cy - std::sin(a) * r, cx + std::cos(a) * r,
                cy + std::sin(a) * r, 0.6, kWhite);
    c.ThickLine(cx + std::sin(a) * r, cy - std::cos(a) * r, cx - std::sin(a) * r,
                cy + std::cos(a) * r, 0.6, kWhite);
  }
  // Spark particles, 2 x 2, fading.
  const Rgb spark[5] = {Hex(0xffffff), Hex(0xfff080), Hex(0xffc040), Hex(0xff8020), Hex(0xa04010)};
  for (int32_t f = 0; f < 5; ++f) c.Fill(112 + 2 * f, 0, 2, 2, spark[f]);
  // Damage digits.
  for (int32_t d = 0; d < 10; ++d) {
    Canvas g(8, 9);
    for (int32_t j = 0; j < 7; ++j)
      for (int32_t i = 0; i < 5; ++i)
        if (kBigDigits[d][j][i] == '#')
          g.Fill(1 + i, 1 + j, 2, 1, Mix(Hex(0xffffff), Hex(0xffd040), j / 6.0));
    g.Outline(0, 0, 8, 9, Hex(0x601008));
    c.Paste(g, 112 + 8 * d, 7);
  }
  // Shots: rows by element code, frames 0-7 growing; frame 8 (x 256) is the hit flash column.
  for (int32_t e = 0; e < 7; ++e)
    for (int32_t f = 0; f < 8; ++f) Shot(c, 32 * f, 16 + 32 * e, e, f);
  // Hit flashes.
  for (int32_t f = 0; f < 3; ++f) {
    const double cx = 256 + 32, cy = 64 * f + 32, r = 12 + 9 * f;
    for (int k = 0; k < 12; ++k) {
      double a = k * kPi / 6 + f * 0.2, rr = k % 2 ? r : r * 0.6;
      c.ThickLine(cx, cy, cx + std::cos(a) * rr, cy + std::sin(a) * rr, 1.6 - 0.4 * f,
                  f == 2 ? Hex(0xffc060) : Hex(0xfff0c0));
    }
    c.Disc(cx, cy, r * (0.5 - 0.12 * f), f == 2 ? Hex(0xffa040) : kWhite);
  }
  // Battle vertex sparkle: written after the shot rows, so these cells win where they meet.
  c.EraseRect(0, 224, 96, 16);
  for (int32_t f = 0; f < 6; ++f) {
    double r = f < 3 ? 3 + 2 * f : 7 - 2 * (f - 3);
    c.Ring(16 * f + 7.5, 231.5, r, 1.3, Hex(0xffe070));
    c.Disc(16 * f + 7.5, 231.5, 1.5, kWhite);
  }
  // Escape label (two blinking frames), gauge and its fill.
  for (int32_t k = 0; k < 2; ++k) {
    c.Fill(0, 288 + 16 * k, 80, 16, k ? Hex(0x803020) : Hex(0x502018));
    c.Frame(0, 288 + 16 * k, 80, 16, k ? Hex(0xffe080) : Hex(0xc0a060));
    TextCentred(c, 40, 290 + 16 * k, "逃げる！", k ? Hex(0xffffa0) : Hex(0xf0e0c0), kInk);
  }
  c.Fill(80, 304, 80, 8, Hex(0x202028));
  c.Frame(80, 304, 80, 8, Hex(0xc0c0c8));
  for (int32_t x = 80; x < 160; ++x)
    c.Fill(x, 312, 1, 8, Mix(Hex(0x40ff80), Hex(0xc0ffd0), (x % 16) / 15.0));
  // Barrier glow, wall tiles, heal glow.
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      double band = std::sin(y * kPi / 47.0),
             hex = std::abs(std::sin(x * 0.2) * std::cos(y * 0.35));
      if (band * (0.4 + 0.6 * hex) < 0.3) continue;
      c.Set(x, 320 + y, Mix(Hex(0x2060ff), Hex(0xc0f0ff), band * hex));
    }
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) {
        Rgb stone = Mix(Hex(0x787068), Hex(0xa8a090), Noise01(x / 2, y / 2, 500 + k));
        int32_t row = y / 8, lx = (x + (row ? 4 + 3 * k : k * 2)) % 16;
        if (y % 8 == 0 || lx % 8 == 0) stone = Hex(0x403830);
        c.Set(16 * k + x, 368 + y, stone);
      }
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      double rise = double(32 - y) / 32, flicker = Noise01(x / 3, y / 2, 777);
      if (rise * (0.5 + flicker) < 0.35) continue;
      c.Set(x, 384 + y, Mix(Hex(0x60ff90), Hex(0xf0fff0), rise * flicker));
    }
  WriteBmp(pic / "battle_system.bmp", c);
}

}  // namespace mkdata::art
