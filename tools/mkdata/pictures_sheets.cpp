// Portraits, the cat's faces and the sheets with cells of their own: menu highlights, game
// over frames, staff roll, area maps, tutorial hints, report and memo pages.
#include <algorithm>
#include <cmath>

#include "tools/mkdata/art_pictures.h"
#include "tools/mkdata/art_recipe.h"
#include "tools/mkdata/art_text.h"

namespace mkdata::art {
namespace {

// Draws pictures from code and writes them as BMP files. Portrait and Cat paint one 96 x 128 cell
// into a canvas their caller owns, while the sheet functions make a canvas, fill it and write it
// themselves. Shapes are laid down back to front and later ones cover earlier ones, so the order
// of the calls is part of each picture. WritePortraits works from looks held in the code.
// WriteSheets loads texts.json, hands it or its parts to the sheets that carry its wording, and
// turns JSON errors into a DataError that names the file.
constexpr double kPi = 3.14159265358979;
const Rgb kInk{18, 14, 22}, kWhite{250, 248, 240};

// Filled by position in WritePortraits: skin, hair, cloth, background, hair style, beard.
// Reordering the four colours would still compile but repaint the keepers wrongly.
struct Person {
  Rgb Skin, Hair, Cloth, Back;
  // Style 2 matches no branch in Portrait, so the head stays bare. The beard comes from the
  // separate flag, which a style 2 person must set as well.
  int32_t HairStyle = 0;  // 0 short, 1 long, 2 bald with beard, 3 hood
  bool Beard = false;
};

// x0 is the left edge of the cell and shifts every shape. The figure is built from the back:
// background, clothes, neck, hair or hood behind the head, face, hair or hood in front, then the
// features.
void Portrait(Canvas& c, int32_t x0, const Person& p, uint32_t seed) {
  c.VerticalGradient(x0, 0, 96, 128, Mix(p.Back, kWhite, 0.2), Scale(p.Back, 0.5));
  c.Frame(x0, 0, 96, 128, kInk);
  auto X = [&](double v) { return x0 + v; };
  c.Polygon({{X(10), 128.0}, {X(20), 92.0}, {X(76), 92.0}, {X(86), 128.0}}, p.Cloth);
  c.Polygon({{X(38), 92.0}, {X(48), 112.0}, {X(58), 92.0}}, Mix(p.Cloth, kWhite, 0.35));
  c.Fill(int32_t(X(40)), 76, 16, 18, Scale(p.Skin, 0.85));
  // Long hair goes down before the face, so the face covers its middle and the rest shows at the
  // sides.
  if (p.HairStyle == 1) c.Ellipse(X(48), 64, 30, 40, p.Hair);
  if (p.HairStyle == 3) c.Ellipse(X(48), 56, 34, 38, p.Cloth);
  c.Ball(X(48), 54, 22, 27, p.Skin, 0.7);
  // Short and long hair share this cap and the two side strips, painted over the head. The comma
  // operators keep all three calls under the one condition.
  if (p.HairStyle == 0 || p.HairStyle == 1)
    c.Ellipse(X(48), 34, 24, 13, p.Hair), c.Fill(int32_t(X(25)), 34, 8, 20, p.Hair),
        c.Fill(int32_t(X(63)), 34, 8, 20, p.Hair);
  if (p.HairStyle == 3)
    c.Polygon({{X(14), 60.0}, {X(48), 10.0}, {X(82), 60.0}, {X(70), 40.0}, {X(26), 40.0}},
              Scale(p.Cloth, 0.8));
  if (p.Beard)
    c.Polygon({{X(30), 62.0}, {X(66), 62.0}, {X(60), 86.0}, {X(48), 92.0}, {X(36), 86.0}}, p.Hair);
  // s mirrors each feature about x = 48: the eyes sit at 39 and 57, and the brows start 5 pixels
  // further left, at 34 and 52.
  for (double s : {-1.0, 1.0}) {
    c.Ellipse(X(48 + s * 9), 54, 4, 3, kWhite);
    c.Disc(X(48 + s * 9), 54, 2, kInk);
    c.Fill(int32_t(X(48 + s * 9 - 5)), 47, 10, 2, Scale(p.Hair, 0.8));
  }
  // The beard already covers this row, so a mouth drawn here would lie on top of the hair.
  if (!p.Beard) c.Fill(int32_t(X(43)), 69, 10, 2, Mix(p.Skin, Hex(0x802020), 0.5));
  c.Fill(int32_t(X(47)), 58, 2, 6, Scale(p.Skin, 0.75));
  (void)seed;
}

// The mood changes the ears, eyes and mouth; the rest is the same in every cell. A value outside 1
// to 4 gets the calm eyes and the flat mouth.
void Cat(Canvas& c, int32_t x0, int32_t mood) {
  // mood 0 calm, 1 happy, 2 surprised, 3 sad, 4 cross
  c.VerticalGradient(x0, 0, 96, 128, Hex(0x5a6a8a), Hex(0x2a3048));
  c.Frame(x0, 0, 96, 128, kInk);
  const Rgb fur = Hex(0xd8a060), light = Hex(0xf0d8b0);
  c.Polygon({{x0 + 14.0, 128.0}, {x0 + 24.0, 96.0}, {x0 + 72.0, 96.0}, {x0 + 82.0, 128.0}}, fur);
  for (double s : {-1.0, 1.0}) {
    // A sad cat's ear tips drop 8 rows, the outer from 12 to 20 and the inner from 20 to 28. The
    // bases stay put, so the ears droop without leaving the head.
    double ear = mood == 3 ? 8 : 0;
    c.Polygon({{x0 + 48 + s * 12, 36.0}, {x0 + 48 + s * 34, 12.0 + ear}, {x0 + 48 + s * 32, 50.0}},
              fur);
    c.Polygon({{x0 + 48 + s * 17, 38.0}, {x0 + 48 + s * 31, 20.0 + ear}, {x0 + 48 + s * 29, 46.0}},
              Hex(0xf0a0a0));
  }
  c.Ball(x0 + 48, 64, 34, 30, fur, 0.6);
  c.Ellipse(x0 + 48, 78, 18, 12, light);
  for (int k = 0; k < 3; ++k) c.Fill(x0 + 30 + k * 6, 40, 3, 10, Scale(fur, 0.7));
  for (double s : {-1.0, 1.0}) {
    double ex = x0 + 48 + s * 14;
    switch (mood) {
      case 1:
        // The fur-coloured box hides the ring from row 64 down, which leaves the upper arc as a
        // closed, smiling eye. It has to follow the ring.
        c.Ring(ex, 64, 5, 2, kInk), c.Fill(int32_t(ex - 6), 64, 13, 6, fur);
        break;
      case 2:
        c.Disc(ex, 62, 7, kWhite), c.Disc(ex, 62, 3, kInk);
        break;
      case 3:
        c.Ellipse(ex, 64, 6, 5, Hex(0x60a040)), c.Disc(ex, 65, 2, kInk),
            c.Disc(ex, 74, 2, Hex(0x80c0ff));
        break;
      case 4:
        c.Ellipse(ex, 64, 6, 4, Hex(0xc0c020)), c.Fill(int32_t(ex - 1), 60, 2, 8, kInk);
        c.ThickLine(ex - 6, 55 - s * 3, ex + 6, 55 + s * 3, 1, kInk);
        break;
      default:
        c.Ellipse(ex, 64, 6, 6, Hex(0x80c040)), c.Fill(int32_t(ex - 1), 59, 3, 11, kInk);
        break;
    }
    // The whiskers fan out: they start 3 rows apart beside the muzzle, at 75, 78 and 81, and end 6
    // rows apart, at 68, 74 and 80.
    for (int k = -1; k <= 1; ++k)
      c.Line(int32_t(x0 + 48 + s * 16), 78 + k * 3, int32_t(x0 + 48 + s * 38), 74 + k * 6,
             Hex(0xf8f0e0));
  }
  c.Polygon({{x0 + 44.0, 72.0}, {x0 + 52.0, 72.0}, {x0 + 48.0, 77.0}}, Hex(0xe07080));
  if (mood == 2)
    c.Ellipse(x0 + 48, 84, 4, 5, Hex(0x602030));
  else if (mood == 1)
    c.Ellipse(x0 + 48, 82, 6, 4, Hex(0xa03040));
  else
    c.Line(x0 + 42, 82, x0 + 54, 82, Hex(0x603020));
}

void TitleSelect(const fs::path& pic, const nlohmann::json& texts) {
  // Each 80 x 64 highlight covers the menu area (8, 168) of the title with one entry lit:
  // a glowing box inside the cell, and an arrow on the side where the entry leaves room.
  Canvas c(144, 192);
  const auto& menu = texts.at("menu");
  // Left and top of each entry's text, relative to its own cell. The cells are stacked 64 rows
  // apart in the sheet.
  const int32_t pos[3][2] = {{18, 8}, {4, 29}, {34, 50}};
  for (int32_t h = 0; h < 3; ++h) {
    const int32_t y0 = 64 * h;
    const double mid = y0 + pos[h][1] + 6.0;
    const std::string item = menu.at(h).get<std::string>();
    const int32_t w = TextWidth(item);
    const int32_t left = pos[h][0] - 3;
    // The box is cut off at the cell's right edge. The third entry has left = 31, so its box is at
    // most 49 wide.
    const int32_t boxW = std::min(w + 6, 80 - left);
    const int32_t top = y0 + pos[h][1] - 2;
    // The glow lies one pixel outside the box but must stay within columns 0 to 79. The second
    // entry has left = 1, so its glow starts at 0.
    const int32_t glowLeft = std::max(0, left - 1);
    c.Frame(glowLeft, top - 1, std::min(80, left + boxW + 1) - glowLeft, 18, Hex(0x8a6a38));
    c.Fill(left, top, boxW, 16, Hex(0x302048));
    c.Frame(left, top, boxW, 16, Hex(0xe0c070));
    TextShadowed(c, pos[h][0], y0 + pos[h][1], item, Hex(0xfff0a0), kInk);
    const double right = left + boxW + 2.0;
    // A left arrow needs 10 free columns before the text. The entries at 18 and 34 have them; the
    // one at 4 gets its arrow on the right, provided its text is at most 64 wide, and otherwise
    // none.
    if (pos[h][0] >= 10) {
      c.Polygon({{pos[h][0] - 10.0, mid - 5}, {pos[h][0] - 4.0, mid}, {pos[h][0] - 10.0, mid + 5}},
                Hex(0xffd040));
    } else if (right + 7 <= 80) {
      c.Polygon({{right + 7, mid - 5}, {right + 1, mid}, {right + 7, mid + 5}}, Hex(0xffd040));
    }
  }
  WriteBmp(pic / "title_select.bmp", c);
}

void GameOver(const fs::path& pic, const nlohmann::json& texts) {
  Canvas c(208, 288);
  const std::string text = texts.at("gameover").get<std::string>();
  // The text is drawn at scale 2, so its width is doubled before centring.
  const int32_t w = TextWidth(text) * 2;
  // Nine frames of 32 rows. t reaches 1 at k = 7 and is capped there, so the last two frames are
  // alike. The first starts 4 rows lower than those.
  for (int32_t k = 0; k < 9; ++k) {
    // Letters settle and brighten over the frames; the last stands on black.
    const double t = std::min(1.0, k / 7.0);
    const Rgb colour = Mix(Hex(0x600000), Hex(0xfff0e0), t);
    const int32_t y = 32 * k + 4 + int32_t((1 - t) * 4);
    TextOutlined(c, 104 - w / 2, y, text, colour, Hex(0x200000), 2);
  }
  WriteBmp(pic / "gameover.bmp", c);
}

// y is a running cursor down a sheet of fixed height, so the whole list has to fit between rows
// 250 and 899.
void Roll(const fs::path& pic, const nlohmann::json& texts) {
  Canvas c(320, 900, Hex(0x000000));
  const auto& lines = texts.at("roll");
  // The first 240 rows rise in from below the screen: the credits start under them.
  int32_t y = 250;
  bool heading = true;
  for (const auto& l : lines) {
    const std::string s = l.get<std::string>();
    // An empty string is a gap, not a line: it adds 18 rows and makes the next text a heading. A
    // line at 250 followed by a gap puts that heading at 288.
    if (s.empty()) {
      y += 18;
      heading = true;
      continue;
    }
    // This must match the entry in texts.json exactly. The name is drawn at double size and so
    // takes 34 rows instead of 20.
    if (s == "トルヴァーネ") {
      const int32_t w = TextWidth(s) * 2;
      TextOutlined(c, 160 - w / 2, y, s, Hex(0xf0e0b0), Hex(0x302010), 2);
      y += 34;
    } else {
      TextCentred(c, 160, y, s, heading ? Hex(0xa0c0ff) : Hex(0xf0f0f0), Hex(0x202020));
      y += 20;
    }
    heading = false;
  }
  WriteBmp(pic / "roll.bmp", c);
}

// Area maps: each 24 x 24 room cell shows its own corridor shape on parchment.
void AreaMap(const fs::path& pic, int32_t area) {
  Canvas c(120, 144, Hex(0xd8c8a0));
  for (int32_t y = 0; y < 144; ++y)
    for (int32_t x = 0; x < 120; ++x)
      c.Set(x, y, Mix(Hex(0xe0d0a8), Hex(0xb8a478), Fractal(x, y, 120, 6, 700 + area)));
  const Rgb ink = Hex(0x5a3a20);
  for (int32_t j = 0; j < 6; ++j)
    for (int32_t i = 0; i < 5; ++i) {
      const int32_t x = 24 * i, y = 24 * j;
      // The cell and area numbers alone feed the hash, so each area has its own layout. The tests
      // below read different bits of the one value.
      const uint32_t h = Hash(i, j, 900 + area);
      if (h % 5 == 0) continue;  // not every cell holds a room
      c.Fill(x + 6, y + 6, 12, 12, Hex(0xc8b488));
      c.Frame(x + 6, y + 6, 12, 12, ink);
      // Bits 16, 32, 64 and 128 open a corridor to the right, below, left and above. Each stub
      // fills the 6 pixels between room and cell edge. A cell does not consult its neighbour, so
      // stubs need not meet.
      if (h & 16) c.Fill(x + 18, y + 11, 6, 2, ink);
      if (h & 32) c.Fill(x + 11, y + 18, 2, 6, ink);
      if (h & 64) c.Fill(x, y + 11, 6, 2, ink);
      if (h & 128) c.Fill(x + 11, y, 2, 6, ink);
      if (h & 256) c.Fill(x + 10, y + 10, 4, 4, Hex(0xa04030));
    }
  c.Frame(0, 0, 120, 144, Hex(0x6a4a28));
  WriteBmp(pic / ("hmap" + std::to_string(area) + ".bmp"), c);
}

void Tutorial(const fs::path& pic) {
  Canvas c(256, 96);
  // (0, 0, 40, 39): the examine pointer.
  // The label is 36 pixels wide: it takes the panel's whole width inside the frame.
  c.Fill(1, 1, 38, 37, Hex(0x203048));
  c.Frame(1, 1, 38, 37, Hex(0xe0d080));
  Text(c, 2, 5, "調べる", Hex(0xfff0a0));
  c.Polygon({{12.0, 22.0}, {28.0, 22.0}, {20.0, 34.0}}, Hex(0xffd040));
  c.Outline(0, 0, 40, 39, kInk);
  // (0, 39, 52, 54): the movement hint, a cross of arrows.
  c.Fill(2, 41, 48, 50, Hex(0x203048));
  c.Frame(2, 41, 48, 50, Hex(0xe0d080));
  // The four arrows mirror each other about (26, 66), leaving the middle free for the label.
  c.Polygon({{26.0, 46.0}, {34.0, 56.0}, {18.0, 56.0}}, Hex(0xfff0a0));
  c.Polygon({{26.0, 86.0}, {34.0, 76.0}, {18.0, 76.0}}, Hex(0xfff0a0));
  c.Polygon({{7.0, 66.0}, {17.0, 58.0}, {17.0, 74.0}}, Hex(0xfff0a0));
  c.Polygon({{45.0, 66.0}, {35.0, 58.0}, {35.0, 74.0}}, Hex(0xfff0a0));
  Text(c, 20, 60, "移", Hex(0xffffff));
  // The battle hints: A = D over F, B with C its top, E with the step-5 hint in its middle.
  auto panel = [&](int32_t x, int32_t y, int32_t w, int32_t h, Rgb back) {
    // The inset of one pixel keeps touching panels apart: the frame of D ends at row 62 and that
    // of F begins at row 65.
    c.Fill(x + 1, y + 1, w - 2, h - 2, back);
    c.Frame(x + 1, y + 1, w - 2, h - 2, Hex(0xe0d080));
  };
  panel(64, 0, 64, 64, Hex(0x283858));  // D: shield
  c.Polygon({{80.0, 14.0}, {112.0, 14.0}, {112.0, 34.0}, {96.0, 54.0}, {80.0, 34.0}},
            Hex(0x40e0ff));
  // A smaller shield in the panel's own colour hollows out the bright one and leaves a rim. If the
  // panel colour changes, this one must follow.
  c.Polygon({{84.0, 18.0}, {108.0, 18.0}, {108.0, 33.0}, {96.0, 48.0}, {84.0, 33.0}},
            Hex(0x283858));
  Text(c, 84, 26, "防御", Hex(0xffffff));
  panel(64, 64, 64, 32, Hex(0x283858));  // F: under D
  Text(c, 72, 66, "マウスで", Hex(0xfff0a0));
  Text(c, 72, 80, "盾を構え", Hex(0xfff0a0));
  panel(128, 0, 64, 96, Hex(0x583028));  // B, top half C
  c.ThickLine(140, 52, 180, 12, 2.5, Hex(0xe0e8f0));
  c.ThickLine(146, 40, 156, 50, 2, Hex(0xc0a040));
  Text(c, 146, 26, "攻撃", Hex(0xffffff));
  Text(c, 131, 66, "左を押し", Hex(0xfff0a0));
  Text(c, 131, 80, "ためて振る", Hex(0xfff0a0));
  panel(192, 0, 64, 64, Hex(0x382858));  // E: magic circle, hint (208, 0, 32, 64) in the middle
  // k % 3 gives the column and k / 3 the row of a 3 x 3 grid. The lines below join dots 0, 6 and
  // 8, and the diagonal also crosses the centre dot.
  for (int32_t k = 0; k < 9; ++k) c.Disc(204 + (k % 3) * 20, 12 + (k / 3) * 20, 2.5, Hex(0xffe080));
  c.ThickLine(204, 12, 204, 52, 1, Hex(0x80c0ff));
  c.ThickLine(204, 52, 244, 52, 1, Hex(0x80c0ff));
  c.ThickLine(244, 52, 204, 12, 1, Hex(0x80c0ff));
  Text(c, 212, 26, "魔法", Hex(0xffffff));
  WriteBmp(pic / "tutorial00.bmp", c);
}

// Sets every pixel, so it must run before anything else is drawn on the canvas.
void Parchment(Canvas& c, uint32_t seed) {
  for (int32_t y = 0; y < c.Height(); ++y)
    for (int32_t x = 0; x < c.Width(); ++x) {
      // Distance to the nearest side in units of 14 pixels. Brightness rises from 0.75 at the
      // border through 0.875 at 7 pixels to full at 14.
      double edge = std::min({x, y, c.Width() - 1 - x, c.Height() - 1 - y}) / 14.0;
      Rgb p = Mix(Hex(0xe8dcb8), Hex(0xc0a878), Fractal(x, y, 320, 6, seed) * 0.8);
      c.Set(x, y, Scale(p, 0.75 + 0.25 * std::min(1.0, edge)));
    }
}

// Both versions use the same parchment seed and row positions, so they differ just in medals, row
// texts and footer.
void Report(const fs::path& pic, const nlohmann::json& texts, bool stamped) {
  Canvas c(320, 240);
  Parchment(c, 880);
  const Rgb ink = Hex(0x4a3018), faded = Hex(0xa89068);
  // At scale 2, half the drawn width equals the plain TextWidth, hence no division.
  TextOutlined(c, 160 - TextWidth(texts.at("report_title").get<std::string>()), 12,
               texts.at("report_title").get<std::string>(), Hex(0x6a3010), Hex(0xe8dcb8), 2);
  // Medal rows, each inside its strip: 0-72, 75-109, 112-146, 147-163, 165-199, 200-216.
  const int32_t rowY[6] = {50, 84, 121, 148, 174, 201};
  const auto& lines = texts.at("report_lines");
  for (int32_t k = 0; k < 6; ++k) {
    const int32_t y = rowY[k];
    // Read for the unstamped version too, so a missing line is an error in both.
    const std::string s = lines.at(k).get<std::string>();
    if (stamped) {
      c.Disc(60, y + 6, 7, Hex(0xd8a830));
      c.Ring(60, y + 6, 7, 1.5, Hex(0x8a5a10));
      c.Polygon({{60.0, y + 1.0},
                 {62.0, y + 5.0},
                 {66.0, y + 6.0},
                 {62.0, y + 8.0},
                 {60.0, y + 12.0},
                 {58.0, y + 8.0},
                 {54.0, y + 6.0},
                 {58.0, y + 5.0}},
                Hex(0xfff0a0));
      Text(c, 80, y, s, ink);
    } else {
      c.Ring(60, y + 6, 7, 1, faded);
      Text(c, 80, y, "？？？？？？", faded);
    }
  }
  const std::string footer = texts.at("report_footer").get<std::string>();
  if (stamped) Text(c, 310 - TextWidth(footer), 222, footer, Hex(0x6a3010));
  WriteBmp(pic / (stamped ? "report1.bmp" : "report0.bmp"), c);
}

// The first string becomes the underlined heading at row 20, and the others follow from row 50 in
// steps of 20. Nothing wraps, so each string must fit on one row. An empty one still takes its
// row.
void Memo(const fs::path& pic, const std::string& name, const nlohmann::json& lines,
          uint32_t seed) {
  Canvas c(320, 240);
  Parchment(c, seed);
  const Rgb ink = Hex(0x3a2818);
  int32_t y = 20;
  bool first = true;
  for (const auto& l : lines) {
    const std::string s = l.get<std::string>();
    if (first) {
      TextCentred(c, 160, y, s, Hex(0x6a2010), Hex(0xd8c8a0));
      c.Fill(60, y + 16, 200, 1, Hex(0x8a6a40));
      y += 30;
      first = false;
    } else {
      Text(c, 40, y, s, ink);
      y += 20;
    }
  }
  WriteBmp(pic / (name + ".bmp"), c);
}

}  // namespace

void WritePortraits(const fs::path& /*content*/, const fs::path& pic) {
  struct Keeper {
    const char* Name;
    Person Look;
  };
  const Keeper keepers[] = {
      {"bar_m", {Hex(0xe8c0a0), Hex(0x5a3018), Hex(0x6a2a2a), Hex(0x6a4a30), 0, true}},
      {"peddler", {Hex(0xd8b090), Hex(0x303030), Hex(0x3a3a5a), Hex(0x3a3048), 3, false}},
      {"shop_m", {Hex(0xf0d0b0), Hex(0xc08040), Hex(0x3a6a40), Hex(0x6a6040), 1, false}},
      {"smith_m", {Hex(0xc89878), Hex(0x202020), Hex(0x5a4a3a), Hex(0x5a3020), 2, true}},
      {"op_m", {Hex(0xf0d8c0), Hex(0xe0e0e8), Hex(0x4a4a7a), Hex(0x303050), 1, false}},
  };
  for (const Keeper& k : keepers) {
    Canvas c(96, 128);
    Portrait(c, 0, k.Look, 1);
    WriteBmp(pic / (std::string(k.Name) + ".bmp"), c);
  }
  // The blank speaker: all transparent, so a narrated line shows no portrait.
  WriteBmp(pic / "dummy_m.bmp", Canvas(96, 128));
  Canvas cat(480, 128);
  // The column number is the mood, so the order of moods in Cat fixes where each face sits in the
  // sheet.
  for (int32_t k = 0; k < 5; ++k) Cat(cat, 96 * k, k);
  WriteBmp(pic / "gatto.bmp", cat);
}

void WriteSheets(const fs::path& content, const fs::path& pic) {
  const fs::path file = content / "pic" / "texts.json";
  const nlohmann::json texts = ReadJson(file);
  try {
    TitleSelect(pic, texts);
    GameOver(pic, texts);
    Roll(pic, texts);
    Report(pic, texts, false);
    Report(pic, texts, true);
    const auto& memos = texts.at("memos");
    // The size is tested first, so at(14) is reached only when it exists. By now the title, game
    // over, roll and report sheets have been written, and they stay if this throws.
    if (memos.size() != 15 || memos.at(14).size() != 9)
      throw DataError(file.string() + ": needs 15 memos, the last with 9 pages");
    // Writes memo0 to memo13. The pages of the last memo append their digit to its number, giving
    // memo140 to memo148.
    for (int32_t m = 0; m < 14; ++m) Memo(pic, "memo" + std::to_string(m), memos.at(m), 1000 + m);
    for (int32_t p = 0; p < 9; ++p)
      Memo(pic, "memo14" + std::to_string(p), memos.at(14).at(p), 1100 + p);
  } catch (const nlohmann::json::exception& e) {
    // A missing key or a value of the wrong type in any sheet above ends up here, and the message
    // gains the file name.
    throw DataError(file.string() + ": " + e.what());
  }
  // The maps and the tutorial take nothing from texts.json, so they stand outside the try block.
  for (int32_t area = 0; area < 14; ++area) AreaMap(pic, area);
  Tutorial(pic);
}

}  // namespace mkdata::art
