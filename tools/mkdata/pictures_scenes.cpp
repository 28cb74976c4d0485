// Full-screen pictures: title, station, town and its shops, story scenes, backdrops.
#include <cmath>
#include <functional>

#include "tools/mkdata/art_pictures.h"
#include "tools/mkdata/art_recipe.h"
#include "tools/mkdata/art_text.h"

namespace mkdata::art {
namespace {

// Paints the game's full-screen 320x240 pictures in code and writes each as a BMP.
// WriteBackgrounds gives each scene painter a fresh black Canvas and saves the result, so pictures
// share no pixels. A painter works from back to front: sky or room first, then the objects, then
// Vignette to darken the edges, because later calls paint over earlier ones. Irregular detail
// comes from Hash and noise functions keyed by position and fixed seeds, so changing a seed or a
// coordinate changes the artwork. Only the title reads outside data, its words coming from
// texts.json.
constexpr double kPi = 3.14159265358979;
const Rgb kInk{18, 14, 22}, kWhite{250, 248, 240};

// Paints the gradient over the top h rows, then scatters stars over the upper two thirds of them.
// With stars above 0, h must be at least 2, or the modulo for y divides by zero.
void Sky(Canvas& c, Rgb top, Rgb bottom, int32_t h, uint32_t stars) {
  c.VerticalGradient(0, 0, c.Width(), h, top, bottom);
  for (uint32_t k = 0; k < stars; ++k) {
    int32_t x = int32_t(Hash(k, 1, 41) % uint32_t(c.Width())),
            y = int32_t(Hash(k, 2, 41) % uint32_t(h * 2 / 3));
    // Noise pulls each star from white towards the sky's top colour, so they differ in brightness.
    c.Set(x, y, Mix(kWhite, top, Noise01(k, 3, 41) * 0.6));
  }
}

void Clouds(Canvas& c, int32_t y0, int32_t y1, Rgb colour, uint32_t seed) {
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = 0; x < c.Width(); ++x) {
      // Sampling y at three times the rate of x makes the clouds about three times as wide as they
      // are tall.
      double f = Fractal(x, y * 3, 320, 4, seed);
      // The opacity starts from 0 at the threshold, so clouds fade in without a hard rim: 0.58
      // gives 0 and 0.68 gives 0.3.
      if (f > 0.58) c.Blend(x, y, colour, (f - 0.58) * 3);
    }
}

// A back wall, a floor in perspective and a lamp: the inside of a shop.
void Room(Canvas& c, Rgb wall, Rgb floor, uint32_t seed) {
  // Bricks are 24 wide and 12 high, and odd rows shift by half a brick. In row 1, x = 12 gives lx
  // = 0, so the joint falls mid-brick compared with row 0. The noise lookup uses the same shift,
  // which keeps one tone across a whole brick.
  for (int32_t y = 0; y < 150; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      int32_t row = y / 12, lx = (x + (row % 2) * 12) % 24;
      Rgb p = Mix(wall, Scale(wall, 1.25), Noise01((x + (row % 2) * 12) / 24, row, seed) * 0.5);
      if (y % 12 == 0 || lx == 0) p = Scale(wall, 0.55);
      // Half a sine wave across the width lights the middle of the wall: 0.75 at the left edge,
      // 1.1 at x = 160.
      c.Set(x, y, Scale(p, 0.75 + 0.35 * std::sin(kPi * x / 320.0)));
    }
  for (int32_t y = 150; y < 240; ++y) {
    double depth = (y - 150) / 90.0;
    for (int32_t x = 0; x < 320; ++x) {
      // Dividing by a number that grows with depth spreads the boards towards the viewer: a
      // 20-unit board is 12 pixels wide at the wall and nearly 40 at the bottom row.
      double u = (x - 160) / (0.6 + depth * 1.4);
      // Floor, not a plain cast, keeps the two boards beside the centre apart: u = -5 gives board
      // -1 and u = 5 gives 0, where truncation would give 0 for both.
      int32_t board = int32_t(std::floor(u / 20));
      Rgb p = Mix(floor, Scale(floor, 1.2), Noise01(board, 0, seed + 1) * 0.5);
      if (std::abs(std::fmod(u, 20.0)) < 0.8) p = Scale(floor, 0.6);
      c.Set(x, y, Scale(p, 0.6 + 0.5 * depth));
    }
  }
  // Drawn after both loops, as it covers the last two wall rows and the first floor row to hide
  // the join.
  c.Fill(0, 148, 320, 3, Scale(wall, 0.4));
}

// Here y is the top of the board and goods stand on it, growing upwards. Each item's size and
// colour are hashed from its own left edge, so moving a shelf changes its contents as well.
void Shelf(Canvas& c, int32_t x, int32_t y, int32_t w, uint32_t seed, bool bottles) {
  c.Fill(x, y, w, 4, Hex(0x6a4424));
  c.Fill(x, y + 4, w, 1, Hex(0x2a160a));
  for (int32_t i = x + 3; i < x + w - 6;) {
    int32_t bw = 5 + int32_t(Hash(i, y, seed) % 6), bh = 10 + int32_t(Hash(i, y + 1, seed) % 12);
    // The mask limits each channel to 0x9f, and adding 0x20 gives 0x20 to 0xbf. No channel can
    // carry into the next, and no item comes out black.
    Rgb col = Hex(0x202020 + (Hash(i, 7, seed) & 0x9f9f9f));
    if (bottles) {
      // The top 4 rows of bh are the neck and the rest is the body. As bh is at least 10 and bw at
      // least 5, the body and its highlight always have a positive size.
      c.Fill(i + 1, y - bh + 4, bw - 2, bh - 4, col);
      c.Fill(i + bw / 2 - 1, y - bh, 2, 4, Mix(col, kWhite, 0.3));
      c.Fill(i + 1, y - bh + 5, 1, bh - 7, Mix(col, kWhite, 0.5));
    } else {
      c.Fill(i, y - bh, bw, bh, col);
      c.Fill(i, y - bh + 2, bw, 1, Mix(col, Hex(0xe0c060), 0.6));
    }
    i += bw + 1;
  }
}

void Lamp(Canvas& c, int32_t x, int32_t y) {
  // Each ring takes only the points between radius r - 2 and r, so rings do not overlap and a
  // pixel is blended once. The glow can reach off the picture, as in Shop where y is 20, so Blend
  // has to cope with such points.
  for (int32_t r = 40; r > 0; r -= 2)
    for (int32_t j = -r; j <= r; ++j)
      for (int32_t i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r && (i * i + j * j) > (r - 2) * (r - 2))
          c.Blend(x + i, y + j, Hex(0xffd080), 0.04);
  // The cord hangs from the top of the picture down to the shade, so its length follows from y.
  c.Fill(x - 1, 0, 2, y - 6, Hex(0x302010));
  c.Polygon({{x - 8.0, double(y - 6)},
             {x + 8.0, double(y - 6)},
             {x + 5.0, double(y + 6)},
             {x - 5.0, double(y + 6)}},
            Hex(0xffe090));
  c.Frame(x - 8, y - 7, 16, 2, Hex(0x403020));
}

// Covers everything from row y to the bottom, so call it after Room and before anything that
// stands on the counter.
void Counter(Canvas& c, int32_t y, Rgb wood) {
  c.Fill(0, y, 320, 8, Mix(wood, kWhite, 0.15));
  c.Fill(0, y + 8, 320, 240 - y - 8, wood);
  for (int32_t x = 0; x < 320; x += 40) c.Fill(x, y + 8, 2, 240 - y - 8, Scale(wood, 0.6));
  c.Fill(0, y + 8, 320, 2, Scale(wood, 0.5));
}

// The base is the row just below the walls, and the house grows upwards from it. The roof adds w /
// 2 to the height and overhangs 6 pixels on each side.
void House(Canvas& c, int32_t x, int32_t base, int32_t w, int32_t h, Rgb wall, Rgb roof,
           uint32_t seed) {
  c.Fill(x, base - h, w, h, wall);
  c.Polygon({{x - 6.0, double(base - h)},
             {x + w / 2.0, double(base - h - w / 2)},
             {x + w + 6.0, double(base - h)}},
            roof);
  // With base 172 and h 50, window rows start at 130 and 148.
  for (int32_t wy = base - h + 8; wy < base - 16; wy += 18)
    for (int32_t wx = x + 6; wx < x + w - 10; wx += 16) {
      bool lit = Hash(wx, wy, seed) % 3 != 0;
      c.Fill(wx, wy, 8, 10, lit ? Hex(0xffd070) : Hex(0x302838));
      c.Fill(wx + 3, wy, 1, 10, Scale(wall, 0.5));
    }
  // The door goes last because it may overlap a window: at w = 50 and h = 50, it covers the bottom
  // two rows of the middle one in the lower row.
  c.Fill(x + w / 2 - 5, base - 16, 10, 16, Hex(0x3a2414));
}

void Mountains(Canvas& c, int32_t base, double amp, Rgb col, uint32_t seed) {
  for (int32_t x = 0; x < 320; ++x) {
    double h = amp * (0.5 + 0.5 * ValueNoise(x / 40.0, 0.5, 8, seed)) +
               amp * 0.3 * ValueNoise(x / 12.0, 1.5, 27, seed + 1);
    // The extra row makes up for truncation. With base 180 and h 45.6, the column starts at 134
    // and its 46 rows end at 179; 45 would leave a gap above the base.
    c.Fill(x, int32_t(base - h), 1, int32_t(h) + 1, col);
  }
}

void Vignette(Canvas& c, double strength) {
  for (int32_t y = 0; y < c.Height(); ++y)
    for (int32_t x = 0; x < c.Width(); ++x) {
      double dx = (x - 160) / 190.0, dy = (y - 120) / 150.0;
      // Nothing darkens until the squared distance passes 0.35. At the top left corner the excess
      // is about 0.999, so a strength up to 1.0 keeps the factor from going negative.
      double v = 1 - strength * std::max(0.0, dx * dx + dy * dy - 0.35);
      Rgb p = c.Get(x, y);
      // Pixels in the key colour are skipped, since scaling would turn them into an ordinary
      // colour.
      if (p != kKey) c.Set(x, y, Scale(p, v));
    }
}

void Title(Canvas& c, const nlohmann::json& texts) {
  Sky(c, Hex(0x0a0c24), Hex(0x503050), 170, 140);
  c.Disc(52, 40, 16, Hex(0xf0ecd0));
  // A dark disc set up and to the right covers most of the moon and leaves a crescent.
  c.Disc(58, 36, 14, Hex(0x1a1a38));
  Clouds(c, 40, 120, Hex(0x8070a0), 12);
  Mountains(c, 180, 60, Hex(0x201830), 5);
  // A ruined tower over the way down.
  c.Fill(250, 70, 40, 120, Hex(0x2a2236));
  c.Polygon({{244.0, 70.0}, {270.0, 36.0}, {296.0, 70.0}}, Hex(0x382a44));
  for (int32_t y = 84; y < 180; y += 22) c.Fill(266, y, 8, 12, Hex(0xffc860));
  // The ground starts at row 180 and hides the foot of the tower and its lowest window, so it must
  // follow them.
  c.VerticalGradient(0, 180, 320, 60, Hex(0x201a28), Hex(0x0c0a10));
  c.Polygon({{140.0, 240.0}, {200.0, 190.0}, {236.0, 190.0}, {320.0, 240.0}}, Hex(0x2c2430));
  Vignette(c, 0.9);
  // Text is drawn after Vignette so that it keeps its full brightness. A missing key throws a JSON
  // exception, which WriteBackgrounds turns into a DataError.
  const std::string title = texts.at("title").get<std::string>();
  // Doubled because the title is drawn at scale 2; the two must change together to keep it
  // centred.
  const int32_t tw = TextWidth(title) * 2;
  TextOutlined(c, 160 - tw / 2, 64, title, Hex(0xf0e0b0), kInk, 2);
  TextCentred(c, 160, 96, texts.at("subtitle").get<std::string>(), Hex(0xd0c0e0), kInk);
}

void Station(Canvas& c) {
  Sky(c, Hex(0x20304a), Hex(0xa07060), 120, 30);
  Clouds(c, 20, 100, Hex(0xe0b0a0), 31);
  Mountains(c, 130, 30, Hex(0x40384a), 9);
  c.Fill(0, 128, 320, 112, Hex(0x5a5048));
  for (int32_t y = 128; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x)
      if ((x + (y / 8) * 4) % 32 == 0 || y % 8 == 0) c.Set(x, y, Hex(0x403830));
  // Platform roof on pillars and a gate to the deep.
  c.Fill(0, 40, 320, 10, Hex(0x6a3a2a));
  c.Fill(0, 50, 320, 3, Hex(0x2a1810));
  for (int32_t x = 20; x < 320; x += 70)
    c.Fill(x, 53, 8, 90, Hex(0x3a2a22)), c.Fill(x + 1, 53, 2, 90, Hex(0x6a5444));
  c.Fill(130, 70, 60, 80, Hex(0x1a1420));
  c.Polygon({{130.0, 70.0}, {160.0, 52.0}, {190.0, 70.0}}, Hex(0x1a1420));
  // Painted from largest to smallest, so each ellipse leaves a rim of the one before, running from
  // dark blue outside to pale blue inside.
  for (int32_t r = 26; r > 4; r -= 3)
    c.Ellipse(160, 112, r, r * 1.3, Mix(Hex(0x2040a0), Hex(0xa0e0ff), 1 - r / 26.0));
  c.Fill(0, 178, 320, 4, Hex(0x888078));
  c.Fill(0, 200, 320, 3, Hex(0x9a9088));
  Vignette(c, 0.6);
}

void Town(Canvas& c) {
  Sky(c, Hex(0x3a5a9a), Hex(0xe0a870), 140, 0);
  Clouds(c, 10, 90, Hex(0xfff0e0), 51);
  Mountains(c, 140, 40, Hex(0x6a7090), 3);
  c.Fill(0, 170, 320, 70, Hex(0x8a7a60));
  // Integer division gives every 6x3 block one noise value, which makes patches instead of single
  // specks.
  for (int32_t y = 170; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x)
      if (Noise01(x / 6, y / 3, 61) > 0.8) c.Set(x, y, Hex(0x786850));
  const Rgb walls[4] = {Hex(0xc8b898), Hex(0xa89078), Hex(0xd0c0a8), Hex(0xb09880)};
  const Rgb roofs[4] = {Hex(0x8a3020), Hex(0x4a5a7a), Hex(0x6a4a2a), Hex(0x8a5030)};
  int32_t x = -10;
  // Starts off the left edge and runs until the row passes the right edge, so both ends look cut
  // off. The 14-pixel step leaves 2 pixels between neighbouring roofs after their overhangs.
  for (int32_t k = 0; x < 320; ++k) {
    int32_t w = 50 + int32_t(Hash(k, 0, 71) % 30), h = 50 + int32_t(Hash(k, 1, 71) % 40);
    House(c, x, 172, w, h, walls[k % 4], roofs[(k + 1) % 4], 71 + k);
    x += w + 14;
  }
  c.Fill(150, 120, 4, 52, Hex(0x302418));
  c.Polygon({{146.0, 110.0}, {158.0, 110.0}, {152.0, 122.0}}, Hex(0xffe080));
  Vignette(c, 0.4);
}

void Bar(Canvas& c) {
  Room(c, Hex(0x6a4028), Hex(0x5a3a20), 101);
  for (int32_t y : {50, 90, 130}) Shelf(c, 150, y, 160, 102 + y, true);
  c.Fill(30, 30, 60, 40, Hex(0x1a2040));
  c.Frame(28, 28, 64, 44, Hex(0x3a2414));
  c.Disc(70, 40, 5, Hex(0xf0f0d0));
  Lamp(c, 110, 40);
  Counter(c, 176, Hex(0x5a3418));
  // Both stand on the counter: 160 + 16 and 164 + 12 each end at row 176, the y passed to Counter.
  c.Fill(200, 160, 10, 16, Hex(0xd0a040)), c.Fill(226, 164, 8, 12, Hex(0x80c0a0));
  Vignette(c, 0.7);
}

void Shop(Canvas& c) {
  Room(c, Hex(0x7a6a50), Hex(0x6a5034), 111);
  // The top and bottom shelves hold bottles, the middle one the plain blocks.
  for (int32_t y : {44, 84, 124}) Shelf(c, 140, y, 170, 112 + y, y != 84);
  for (int32_t k = 0; k < 4; ++k) {  // hanging goods
    c.Fill(30 + k * 22, 0, 1, 30 + k * 5, Hex(0x302010));
    c.Ellipse(30 + k * 22, 36 + k * 5, 7, 9, Mix(Hex(0x8a6a30), Hex(0x4a8a40), k / 3.0));
  }
  Lamp(c, 250, 20);
  Counter(c, 180, Hex(0x6a4a2a));
  Vignette(c, 0.6);
}

void Smith(Canvas& c) {
  Room(c, Hex(0x4a4040), Hex(0x3a3028), 121);
  // Forge with glowing coals.
  c.Fill(190, 70, 110, 80, Hex(0x2a2424));
  c.Fill(200, 110, 90, 30, Hex(0x100808));
  // One noise value per 2x2 block decides where coals lie, while a second one per pixel varies
  // their heat from red to yellow.
  for (int32_t y = 112; y < 140; ++y)
    for (int32_t x = 202; x < 288; ++x)
      if (Noise01(x / 2, y / 2, 122) > 0.4)
        c.Set(x, y, Mix(Hex(0xff3000), Hex(0xffe060), Noise01(x, y, 123)));
  c.Polygon({{190.0, 70.0}, {300.0, 70.0}, {270.0, 0.0}, {220.0, 0.0}}, Hex(0x3a3232));
  for (int32_t y = 60; y < 200; ++y)
    for (int32_t x = 160; x < 320; ++x) {
      double d = std::hypot(x - 245.0, (y - 125.0) * 1.3);
      // The glow skips the forge opening, so the coals keep their own colours; these limits must
      // match the opening's Fill above. Opacity falls from 0.35 at the centre to 0 at distance 80.
      if (d < 80 && (x < 200 || x >= 290 || y < 110 || y >= 140))
        c.Blend(x, y, Hex(0xff7020), 0.35 * (1 - d / 80));
    }
  for (int32_t k = 0; k < 5; ++k) {  // tools on the wall
    c.Fill(30 + k * 24, 40, 3, 50, Hex(0x5a3a20));
    c.Fill(24 + k * 24, 36, 15, 8, Hex(0x8a8a90));
  }
  c.Fill(70, 150, 50, 14, Hex(0x505058));  // anvil
  c.Fill(80, 164, 30, 20, Hex(0x404048));
  c.Polygon({{60.0, 150.0}, {70.0, 150.0}, {70.0, 158.0}}, Hex(0x505058));
  Counter(c, 186, Hex(0x4a3424));
  Vignette(c, 0.7);
}

void SkyBackdrop(Canvas& c, bool night) {
  if (night) {
    Sky(c, Hex(0x04061a), Hex(0x1a1a40), 240, 260);
    for (int32_t y = 0; y < 240; ++y)
      for (int32_t x = 0; x < 320; ++x) {
        // A bell curve around a slanted line, which runs from row 52 at the left edge to about 148
        // at the right. Multiplying by the fractal breaks the band into ragged patches.
        double band = std::exp(-std::pow((y - 100 - (x - 160) * 0.3) / 40.0, 2));
        if (band * Fractal(x, y, 320, 6, 141) > 0.35) c.Blend(x, y, Hex(0x8070c0), 0.35);
      }
    c.Disc(60, 50, 12, Hex(0xf8f4d8));
  } else {
    Sky(c, Hex(0x3070c8), Hex(0xc8e0f8), 240, 0);
    Clouds(c, 0, 240, Hex(0xffffff), 131);
  }
}

// The story pictures between talk lines: each a simple scene in its own colours.
void Story(Canvas& c, int32_t n) {
  switch (n) {
    case 0:  // a ruined hall
      Sky(c, Hex(0x101018), Hex(0x403848), 240, 0);
      for (int32_t k = 0; k < 5; ++k)
        c.Fill(20 + k * 64, 40 + (k % 2) * 30, 26, 200, Hex(0x5a5260)),
            c.Fill(22 + k * 64, 40 + (k % 2) * 30, 4, 200, Hex(0x7a7280));
      // The floor covers the lower ends of the columns, which run past row 200.
      c.Fill(0, 200, 320, 40, Hex(0x2a2430));
      break;
    case 1:  // the obelisk under stars
      Sky(c, Hex(0x060818), Hex(0x302848), 240, 200);
      c.Polygon({{150.0, 200.0}, {170.0, 200.0}, {166.0, 60.0}, {160.0, 44.0}, {154.0, 60.0}},
                Hex(0x404860));
      for (int32_t r = 40; r > 0; r -= 4)
        c.Ring(160, 120, r + 40, 1, Mix(Hex(0x2040a0), Hex(0x80c0ff), r / 40.0));
      c.Fill(0, 200, 320, 40, Hex(0x181820));
      break;
    case 2:  // a shadowed merchant
      c.VerticalGradient(0, 0, 320, 240, Hex(0x300818), Hex(0x080408));
      c.Ellipse(160, 90, 26, 30, Hex(0x100810));
      c.Polygon({{110.0, 240.0}, {130.0, 120.0}, {190.0, 120.0}, {210.0, 240.0}}, Hex(0x100810));
      c.Disc(150, 88, 3, Hex(0xff3040)), c.Disc(170, 88, 3, Hex(0xff3040));
      break;
    case 3:  // a burst of light
      c.Fill(0, 0, 320, 240, Hex(0x101830));
      for (int k = 0; k < 24; ++k) {
        double a = k * kPi / 12;
        // A ray of 260 is longer than the 200 pixels from centre to corner, so each one leaves the
        // picture. The 24 rays lie 15 degrees apart and cycle through three colours.
        c.ThickLine(160, 120, 160 + std::cos(a) * 260, 120 + std::sin(a) * 260, 4,
                    Mix(Hex(0xfff0c0), Hex(0x6080c0), (k % 3) / 2.0));
      }
      c.Disc(160, 120, 30, kWhite);
      break;
    case 4:  // dawn over the town
    case 5:  // the station at rest
    case 6:  // a road away
    // These scenes share one landscape, and n picks the sky, the seeds and the mountain height:
    // 80, 90 or 100. Any other n lands here too.
    default: {
      Sky(c,
          n == 4   ? Hex(0x403060)
          : n == 5 ? Hex(0x2a4a7a)
                   : Hex(0x5a80c0),
          n == 4 ? Hex(0xffb070) : Hex(0xf0d0a0), 170, 0);
      Clouds(c, 20, 120, Hex(0xfff0e0), 150 + n);
      Mountains(c, 170, 40 + 10 * n, Hex(0x50486a), 160 + n);
      c.VerticalGradient(0, 170, 320, 70, Hex(0x506040), Hex(0x283020));
      if (n == 6)
        c.Polygon({{150.0, 170.0}, {170.0, 170.0}, {260.0, 240.0}, {60.0, 240.0}}, Hex(0x8a7a58));
      if (n == 5)
        for (int32_t x = 40; x < 300; x += 60) c.Fill(x, 120, 6, 50, Hex(0x3a2a22));
      if (n == 4) c.Disc(250, 160, 24, Hex(0xffe0a0));
      break;
    }
  }
  Vignette(c, 0.6);
}

// The opening's backdrop: lamplight over a desk with a letter.
void Opening(Canvas& c) {
  c.VerticalGradient(0, 0, 320, 240, Hex(0x2a1c14), Hex(0x0c0806));
  c.Fill(0, 150, 320, 90, Hex(0x4a2e18));
  c.Polygon({{100.0, 170.0}, {220.0, 160.0}, {236.0, 214.0}, {110.0, 226.0}}, Hex(0xe8dcc0));
  // The lines of writing rise to the right to follow the tilt of the page.
  for (int k = 0; k < 6; ++k) c.Line(116, 180 + k * 7, 218, 171 + k * 7 + 2, Hex(0x8a7a60));
  Lamp(c, 260, 120);
  Vignette(c, 1.0);
}

}  // namespace

