// The textures of \dat\x\texture\, painted from content/x/textures.json: each entry names a
// style (bricks, blocks, tiles, planks, cobbles, rock, grate, ...) and its colours. The enemy
// textures wrap round the enemy ball: the middle of the picture looks ahead.
#include <cmath>

#include "tools/mkdata/art_pictures.h"
#include "tools/mkdata/art_recipe.h"
#include "tools/mkdata/art_text.h"
#include "tools/mkdata/mkdata.h"

namespace mkdata {
namespace {

using namespace art;
using nlohmann::json;

// One entry of textures.json. The initial values stand in for keys the entry omits; Name becomes
// the file name and Kind picks the painter in Paint. Grain is not read from the JSON, so it stays
// at 0.12.
struct Style {
  std::string Name, Kind;
  int32_t Size = 64;
  Rgb Base{128, 128, 128}, Dark{60, 60, 60}, Light{200, 200, 200};
  double Moss = 0, Grain = 0.12;
  uint32_t Seed = 1;
  bool Band = false;
};

Rgb Jitter(Rgb c, double amount, double n) { return Scale(c, 1 + amount * (n - 0.5) * 2); }

// Rectangular stones in running bond with bevelled edges; also big blocks and square tiles.
void Masonry(Canvas& c, const Style& s, int32_t bw, int32_t bh, bool offset) {
  // Serves for both axes, here and in the other painters: they rely on the square canvas that
  // Paint creates.
  const int32_t n = c.Width();
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      int32_t row = y / bh;
      // Shifts odd rows by half a stone and wraps at the edge, so the stone cut off on the right
      // continues on the left. With 16-pixel bricks on 64 pixels, x = 60 becomes 68 and wraps to
      // 4, inside column 0. This needs bw to divide n.
      int32_t sx = (x + (offset && row % 2 ? bw / 2 : 0)) % n;
      int32_t col = sx / bw;
      int32_t lx = sx % bw, ly = y % bh;
      // Taken per stone, not per pixel, so a stone has one tone throughout; the grain below varies
      // inside it.
      double stone = Noise01(col, row, s.Seed);
      double grain = Fractal(x, y, n, 4, s.Seed + 7);
      Rgb p = Jitter(Mix(s.Base, s.Light, stone * 0.35), s.Grain, grain);
      // The first match wins: joint on the first row and column, then a light edge, then a dark
      // one. The top right corner of a stone at ly = 1 is therefore light, not dark.
      if (lx == 0 || ly == 0)
        p = s.Dark;
      else if (lx == 1 || ly == 1)
        p = Mix(p, s.Light, 0.35);
      else if (lx == bw - 1 || ly == bh - 1)
        p = Mix(p, s.Dark, 0.45);
      // A few chips and cracks.
      if (Noise01(x, y, s.Seed + 3) > 0.985) p = Mix(p, s.Dark, 0.6);
      c.Set(x, y, p);
    }
}

void Planks(Canvas& c, const Style& s) {
  const int32_t n = c.Width(), pw = n / 4;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      int32_t plank = x / pw, lx = x % pw;
      // Adding the plank number to the seed gives each of the four planks its own grain.
      double ring = std::sin((x * 0.9 + Fractal(x, y, n, 4, s.Seed + plank) * 18.0) * 0.9);
      Rgb p = Mix(s.Base, s.Light, 0.2 + 0.2 * ring);
      p = Jitter(p, 0.12, Noise01(plank, 0, s.Seed));
      if (lx == 0) p = s.Dark;
      if (lx == pw - 1) p = Mix(p, s.Dark, 0.5);
      // One butt joint per plank, scattered by the multiplication: at 64 pixels the four planks
      // break at rows 11, 48, 21 and 58.
      int32_t seam = (plank * 37 + 11) % n;
      if (y == seam) p = s.Dark;
      // Dark dots near both sides of the plank, 3 rows below and 4 above the seam: rows 14 and 7
      // for the seam at 11. The modulo carries a dot past the bottom edge round to the top.
      if ((lx == 3 || lx == pw - 4) && (y == (seam + 3) % n || y == (seam + n - 4) % n))
        p = Hex(0x303038);
      c.Set(x, y, p);
    }
}

