// system.bmp: the interface sprites every screen draws from picture slot 0. Cells follow the
// sheet's fixed layout; the small icons come from content/pic/icons.json.
#include <cmath>

#include "tools/mkdata/art_pictures.h"
#include "tools/mkdata/art_recipe.h"
#include "tools/mkdata/art_text.h"

namespace mkdata::art {
namespace {

constexpr double kPi = 3.14159265358979;
// The ink colour is also compared with icon pixels further down, so it must stay equal to the
// outline colour used in the icons.
const Rgb kInk{20, 16, 24}, kWhite{248, 248, 240};

// A tab of the storage and notebook strips: raised and bright when selected.
void Tab(Canvas& c, int32_t x, int32_t y, const std::string& label, Rgb colour, bool selected) {
  // A selected tab fills its 32 x 32 cell. A plain one is darker, starts 3 rows lower and leaves
  // the rows above it undrawn; its label sits 2 rows lower to match.
  Rgb face = selected ? Mix(colour, kWhite, 0.25) : Scale(colour, 0.55);
  c.Fill(x + 1, y + (selected ? 1 : 4), 30, selected ? 31 : 28, face);
  c.Fill(x + 1, y + (selected ? 1 : 4), 30, 1, Mix(face, kWhite, 0.5));
  c.Frame(x, y + (selected ? 0 : 3), 32, selected ? 32 : 29, kInk);
  if (!selected) c.Fill(x, y + 31, 32, 1, kInk);
  const int32_t tw = TextWidth(label);
  TextShadowed(c, x + 16 - tw / 2, y + (selected ? 10 : 12), label,
               selected ? kWhite : Hex(0xc8c8c0), kInk);
}

// The exploration buttons: an arrow glyph on a stone key, lit on hover, sunk when pressed.
void Button(Canvas& c, int32_t x, int32_t y, int32_t state, int32_t kind) {
  // State 0 is idle, 1 is hover and 2 is pressed. The state sets the colours and the glyph's
  // offset, while kind picks only the glyph.
  Rgb face = state == 0 ? Hex(0x505868) : state == 1 ? Hex(0x6c8cb8) : Hex(0x344058);
  c.Fill(x + 1, y + 1, 30, 30, face);
  // Pressing turns the bevel round: the top and left edges go dark and the bottom and right ones
  // light, which makes the key look sunk.
  Rgb hi = state == 2 ? Scale(face, 0.6) : Mix(face, kWhite, 0.45),
      lo = state == 2 ? Mix(face, kWhite, 0.3) : Scale(face, 0.5);
  c.Fill(x + 1, y + 1, 30, 2, hi);
  c.Fill(x + 1, y + 1, 2, 30, hi);
  c.Fill(x + 1, y + 29, 30, 2, lo);
  c.Fill(x + 29, y + 1, 2, 30, lo);
  c.Frame(x, y, 32, 32, kInk);
  // A pressed glyph moves one pixel right and down with the key. The glyphs are drawn about (cx,
  // cy), so they follow without code of their own.
  const double o = state == 2 ? 1 : 0, cx = x + 16 + o, cy = y + 16 + o;
  Rgb g = state == 1 ? Hex(0xfff0a0) : kWhite;
  auto arrow = [&](double dx, double dy) {  // a fat arrow pointing along (dx, dy)
    // (px, py) is the direction turned by a quarter and gives the arrow its width. For up, (0,
    // -1), it is (1, 0): the tip is 10 above the centre, the barbs 9 to either side and the shaft
    // ends 9 below.
    double px = -dy, py = dx;
    c.Polygon({{cx + dx * 10, cy + dy * 10},
               {cx + px * 9, cy + py * 9},
               {cx + px * 4, cy + py * 4},
               {cx + px * 4 - dx * 9, cy + py * 4 - dy * 9},
               {cx - px * 4 - dx * 9, cy - py * 4 - dy * 9},
               {cx - px * 4, cy - py * 4},
               {cx - px * 9, cy - py * 9}},
              g);
  };
  auto turn = [&](double dir) {  // a curved arrow
    for (int k = 0; k <= 24; ++k) {
      // The angle runs from pi to 1.9 pi, where the sine is negative, so the arc bulges upwards on
      // screen. Its 25 discs lie under one pixel apart and merge into a solid stroke. The first
      // disc falls on the dir side, where the head is then added, pointing down.
      double a = kPi * (1.0 + k / 24.0 * 0.9);
      c.Disc(cx + dir * std::cos(a) * -8, cy + 3 + std::sin(a) * 8, 2.2, g);
    }
    double ex = cx + dir * 8, ey = cy + 3;
    c.Polygon({{ex - 5, ey - 1}, {ex + 5, ey - 1}, {ex, ey + 6}}, g);
  };
  switch (kind) {
    case 0:
      arrow(0, -1);
      break;
    case 1:
      arrow(0, 1);
      break;
    case 2:
      turn(-1);
      break;
    case 3:
      turn(1);
      break;
    case 4:  // examine: a magnifying glass
      c.Ring(cx - 2, cy - 2, 6.5, 2.5, g);
      c.ThickLine(cx + 3, cy + 3, cx + 9, cy + 9, 2, g);
      break;
    case 5:
      arrow(-1, 0);
      // The bar under the arrow belongs to the strafes alone and tells them from the other arrows.
      c.Fill(x + 4, y + 25 + int32_t(o), 24, 2, g);
      break;
    default:
      arrow(1, 0);
      c.Fill(x + 4, y + 25 + int32_t(o), 24, 2, g);
      break;
  }
}

// A four-armed star with shorter, paler diagonals and a white core. A radius of 0.3 or less draws
// nothing. Below 3 the arms stop getting thinner and below 4 the core stops shrinking, so small
// frames stay visible.
void Sparkle(Canvas& c, double cx, double cy, double r, Rgb colour) {
  if (r <= 0.3) return;
  c.ThickLine(cx - r, cy, cx + r, cy, std::max(0.5, r / 6), colour);
  c.ThickLine(cx, cy - r, cx, cy + r, std::max(0.5, r / 6), colour);
  c.ThickLine(cx - r * 0.5, cy - r * 0.5, cx + r * 0.5, cy + r * 0.5, 0.5,
              Mix(colour, kWhite, 0.5));
  c.ThickLine(cx - r * 0.5, cy + r * 0.5, cx + r * 0.5, cy - r * 0.5, 0.5,
              Mix(colour, kWhite, 0.5));
  c.Disc(cx, cy, std::max(1.0, r / 4), kWhite);
}

// The rim is a full shield and the face a smaller one painted over it, which leaves the border.
// The empty form uses greys and drops the cross and the shine, so it reads as a vacant slot.
void ShieldIcon(Canvas& c, int32_t x, int32_t y, bool empty) {
  Rgb rim = empty ? Hex(0x505060) : Hex(0xc8a040), face = empty ? Hex(0x303040) : Hex(0x3858b0);
  c.Polygon({{x + 4.0, y + 3.0},
             {x + 28.0, y + 3.0},
             {x + 28.0, y + 16.0},
             {x + 16.0, y + 30.0},
             {x + 4.0, y + 16.0}},
            rim);
  c.Polygon({{x + 7.0, y + 6.0},
             {x + 25.0, y + 6.0},
             {x + 25.0, y + 15.0},
             {x + 16.0, y + 26.0},
             {x + 7.0, y + 15.0}},
            face);
  if (!empty) {
    c.Fill(x + 15, y + 8, 2, 15, rim);
    c.Fill(x + 10, y + 12, 12, 2, rim);
    c.Fill(x + 8, y + 7, 6, 1, Mix(face, kWhite, 0.5));
  }
  c.Outline(x, y, 32, 32, kInk);
}

// Works as ShieldIcon does: the same shape serves the empty slot and the item, with greys and no
// highlight when empty.
void ArmourIcon(Canvas& c, int32_t x, int32_t y, bool empty) {
  Rgb metal = empty ? Hex(0x404050) : Hex(0xa8b0c0), dark = empty ? Hex(0x303040) : Hex(0x687080);
  c.Polygon({{x + 3.0, y + 6.0},
             {x + 11.0, y + 3.0},
             {x + 16.0, y + 7.0},
             {x + 21.0, y + 3.0},
             {x + 29.0, y + 6.0},
             {x + 26.0, y + 14.0},
             {x + 24.0, y + 13.0},
             {x + 24.0, y + 29.0},
             {x + 8.0, y + 29.0},
             {x + 8.0, y + 13.0},
             {x + 6.0, y + 14.0}},
            metal);
  c.Fill(x + 15, y + 8, 2, 20, dark);
  c.Fill(x + 9, y + 20, 14, 2, dark);
  if (!empty) c.Fill(x + 10, y + 9, 4, 2, kWhite);
  c.Outline(x, y, 32, 32, kInk);
}

}  // namespace

// Paints all the sprites on one 320 x 240 canvas and writes it once at the end. The positions are
// the sheet's layout, so moving a cell here means changing the code that draws from it.
void WriteSystemSheet(const fs::path& content, const fs::path& pic) {
  const SpriteBook icons = LoadSpriteBook(content / "pic" / "icons.json");
  Canvas c(320, 240);

  // Camp storage tabs: selected ones above, the strip of plain ones below.
  const char* store[5] = {"武器", "盾", "鎧", "装飾", "道具"};
  const Rgb storeColour[5] = {Hex(0xa04030), Hex(0x3060a0), Hex(0x708090), Hex(0x9050a0),
                              Hex(0x409050)};
  // Column k holds the same tab twice, selected at row 0 and plain at row 32. The notebook tabs
  // below repeat this at rows 144 and 176.
  for (int32_t k = 0; k < 5; ++k) {
    Tab(c, 32 * k, 0, store[k], storeColour[k], true);
    Tab(c, 32 * k, 32, store[k], storeColour[k], false);
  }
  // Notebook tabs.
  const char* book[5] = {"状態", "魔法", "メモ", "日誌", "終了"};
  const Rgb bookColour[5] = {Hex(0x3a7a50), Hex(0x5a48a8), Hex(0xa08030), Hex(0x3a6aa0),
                             Hex(0x8a3a3a)};
  for (int32_t k = 0; k < 5; ++k) {
    Tab(c, 32 * k, 144, book[k], bookColour[k], true);
    Tab(c, 32 * k, 176, book[k], bookColour[k], false);
  }
  // Exploration buttons: forward, back, turn left, turn right, examine (no pressed), strafes.
  for (int32_t kind = 0; kind < 7; ++kind)
    for (int32_t state = 0; state < 3; ++state) {
      // The examine button has no pressed form, so its third cell, at (224, 128), stays blank.
      if (kind == 4 && state == 2) continue;
      Button(c, 160 + 32 * state, 32 * kind, state, kind);
    }
  // Empty equipment slots.
  ShieldIcon(c, 256, 0, true);
  ArmourIcon(c, 288, 0, true);
  {
    // Makes the empty weapon slot from the weapon icon: clear pixels are skipped, ink ones kept
    // and the rest flattened to one dark grey, leaving a silhouette.
    Canvas sword = icons.Get("weapon");
    for (int32_t y = 0; y < sword.Height(); ++y)
      for (int32_t x = 0; x < sword.Width(); ++x)
        if (!sword.Clear(x, y))
          c.Set(256 + x, 32 + y, sword.Get(x, y) == kInk ? kInk : Hex(0x484858));
  }
  // Cursors, page arrows, coin.
  for (int32_t s = 0; s < 6; ++s) c.Paste(icons.Get("cursor" + std::to_string(s)), 32 + 16 * s, 64);
  c.Paste(icons.Get("arrow_left"), 128, 64);
  c.Paste(icons.Get("arrow_right"), 144, 64);
  c.Paste(icons.Get("coin"), 0, 72);
  // Auto-map player markers, pointing -x, -z (up the map), +x, +z.
  const int32_t tri[4][4] = {{0b0010, 0b0110, 0b0110, 0b0010},
                             {0b0000, 0b0110, 0b1111, 0b0000},
                             {0b0100, 0b0110, 0b0110, 0b0100},
                             {0b0000, 0b1111, 0b0110, 0b0000}};
  // Each marker is a 4 x 4 tile with one number per row, the highest bit on the left: 0b0010
  // lights column 2. Unlit pixels are painted pale as well, so a tile has no gaps.
  for (int32_t f = 0; f < 4; ++f)
    for (int32_t j = 0; j < 4; ++j)
      for (int32_t i = 0; i < 4; ++i)
        if (tri[f][j] & (8 >> i))
          c.Set(16 + 4 * f + i, 76 + j, Hex(0xff4040));
        else
          c.Set(16 + 4 * f + i, 76 + j, Hex(0xffe8a0));
  // Item icons.
  c.Paste(icons.Get("weapon"), 0, 80);
  ShieldIcon(c, 16, 80, false);
  ArmourIcon(c, 48, 80, false);
  c.Paste(icons.Get("accessory"), 80, 80);
  c.Paste(icons.Get("consumable"), 80, 96);
  c.Paste(icons.Get("notebook"), 96, 80);
  c.Paste(icons.Get("equipped"), 96, 96);
  // Title medals: the clear-results icon, earned, bonus on.
  c.Paste(icons.Get("medal"), 112, 80);
  {
    // Both variants start from the plain medal on canvases of their own, so recolouring one leaves
    // the others alone.
    Canvas earned(16, 16), bonus(16, 16);
    earned.Paste(icons.Get("medal"), 0, 0);
    bonus.Paste(icons.Get("medal"), 0, 0);
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) {
        Rgb p = earned.Get(x, y);
        // Key pixels must stay exact, since a mixed one would no longer equal kKey. The second
        // colour is kInk written in hex, which keeps the outline dark while the rest goes 60% of
        // the way to grey.
        if (p == kKey || p == Hex(0x141018)) continue;
        earned.Set(x, y, Mix(p, Hex(0xa0a0b0), 0.6));
      }
    Sparkle(bonus, 12, 4, 3.5, Hex(0xfff080));
    c.Paste(earned, 128, 80);
    c.Paste(bonus, 144, 80);
  }
  // Item placement sparkle (frames 1-4) and skill level-up sparkle (frames 0-5).
  for (int32_t k = 1; k <= 4; ++k) Sparkle(c, 16 * k + 7.5, 119.5, 1.5 + 1.6 * k, Hex(0xfff0a0));
  for (int32_t f = 0; f < 6; ++f) {
    // Grows and then fades: 2, 4.5, 7, 7, 5.5, 4. The peak is held for two frames.
    double r = f < 3 ? 2 + 2.5 * f : 7 - 1.5 * (f - 3);
    Sparkle(c, 16 * f + 7.5, 135.5, r, Hex(0x80ffb0));
  }
  // Durability gauge frame, storage scroll arrows.
  c.Fill(96, 112, 64, 8, Hex(0x202028));
  c.Frame(96, 112, 64, 8, Hex(0xc0c0c8));
  c.Fill(97, 113, 62, 1, Hex(0x606068));
  c.Paste(icons.Get("scroll_up"), 96, 120);
  c.Paste(icons.Get("next_marker"), 112, 120);
  // Skill raise pointer: a bouncing arrow.
  for (int32_t n = 0; n < 6; ++n) {
    // Offsets over the six frames are 0, 2, 3, 4, 3, 2, so the bounce loops smoothly. Rounding
    // keeps a value that falls just short of 2 from being cut to 1. At the lowest point the tip is
    // at row 222, still inside the cell.
    int32_t dy = int32_t(std::lround(std::abs(std::sin(n * kPi / 6)) * 4));
    c.Polygon({{64 + 16 * n + 3.0, 210.0 + dy},
               {64 + 16 * n + 13.0, 210.0 + dy},
               {64 + 16 * n + 8.0, 218.0 + dy}},
              Hex(0xffd040));
    c.Outline(64 + 16 * n, 208, 16, 16, kInk);
  }
  // Field magic-circle vertex sparkle.
  for (int32_t f = 0; f < 6; ++f) {
    // Radii run 3, 5, 7, 7, 5, 3, and the star inside the ring follows at 0.7 of them.
    double r = f < 3 ? 3 + 2 * f : 7 - 2 * (f - 3);
    c.Ring(16 * f + 7.5, 231.5, r, 1.2, Hex(0x80c0ff));
    Sparkle(c, 16 * f + 7.5, 231.5, r * 0.7, Hex(0xe0f0ff));
  }
  // Gauge digits and the end cap.
  for (int32_t d = 0; d < 10; ++d) c.Paste(icons.Get("digit" + std::to_string(d)), 96 + 5 * d, 232);
  // The light strips cover the left, top and bottom of the dark bar; the right side stays open.
  c.Fill(147, 224, 4, 11, Hex(0x202028));
  c.Fill(147, 224, 2, 11, Hex(0xd0d0d8));
  c.Fill(147, 224, 4, 1, Hex(0xd0d0d8));
  c.Fill(147, 234, 4, 1, Hex(0xd0d0d8));
  // Area-map room marker: a pulsing ring.
  for (int32_t k = 0; k < 10; ++k) {
    // One full cosine wave over ten frames, so the last leads back to the first. Frame 0 has t =
    // 1, a yellow ring of radius 6.5; frame 5 has t = 0, a red one of radius 4.
    double t = 0.5 + 0.5 * std::cos(k * 2 * kPi / 10);
    c.Ring(160 + 16 * k + 7.5, 231.5, 4 + 2.5 * t, 2, Mix(Hex(0xff3020), Hex(0xffe060), t));
    c.Disc(160 + 16 * k + 7.5, 231.5, 1.5, Hex(0xffffff));
  }
  WriteBmp(pic / "system.bmp", c);
}

}  // namespace mkdata::art