void WriteBackgrounds(const fs::path& content, const fs::path& pic) {
  const nlohmann::json texts = ReadJson(content / "pic" / "texts.json");
  auto save = [&](const std::string& name, const std::function<void(Canvas&)>& paint) {
    // A new canvas for each picture; the file is written only after paint returns, so a painter
    // that throws leaves its BMP unwritten.
    Canvas c(320, 240, Hex(0x000000));
    paint(c);
    WriteBmp(pic / (name + ".bmp"), c);
  };
  // Only the title looks up JSON keys, so it alone needs the try block, which adds the file's path
  // to the error.
  try {
    save("title", [&](Canvas& c) {
      Title(c, texts);
      // The menu needs at least three entries, as at() throws on a missing one; further entries
      // are ignored.
      const auto& menu = texts.at("menu");
      // The plain menu; title_select.bmp holds the same area with one entry lit.
      TextShadowed(c, 26, 176, menu.at(0).get<std::string>(), Hex(0xc8c0d0), kInk);
      TextShadowed(c, 12, 197, menu.at(1).get<std::string>(), Hex(0xc8c0d0), kInk);
      TextShadowed(c, 42, 218, menu.at(2).get<std::string>(), Hex(0xc8c0d0), kInk);
    });
  } catch (const nlohmann::json::exception& e) {
    throw DataError((content / "pic" / "texts.json").string() + ": " + e.what());
  }
  save("station", Station);
  save("town", Town);
  save("bar", Bar);
  save("shop", Shop);
  save("smith", Smith);
  save("op", Opening);
  save("sky", [](Canvas& c) { SkyBackdrop(c, false); });
  save("night", [](Canvas& c) { SkyBackdrop(c, true); });
  // The fixed "pic0" prefix gives pic00 to pic06 and suits single digits only.
  for (int32_t n = 0; n <= 6; ++n)
    save("pic0" + std::to_string(n), [n](Canvas& c) { Story(c, n); });
  // Never drawn, but loaded at start-up.
  save("shadow", [](Canvas& c) { c.Fill(0, 0, 320, 240, Hex(0x000000)); });
}

}  // namespace mkdata::art