// Rounded stones around jittered cell points.
void Cobbles(Canvas& c, const Style& s) {
  const int32_t n = c.Width(), cells = 5;
  const double cs = double(n) / cells;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      double best = 1e9, second = 1e9;
      int32_t bestId = 0;
      // Goes one cell beyond each edge, because the nearest point to a border pixel may lie in the
      // cell across it.
      for (int32_t j = -1; j <= cells; ++j)
        for (int32_t i = -1; i <= cells; ++i) {
          // Cell -1 becomes 4 and cell 5 becomes 0, so outer cells reuse the jitter and identity
          // of the opposite side and the stones join when the texture repeats.
          int32_t wi = (i + cells) % cells, wj = (j + cells) % cells;
          double px = (i + 0.2 + 0.6 * Noise01(wi, wj, s.Seed)) * cs;
          double py = (j + 0.2 + 0.6 * Noise01(wi, wj, s.Seed + 1)) * cs;
          double d = std::hypot(x + 0.5 - px, y + 0.5 - py);
          if (d < best)
            second = best, best = d, bestId = wj * cells + wi;
          else if (d < second)
            second = d;
        }
      // Near 0 where two stones are equally close, growing towards a stone's middle: below 1.6 is
      // the joint, up to 3.0 the shaded rim.
      double edge = second - best;
      Rgb p = Mix(s.Base, s.Light, Noise01(bestId, 5, s.Seed) * 0.4);
      p = Jitter(p, s.Grain, Fractal(x, y, n, 4, s.Seed + 9));
      if (edge < 1.6)
        p = s.Dark;
      else if (edge < 3.0)
        p = Mix(p, s.Dark, 0.4);
      c.Set(x, y, p);
    }
}

void Rock(Canvas& c, const Style& s) {
  const int32_t n = c.Width();
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      double f = Fractal(x, y, n, 4, s.Seed);
      // Close to 0 along the lines where this second noise crosses 0.5, which gives thin winding
      // cracks instead of spots.
      double crack = std::abs(Fractal(x, y, n, 2, s.Seed + 5) - 0.5);
      // Stretches the contrast: noise of 0.25 or less is fully Dark, 0.875 or more fully Light.
      Rgb p = Mix(s.Dark, s.Light, std::clamp((f - 0.25) * 1.6, 0.0, 1.0));
      p = Mix(p, s.Base, 0.45);
      if (crack < 0.02) p = Mix(p, s.Dark, 0.8);
      c.Set(x, y, p);
    }
}

// Bars and a frame with black between them: the black shows through where it is clear.
void Grate(Canvas& c, const Style& s) {
  const int32_t n = c.Width(), pitch = n / 8;
  // Must come first: the loop skips the gaps, which keep this black.
  c.Fill(0, 0, n, n, Rgb{0, 0, 0});
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      int32_t lx = x % pitch, ly = y % pitch;
      // Bars take 2 pixels of each pitch, leaving gaps of 6 at size 64 and 14 at size 128; the
      // outer 3 pixels form the frame.
      bool bar = lx < 2 || ly < 2 || x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
      if (!bar) continue;
      Rgb p = Jitter(s.Base, 0.15, Fractal(x, y, n, 4, s.Seed));
      if (lx == 0 || ly == 0) p = Mix(p, s.Light, 0.4);
      c.Set(x, y, OffBlack(p));
    }
}

void Moss(Canvas& c, const Style& s) {
  if (s.Moss <= 0) return;
  const int32_t n = c.Width();
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      // The second term grows down the picture, so moss gathers towards the bottom.
      double f = Fractal(x, y, n, 3, s.Seed + 21) + 0.25 * double(y) / n;
      if (f > 1.0 - s.Moss) {
        Rgb m = Mix(Hex(0x3c6a2a), Hex(0x6e9a3a), Noise01(x, y, s.Seed + 4));
        // Fades in over 0.125 above the threshold. With Moss 0.4 the threshold is 0.6, and f =
        // 0.65 mixes in 0.4 of the green.
        c.Set(x, y, Mix(c.Get(x, y), m, std::min(1.0, (f - (1.0 - s.Moss)) * 8)));
      }
    }
}

// A carved frieze across the middle: the long walls of arches and pillars.
void Band(Canvas& c, const Style& s) {
  // Rows 24-39 at size 64. As h is a quarter of the width, the motif fits four times across
  // without a cut.
  const int32_t n = c.Width(), y0 = n * 3 / 8, h = n / 4;
  for (int32_t y = y0; y < y0 + h; ++y)
    for (int32_t x = 0; x < n; ++x) {
      Rgb p = Mix(s.Base, s.Light, 0.3);
      int32_t lx = x % (h), ly = y - y0;
      if (ly == 0 || ly == h - 1)
        p = s.Dark;
      else if (ly == 1)
        p = s.Light;
      else {
        // Distance measured along the axes, so equal values form a diamond: an outline at h / 3
        // and a darker core inside h / 6.
        double d = std::abs(lx - h / 2.0) + std::abs(ly - h / 2.0);
        if (std::abs(d - h / 3.0) < 1.2)
          p = Mix(p, s.Dark, 0.7);
        else if (d < h / 6.0)
          p = Mix(p, s.Dark, 0.4);
      }
      c.Set(x, y, Jitter(p, 0.06, Noise01(x, y, s.Seed + 2)));
    }
}

void Emblem(Canvas& c, const Style& s) {
  const int32_t n = c.Width();
  c.Fill(0, 0, n, n, Rgb{0, 0, 0});
  const double m = n / 2.0;
  c.Ring(m, m, m * 0.92, n / 32.0, OffBlack(s.Base));
  c.Ring(m, m, m * 0.74, n / 48.0, OffBlack(s.Light));
  for (int k = 0; k < 6; ++k) {  // a hexagram of two triangles
    // Joins each of six points on the inner ring to the next but one: 0-2-4 and 1-3-5 close into
    // the two triangles. The quarter turn subtracted puts point 0 at the top.
    double a0 = k * 3.14159265 / 3 - 3.14159265 / 2, a1 = (k + 2) * 3.14159265 / 3 - 3.14159265 / 2;
    c.ThickLine(m + std::cos(a0) * m * 0.74, m + std::sin(a0) * m * 0.74,
                m + std::cos(a1) * m * 0.74, m + std::sin(a1) * m * 0.74, n / 96.0 + 0.4,
                OffBlack(s.Base));
  }
  // Twelve dots at 0.83 of the half width, midway between the rings at 0.74 and 0.92.
  for (int k = 0; k < 12; ++k) {
    double a = k * 3.14159265 / 6;
    c.Disc(m + std::cos(a) * m * 0.83, m + std::sin(a) * m * 0.83, n / 40.0, OffBlack(s.Light));
  }
  c.Disc(m, m, m * 0.12, OffBlack(s.Light));
}

void Chest(Canvas& c, const Style& s) {
  // The wood goes down first and the fittings are painted over it. Their sizes are in pixels and
  // do not grow with the canvas.
  Planks(c, s);
  const int32_t n = c.Width();
  Rgb iron = Hex(0x585860), ironLight = Hex(0x9898a0);
  for (int32_t x : {0, n / 2 - 3, n - 6})
    c.Fill(x, 0, 6, n, iron), c.Fill(x + 1, 0, 1, n, ironLight);
  // Drawn after the upright straps, so these bands cover their ends.
  c.Fill(0, 0, n, 4, iron);
  c.Fill(0, n - 4, n, 4, iron);
  c.Fill(n / 2 - 6, n / 2 - 8, 12, 14, Hex(0xc8a030));
  c.Frame(n / 2 - 6, n / 2 - 8, 12, 14, Hex(0x604010));
  c.Fill(n / 2 - 1, n / 2 - 4, 2, 6, Hex(0x201008));
}

void Crystal(Canvas& c, const Style& s) {
  const int32_t n = c.Width();
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      // A sawtooth from 0 to 1 over 16 units along a slant, bent by the noise; the jump back to 0
      // makes the facet's edge, lit white just before it.
      double facet = std::fmod(x * 0.7 + y * 0.35 + 8 * Fractal(x, y, n, 2, s.Seed), 16.0) / 16.0;
      Rgb p = Mix(s.Dark, s.Light, 0.3 + 0.6 * facet);
      if (facet > 0.93) p = Hex(0xffffff);
      c.Set(x, y, Mix(p, s.Base, 0.3));
    }
}

void Blood(Canvas& c, const Style& s) {
  const int32_t n = c.Width();
  c.Fill(0, 0, n, n, Rgb{0, 0, 0});
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      double d = std::hypot(x - n / 2.0, y - n / 2.0) / (n / 2.0);
      // Noise less distance from the centre: the middle needs noise above 0.12 to be painted, the
      // middle of an edge above 0.82, so the stain is ragged and fades out.
      double f = Fractal(x, y, n, 4, s.Seed) - d * 0.7;
      if (f > 0.12) c.Set(x, y, OffBlack(Mix(s.Dark, s.Base, std::min(1.0, (f - 0.12) * 4))));
    }
  // Separate drops at 0.3 to 0.45 of the width from the centre, placed by the seed.
  for (int k = 0; k < 9; ++k) {
    double a = Noise01(k, 1, s.Seed) * 6.283, r = n * (0.3 + 0.15 * Noise01(k, 2, s.Seed));
    c.Disc(n / 2.0 + std::cos(a) * r, n / 2.0 + std::sin(a) * r, 1 + 2 * Noise01(k, 3, s.Seed),
           OffBlack(s.Base));
  }
}

// Lines of small marks: scratched writing (black clear) or a book's pages.
void Writing(Canvas& c, const Style& s, bool pages) {
  const int32_t n = c.Width();
  if (pages) {
    c.Fill(0, 0, n, n, s.Light);
    for (int32_t x = 0; x < n; ++x)
      c.Fill(x, 0, 1, n, Mix(s.Light, s.Dark, std::abs(x - n / 2.0) < 2 ? 0.5 : 0.0));
  } else {
    c.Fill(0, 0, n, n, Rgb{0, 0, 0});
  }
  for (int32_t line = 0; line < 9; ++line) {
    // Multiplies before dividing, so the rounding does not add up: at size 64 the last line starts
    // at 8 + 42 = 50, where a rounded spacing of 5 would give 48.
    int32_t y = n / 8 + line * n / 12;
    for (int32_t x = n / 10; x < n - n / 10; ++x) {
      if (pages && std::abs(x - n / 2) < n / 14) continue;
      // x / 3 gives three neighbouring columns the same value, so gaps open in whole groups, like
      // spaces between words.
      double v = Noise01(x / 3, line, s.Seed);
      if (v < 0.25) continue;
      int32_t h = 1 + int32_t(Noise01(x, line, s.Seed + 1) * 3);
      // Starts h above y and is h + 1 tall, so marks of different height share the base row y.
      if (Noise01(x, line, s.Seed + 2) > 0.45) c.Fill(x, y - h, 1, h + 1, OffBlack(s.Base));
    }
  }
}

void Water(Canvas& c, const Style& s) {
  const int32_t n = c.Width();
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      double f = Fractal(x, y, n, 3, s.Seed);
      // Four waves across and two down, both whole numbers, so the sine's own pattern meets itself
      // at opposite edges; the noise bends the crests.
      double ripple = std::sin((x + y * 0.5) * 6.2832 / n * 4 + f * 9);
      Rgb p = Mix(s.Dark, s.Base, f);
      if (ripple > 0.9) p = Mix(p, s.Light, (ripple - 0.9) * 8);
      c.Set(x, y, p);
    }
}

// "name" and "style" are required, the rest optional. JSON errors such as a wrong type are
// rethrown as DataError with the source named.
Style ParseStyle(const json& j, const std::string& where) {
  Style s;
  try {
    s.Name = j.at("name").get<std::string>();
    s.Kind = j.at("style").get<std::string>();
    s.Size = j.value("size", 64);
    if (j.contains("base"))
      s.Base = ParseColour(j["base"].get<std::string>(), where + " " + s.Name);
    if (j.contains("dark"))
      s.Dark = ParseColour(j["dark"].get<std::string>(), where + " " + s.Name);
    if (j.contains("light"))
      s.Light = ParseColour(j["light"].get<std::string>(), where + " " + s.Name);
    s.Moss = j.value("moss", 0.0);
    s.Seed = j.value("seed", 1u);
    s.Band = j.value("band", false);
  } catch (const json::exception& e) {
    throw DataError(where + ": " + e.what());
  }
  // Paint scales by Size / 64 and the painters divide the width into equal stones and planks,
  // which these two sizes allow.
  if (s.Size != 64 && s.Size != 128)
    throw DataError(where + ": " + s.Name + " must be 64 or 128 pixels");
  return s;
}

Canvas Paint(const Style& s, const std::string& where) {
  Canvas c(s.Size, s.Size, Rgb{0, 0, 0});
  // 1 or 2, so a 128-pixel texture shows the same number of stones as a 64-pixel one, each twice
  // as large.
  const int32_t k = s.Size / 64;
  if (s.Kind == "bricks")
    Masonry(c, s, 16 * k, 8 * k, true);
  else if (s.Kind == "blocks")
    Masonry(c, s, 32 * k, 16 * k, true);
  else if (s.Kind == "tiles")
    Masonry(c, s, 16 * k, 16 * k, false);
  else if (s.Kind == "slabs")
    Masonry(c, s, 32 * k, 32 * k, false);
  else if (s.Kind == "planks")
    Planks(c, s);
  else if (s.Kind == "cobbles")
    Cobbles(c, s);
  else if (s.Kind == "rock")
    Rock(c, s);
  else if (s.Kind == "grate")
    Grate(c, s);
  else if (s.Kind == "emblem")
    Emblem(c, s);
  else if (s.Kind == "chest")
    Chest(c, s);
  else if (s.Kind == "crystal")
    Crystal(c, s);
  else if (s.Kind == "blood")
    Blood(c, s);
  else if (s.Kind == "writing")
    Writing(c, s, false);
  else if (s.Kind == "book")
    Writing(c, s, true);
  else if (s.Kind == "water")
    Water(c, s);
  else
    throw DataError(where + ": " + s.Name + " has the unknown style \"" + s.Kind + "\"");
  // Applied whatever the style and before the band, so a frieze lies on top of the moss.
  Moss(c, s);
  if (s.Band) Band(c, s);
  return c;
}

// The skin of the enemy ball: body colour all round, the face in the middle.
Canvas EnemyTexture(const MonsterRecipe& m) {
  const int32_t n = 64;
  Canvas c(n, n);
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      double f = Fractal(x, y, n, 4, 300 + m.Index);
      Rgb p = Scale(m.Body, 0.55 + 0.6 * f);
      // Shades by height: about 0.7 at the top and bottom rows, 1.15 halfway down.
      p = Scale(p, 0.7 + 0.45 * std::sin(3.14159 * (y + 0.5) / n));
      c.Set(x, y, p);
    }
  // The monster itself, small, over the front of the ball.
  Canvas figure(40, 40);
  // Painted on a canvas of its own so that its clear pixels can be told apart and skipped, letting
  // the body colour show around the figure. It lands at columns 12-51, centred, and rows 14-53,
  // slightly below the middle.
  PaintMonster(figure, 0, 0, 40, 40, m, 0);
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x)
      if (!figure.Clear(x, y)) c.Set(12 + x, 14 + y, figure.Get(x, y));
  return c;
}

}  // namespace

// Paints the listed textures first, then one skin per monster recipe, named by its index. An
// unknown style or bad entry throws before its picture is written, and the pictures done by then
// remain.
void WriteTextures(const fs::path& content, const fs::path& dat) {
  const fs::path dir = dat / "x" / "texture";
  fs::create_directories(dir);
  const fs::path recipe = content / "x" / "textures.json";
  const json j = ReadJson(recipe);
  if (!j.contains("textures") || !j["textures"].is_array())
    throw DataError(recipe.string() + ": needs a \"textures\" list");
  for (const json& entry : j["textures"]) {
    Style s = ParseStyle(entry, recipe.string());
    WriteBmp(dir / (s.Name + ".bmp"), Paint(s, recipe.string()));
  }
  for (const MonsterRecipe& m : LoadMonsterRecipes(content))
    WriteBmp(dir / ("enemy" + std::to_string(m.Index) + ".bmp"), EnemyTexture(m));
}

}  // namespace mkdata
