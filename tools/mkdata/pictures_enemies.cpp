// Enemy pictures: every record of content/enemy_pictures.json as a strip of frames (idle,
// moving twice, preparing, attacking), plus the boss sheets the boss battles load by name.
#include <cmath>
#include <functional>
#include <map>

#include "tools/mkdata/art_pictures.h"
#include "tools/mkdata/art_recipe.h"
#include "tools/mkdata/mkdata.h"

namespace mkdata::art {
namespace {

// Turns each monster record of the recipe file into a horizontal strip of poses, and adds five
// boss sheets whose layout is fixed in code. LoadMonsterRecipes checks the records first;
// WriteEnemyPictures then calls PaintMonster once per frame, which builds a Painter from the
// recipe's colours and PoseOf(frame), looks up a shape function by name and runs it on a cell of
// its own. Shape functions work in fractions of the cell, so one function serves many frame sizes,
// while the boss sheets use pixels. Later drawing covers earlier drawing, so the order of calls is
// part of each design.
constexpr double kPi = 3.14159265358979;
const Rgb kWhite{250, 250, 245}, kInk{24, 18, 28};

// What the frame changes: a bob, a lean, a glow while preparing, a lunge when attacking.
struct Pose {
  int32_t Frame = 0;
  // Dx and Dy are fractions of the frame's width and height; a negative Dy lifts the picture
  // because rows count downwards. Flap stays within -1 to 1 and is left to each shape to
  // interpret, as wings, legs, a tail or a stem.
  double Dx = 0, Dy = 0, Grow = 1, Flap = 0;
  // Glow is set for frame 3 and Strike for frame 4, so at most one of them is true.
  bool Glow = false, Strike = false;
};
// Frame 0 lands in the default branch and keeps the resting values of Pose.
Pose PoseOf(int32_t frame) {
  Pose p;
  p.Frame = frame;
  switch (frame) {
    case 1:
      p.Dx = 0.03, p.Dy = -0.03, p.Flap = 1;
      break;
    case 2:
      p.Dx = -0.03, p.Dy = -0.01, p.Flap = -1;
      break;
    case 3:
      p.Glow = true, p.Dy = -0.02, p.Grow = 0.97, p.Flap = 0.5;
      break;
    case 4:
      p.Strike = true, p.Grow = 1.04, p.Dy = 0.01, p.Flap = -0.6;
      break;
    default:
      // Recipes may ask for up to 9 frames, so frames 5 to 8 get a small drift worked out from the
      // number. Frame 5 gives Dx = sin(6.5) * 0.03, about 0.006, and Dy = cos(8.5) * 0.03, about
      // -0.018.
      if (frame > 4)
        p.Dx = std::sin(frame * 1.3) * 0.03, p.Dy = std::cos(frame * 1.7) * 0.03,
        p.Flap = (frame % 2) ? 1 : -1;
      break;
  }
  return p;
}

// Filled by position in PaintMonster, so the order of these members must match the initialiser
// there.
struct Painter {
  // A reference to the caller's cell, which has to outlive the Painter.
  Canvas& C;
  double W, H;
  Rgb Body, Accent, Dark, Light;
  Pose P;
  // Coordinates in fractions of the frame, moved and scaled by the pose about the feet.
  double X(double f) const { return (0.5 + (f - 0.5) * P.Grow + P.Dx) * W; }
  // Scaling about 1.0 keeps the feet near the bottom edge while the top moves. With H = 100 and
  // the strike pose (Grow 1.04, Dy 0.01), Y(1) is 101 and Y(0) is -3, so results can fall outside
  // the cell.
  double Y(double f) const { return (1.0 - (1.0 - f) * P.Grow + P.Dy) * H; }
  // Sizes follow the shorter side, so a ball with equal radii stays round in a wide frame even
  // though positions stretch. In a 96 x 64 frame at rest S(0.1) is 6.4 for both axes.
  double S(double f) const { return f * P.Grow * std::min(W, H); }
  void Ball(double x, double y, double rx, double ry, Rgb c) {
    C.Ball(X(x), Y(y), S(rx), S(ry), c);
  }
  void Flat(double x, double y, double rx, double ry, Rgb c) {
    C.Ellipse(X(x), Y(y), S(rx), S(ry), c);
  }
  // The lower bound of 0.6 keeps fine lines from fading out in small frames: a radius of 0.006 on
  // a 64 pixel side would be 0.38.
  void Limb(double x1, double y1, double x2, double y2, double r, Rgb c) {
    C.ThickLine(X(x1), Y(y1), X(x2), Y(y2), std::max(0.6, S(r)), c);
  }
  // Takes the points by value because it overwrites them with pixel positions before drawing.
  void Poly(std::vector<std::pair<double, double>> pts, Rgb c) {
    for (auto& p : pts) p = {X(p.first), Y(p.second)};
    C.Polygon(pts, c);
  }
  // A pair of eyes; glowing ones are solid accent with a white core.
  void Eyes(double x, double y, double gap, double r, bool glowing) {
    // The side factor mirrors the eyes about x, so gap is half the distance between them.
    for (double side : {-1.0, 1.0}) {
      double ex = x + side * gap;
      // The preparing pose overrides the argument, so shapes that pass false still light up in
      // frame 3.
      if (glowing || P.Glow) {
        Flat(ex, y, r * 1.3, r * 1.3, Mix(Accent, kWhite, 0.2));
        Flat(ex, y, r * 0.5, r * 0.5, kWhite);
      } else {
        Flat(ex, y, r, r * 1.1, kWhite);
        // The pupil offset is not multiplied by side, so both eyes look the same way, slightly
        // right and down.
        Flat(ex + r * 0.2, y + r * 0.1, r * 0.55, r * 0.6, kInk);
      }
    }
  }
  // Ten dots on a slightly flattened ring, placed straight in pixels rather than through X() and
  // Y(), so the ring ignores the pose. On a 64 x 64 cell the ring radius is about 28 and each
  // dot's about 2.3; the dot radius never drops below 1.
  void Aura() {
    if (!P.Glow) return;
    const double cx = W / 2, cy = H * 0.55;
    for (int k = 0; k < 10; ++k) {
      double a = k * kPi / 5 + 0.3;
      double r = std::min(W, H) * 0.44;
      C.Disc(cx + std::cos(a) * r, cy + std::sin(a) * r * 0.9, std::max(1.0, std::min(W, H) / 28),
             Mix(Accent, kWhite, 0.5));
    }
  }
  void Mouth(double x, double y, double w, double h) {
    // Only the strike pose opens the mouth. The dark ellipse must come first, because the three
    // teeth hang over it from its upper part.
    if (P.Strike) {
      Flat(x, y, w, h * 1.6, Hex(0x400810));
      for (double t : {-0.6, 0.0, 0.6})
        Poly({{x + t * w - w * 0.18, y - h * 1.2},
              {x + t * w + w * 0.18, y - h * 1.2},
              {x + t * w, y - h * 0.3}},
             kWhite);
    } else {
      Limb(x - w, y, x + w, y, h * 0.35, kInk);
    }
  }
};

using Shape = std::function<void(Painter&)>;

// Squash takes from the height what it adds to the width, and the centre moves by half of it.
// Frame 1 (0.06) gives radii 0.50 by 0.28 centred at 0.65, a flat blob; the strike (-0.1) gives
// 0.34 by 0.44 centred at 0.57, a tall one.
void Blob(Painter& p) {
  double squash = p.P.Frame == 1 ? 0.06 : p.P.Frame == 2 ? -0.05 : p.P.Strike ? -0.1 : 0;
  p.Ball(0.5, 0.62 + squash / 2, 0.44 + squash, 0.34 - squash, p.Body);
  p.Flat(0.36, 0.46 + squash, 0.07, 0.05, Mix(p.Body, kWhite, 0.7));
  p.Eyes(0.5, 0.58 + squash / 2, 0.12, 0.06, false);
  p.Mouth(0.5, 0.76, 0.1, 0.03);
}

void Wisp(Painter& p) {
  // Drawn from the largest disc inwards, each whiter than the last (0, 0.15, then 0.3 white).
  // Counting upwards would bury the small discs under the big one.
  for (int k = 3; k >= 1; --k)
    p.Flat(0.5, 0.5, 0.16 + 0.09 * k, 0.16 + 0.09 * k, Mix(p.Body, kWhite, 0.15 * (3 - k)));
  p.Poly({{0.38, 0.6}, {0.62, 0.6}, {0.5 + 0.1 * p.P.Flap, 0.98}}, Mix(p.Body, kWhite, 0.2));
  p.Ball(0.5, 0.5, 0.2, 0.2, Mix(p.Accent, p.Body, 0.3));
  p.Eyes(0.5, 0.5, 0.07, 0.04, p.P.Strike);
}

void Bat(Painter& p) {
  // A positive flap raises the wing tips, since f is subtracted from y: frame 1 puts them at 0.02
  // and the strike, with Flap -0.6, at about 0.31. The inner wing points stay put, so the wings
  // remain joined to the body.
  double f = p.P.Flap * 0.18;
  for (double s : {-1.0, 1.0}) {
    p.Poly({{0.5, 0.42},
            {0.5 + s * 0.5, 0.2 - f},
            {0.5 + s * 0.42, 0.55 - f},
            {0.5 + s * 0.3, 0.5},
            {0.5 + s * 0.2, 0.62}},
           p.Dark);
    p.Limb(0.5, 0.42, 0.5 + s * 0.5, 0.2 - f, 0.015, p.Body);
  }
  p.Ball(0.5, 0.52, 0.14, 0.17, p.Body);
  p.Poly({{0.4, 0.4}, {0.42, 0.22}, {0.47, 0.38}}, p.Body);
  p.Poly({{0.6, 0.4}, {0.58, 0.22}, {0.53, 0.38}}, p.Body);
  p.Eyes(0.5, 0.47, 0.05, 0.03, true);
  p.Mouth(0.5, 0.6, 0.05, 0.02);
}

void Skeleton(Painter& p) {
  const Rgb bone = p.Body, shade = Scale(p.Body, 0.6);
  p.Limb(0.5, 0.35, 0.5, 0.62, 0.025, shade);
  for (int k = 0; k < 4; ++k) p.Limb(0.38, 0.38 + k * 0.05, 0.62, 0.38 + k * 0.05, 0.014, bone);
  // The offset is negative to lift the arms. The sword and its guard add the same value, which
  // keeps them in the hand.
  double arm = p.P.Strike ? -0.25 : p.P.Glow ? -0.12 : 0;
  p.Limb(0.36, 0.36, 0.26, 0.5 + arm, 0.02, bone);
  p.Limb(0.64, 0.36, 0.76, 0.52 + arm, 0.02, bone);
  p.Limb(0.76, 0.52 + arm, 0.86, 0.18 + arm, 0.02, Hex(0xa0a8b0));  // sword
  p.Limb(0.71, 0.5 + arm, 0.82, 0.48 + arm, 0.015, Hex(0x705030));
  // X() already adds Dx to every point, so adding it here doubles the left foot's shift while
  // subtracting it on the next line cancels the right foot's. In frame 1 the left foot lands at
  // 0.46 of the width and the right one stays at 0.60, which reads as a step.
  p.Limb(0.45, 0.62, 0.4 + p.P.Dx, 0.98, 0.022, bone);
  p.Limb(0.55, 0.62, 0.6 - p.P.Dx, 0.98, 0.022, bone);
  p.Ball(0.5, 0.2, 0.14, 0.15, bone);
  p.Flat(0.44, 0.2, 0.04, 0.05, kInk);
  p.Flat(0.56, 0.2, 0.04, 0.05, kInk);
  // At rest the sockets drawn above stay empty; the eyes light up only while preparing or
  // striking.
  if (p.P.Glow || p.P.Strike) p.Eyes(0.5, 0.2, 0.06, 0.02, true);
  p.Limb(0.44, 0.3, 0.56, 0.3, 0.012, kInk);
}

void Golem(Painter& p) {
  // Both fists share this offset and rise together, a little while preparing and further on the
  // strike.
  double arm = p.P.Strike ? -0.18 : p.P.Glow ? -0.08 : 0;
  p.Poly({{0.22, 0.3}, {0.78, 0.3}, {0.72, 0.72}, {0.28, 0.72}}, p.Body);
  p.Poly({{0.3, 0.72}, {0.46, 0.72}, {0.44, 0.98}, {0.28, 0.98}}, p.Dark);
  p.Poly({{0.54, 0.72}, {0.7, 0.72}, {0.72, 0.98}, {0.56, 0.98}}, p.Dark);
  p.Ball(0.16, 0.5 + arm, 0.11, 0.2, Scale(p.Body, 0.85));
  p.Ball(0.84, 0.5 + arm, 0.11, 0.2, Scale(p.Body, 0.85));
  p.Ball(0.5, 0.2, 0.15, 0.12, p.Body);
  // The remainders vary the height of the six cracks without random numbers, so they sit in the
  // same places in each frame.
  for (int k = 0; k < 6; ++k)
    p.Limb(0.3 + 0.07 * k, 0.4 + 0.05 * (k % 3), 0.33 + 0.07 * k, 0.5 + 0.04 * (k % 2), 0.008,
           p.Dark);
  p.Flat(0.5, 0.5, 0.07, 0.07, p.P.Glow || p.P.Strike ? kWhite : p.Accent);
  p.Eyes(0.5, 0.2, 0.06, 0.025, true);
}

void Ghost(Painter& p) {
  double wave = p.P.Frame * 0.7;
  // The two top corners go in left to right and the hem is then added right to left, so the
  // outline closes without crossing itself.
  std::vector<std::pair<double, double>> tail{{0.22, 0.45}, {0.78, 0.45}};
  for (int k = 0; k <= 6; ++k) {
    double x = 0.78 - k * 0.56 / 6;
    // The frame number shifts the phase by 0.7, so the hem ripples from frame to frame, between
    // 0.84 and 0.96 of the height.
    tail.push_back({x, 0.9 + 0.06 * std::sin(k * 1.6 + wave)});
  }
  p.Poly(tail, Mix(p.Body, kWhite, 0.1));
  p.Ball(0.5, 0.38, 0.28, 0.3, p.Body);
  double arm = p.P.Strike ? -0.15 : 0;
  p.Limb(0.26, 0.5, 0.1, 0.62 + arm, 0.04, p.Body);
  p.Limb(0.74, 0.5, 0.9, 0.62 + arm, 0.04, p.Body);
  p.Flat(0.41, 0.36, 0.05, 0.08, p.Accent);
  p.Flat(0.59, 0.36, 0.05, 0.08, p.Accent);
  if (p.P.Glow) p.Eyes(0.5, 0.36, 0.09, 0.03, true);
  p.Flat(0.5, 0.52, 0.05, p.P.Strike ? 0.08 : 0.04, kInk);
}

void Beast(Painter& p) {
  p.Limb(0.78, 0.7, 0.98, 0.5 + 0.05 * p.P.Flap, 0.02, Mix(p.Body, Hex(0xe0a0a0), 0.5));
  // Only the feet follow the flap; the tops stay under the body, which is drawn afterwards and
  // hides the joints.
  for (double x : {0.3, 0.42, 0.62, 0.74}) p.Limb(x, 0.72, x + 0.02 * p.P.Flap, 0.96, 0.03, p.Dark);
  p.Ball(0.55, 0.62, 0.3, 0.2, p.Body);
  // The beast faces left, so a negative offset pushes the head forward. Ears, nose, eyes and fang
  // all add it, and a new head part must do so too.
  double lunge = p.P.Strike ? -0.06 : 0;
  p.Ball(0.25 + lunge, 0.55, 0.16, 0.14, p.Body);
  p.Ball(0.2 + lunge, 0.4, 0.06, 0.07, Mix(p.Body, Hex(0xe0a0a0), 0.4));
  p.Ball(0.33 + lunge, 0.4, 0.06, 0.07, Mix(p.Body, Hex(0xe0a0a0), 0.4));
  p.Flat(0.1 + lunge, 0.6, 0.03, 0.03, Hex(0x301818));
  p.Eyes(0.25 + lunge, 0.52, 0.06, 0.025, true);
  if (p.P.Strike) p.Poly({{0.12 + lunge, 0.64}, {0.2 + lunge, 0.64}, {0.16 + lunge, 0.72}}, kWhite);
}

void EyeBeast(Painter& p) {
  for (int k = 0; k < 5; ++k) {
    double x = 0.25 + k * 0.125;
    // Adding the frame to k moves the wave along the five tentacles, so their tips curl
    // differently in each frame.
    p.Limb(x, 0.6, x + 0.06 * std::sin(k + p.P.Frame), 0.96, 0.03, p.Dark);
  }
  p.Ball(0.5, 0.45, 0.4, 0.38, p.Body);
  p.Ball(0.5, 0.45, 0.28, 0.27, kWhite);
  for (int k = 0; k < 6; ++k) {
    double a = k * kPi / 3 + 0.4;
    p.Limb(0.5 + std::cos(a) * 0.27, 0.45 + std::sin(a) * 0.26, 0.5 + std::cos(a) * 0.18,
           0.45 + std::sin(a) * 0.17, 0.006, Hex(0xd04040));
  }
  // The iris, pupil and highlight share this offset. Frame 1 looks right and frame 2 left, the
  // same directions in which PoseOf leans the body.
  double look = p.P.Frame == 1 ? 0.06 : p.P.Frame == 2 ? -0.06 : 0;
  p.Flat(0.5 + look, 0.47, 0.14, 0.14, p.Accent);
  // The pupil narrows to a slit on the strike.
  p.Flat(0.5 + look, 0.47, p.P.Strike ? 0.03 : 0.07, 0.09, kInk);
  p.Flat(0.45 + look, 0.41, 0.03, 0.03, kWhite);
}

void Spider(Painter& p) {
  for (int k = 0; k < 4; ++k)
    for (double s : {-1.0, 1.0}) {
      // Multiplying the flap by s raises the knees on one side while lowering them on the other.
      // The feet on the line below take no flap, so the legs bend instead of sliding.
      double kx = 0.5 + s * (0.25 + 0.05 * k), ky = 0.4 + 0.04 * k + 0.03 * p.P.Flap * s;
      p.Limb(0.5, 0.55, kx, ky, 0.02, p.Dark);
      p.Limb(kx, ky, 0.5 + s * (0.32 + 0.05 * k), 0.96, 0.018, p.Dark);
    }
  p.Ball(0.5, 0.45, 0.22, 0.18, p.Body);
  p.Ball(0.5, 0.65, 0.14, 0.12, Scale(p.Body, 1.1));
  for (int k = 0; k < 3; ++k) p.Flat(0.44 + k * 0.06, 0.66, 0.025, 0.025, p.Accent);
  p.Flat(0.47, 0.71, 0.02, 0.02, p.Accent);
  p.Flat(0.53, 0.71, 0.02, 0.02, p.Accent);
  p.Limb(0.46, 0.76, 0.44, 0.8 + (p.P.Strike ? 0.05 : 0), 0.015, kWhite);
  p.Limb(0.54, 0.76, 0.56, 0.8 + (p.P.Strike ? 0.05 : 0), 0.015, kWhite);
}

// Takes a second argument, so it does not fit Shape by itself; Lich supplies the flag.
void Robed(Painter& p, bool skull) {
  p.Poly({{0.5, 0.18}, {0.78, 0.98}, {0.22, 0.98}}, p.Body);
  p.Poly({{0.5, 0.3}, {0.62, 0.98}, {0.38, 0.98}}, p.Dark);
  double arm = p.P.Strike ? -0.2 : p.P.Glow ? -0.12 : 0;
  p.Limb(0.62, 0.4, 0.8, 0.5 + arm, 0.04, p.Body);
  // Only the top of the staff takes the arm offset. Its foot stays at 0.95, so the staff gets
  // longer as the arm rises.
  p.Limb(0.82, 0.2 + arm, 0.82, 0.95, 0.012, Hex(0x6a4a2a));  // staff
  p.Ball(0.82, 0.17 + arm, 0.05, 0.05, p.Accent);
  p.Limb(0.38, 0.4, 0.22, 0.55, 0.04, p.Body);
  p.Ball(0.5, 0.2, 0.13, 0.13, p.Dark);
  p.Flat(0.5, 0.22, 0.08, 0.09, skull ? Hex(0xd8d0b8) : kInk);
  p.Eyes(0.5, 0.21, 0.035, 0.018, true);
  if (p.P.Glow || p.P.Strike) {
    for (int k = 0; k < 6; ++k) {
      // Adding the frame in radians turns the ring of sparks around the staff's orb between frames
      // 3 and 4.
      double a = k * kPi / 3 + p.P.Frame;
      p.Flat(0.82 + std::cos(a) * 0.1, 0.17 + arm + std::sin(a) * 0.08, 0.015, 0.015,
             Mix(p.Accent, kWhite, 0.5));
    }
  }
}
void Lich(Painter& p) { Robed(p, true); }

void Imp(Painter& p) {
  // Uses its own sine instead of Flap, zero at rest. The outer tip leans by f and the inner one by
  // -f, so the two layers sway against each other.
  double f = std::sin(p.P.Frame * 1.9) * 0.06;
  p.Poly({{0.5 + f, 0.02}, {0.72, 0.4}, {0.82, 0.78}, {0.5, 0.98}, {0.18, 0.78}, {0.28, 0.4}},
         p.Body);
  p.Poly({{0.5 - f, 0.25}, {0.66, 0.55}, {0.62, 0.85}, {0.5, 0.92}, {0.38, 0.85}, {0.34, 0.55}},
         p.Accent);
  p.Eyes(0.5, 0.62, 0.08, 0.04, false);
  p.Mouth(0.5, 0.78, 0.06, 0.025);
}

void Mushroom(Painter& p) {
  p.Ball(0.5, 0.72, 0.16, 0.24, p.Accent);
  // The cap, its underside cut and its spots all add the bounce, so they lift as one in frame 1
  // while the stem stays.
  double bounce = p.P.Frame == 1 ? -0.04 : 0;
  p.Poly({{0.06, 0.5 + bounce},
          {0.94, 0.5 + bounce},
          {0.8, 0.3 + bounce},
          {0.5, 0.14 + bounce},
          {0.2, 0.3 + bounce}},
         p.Body);
  p.Ball(0.5, 0.42 + bounce, 0.42, 0.24, p.Body);
  // Cuts a one-pixel row between cap and stem. It must follow both, as each can cover that row,
  // and come before the face. The canvas wants pixels, so Y() converts the height first.
  p.C.EraseRect(0, int32_t(p.Y(0.52 + bounce)), int32_t(p.W), 1);
  for (auto [x, y] :
       std::vector<std::pair<double, double>>{{0.3, 0.36}, {0.55, 0.28}, {0.72, 0.4}, {0.42, 0.45}})
    p.Flat(x, y + bounce, 0.05, 0.04, kWhite);
  p.Eyes(0.5, 0.7, 0.06, 0.03, false);
  p.Mouth(0.5, 0.82, 0.05, 0.02);
}

void Knight(Painter& p) {
  const Rgb steel = p.Body, edge = Mix(p.Body, kWhite, 0.5);
  // The forearm, blade and guard share this offset; the upper end of the arm does not, so the arm
  // pivots at the shoulder.
  double arm = p.P.Strike ? -0.2 : p.P.Glow ? -0.08 : 0;
  p.Limb(0.42, 0.6, 0.4, 0.97, 0.05, p.Dark);
  p.Limb(0.58, 0.6, 0.6, 0.97, 0.05, p.Dark);
  p.Poly({{0.32, 0.26}, {0.68, 0.26}, {0.62, 0.62}, {0.38, 0.62}}, steel);
  p.Limb(0.5, 0.28, 0.5, 0.6, 0.01, edge);
  p.Ball(0.3, 0.28, 0.09, 0.06, steel);
  p.Ball(0.7, 0.28, 0.09, 0.06, steel);
  p.Limb(0.7, 0.3, 0.8, 0.48 + arm, 0.04, steel);
  p.Limb(0.8, 0.5 + arm, 0.86, 0.04 + arm, 0.025, Hex(0xc8d0d8));
  p.Limb(0.74, 0.48 + arm, 0.88, 0.48 + arm, 0.02, Hex(0x806030));
  p.Poly({{0.08, 0.32}, {0.32, 0.32}, {0.32, 0.56}, {0.2, 0.7}, {0.08, 0.56}}, p.Dark);
  p.Flat(0.2, 0.46, 0.06, 0.07, p.Accent);
  p.Ball(0.5, 0.15, 0.11, 0.12, steel);
  p.Limb(0.42, 0.15, 0.58, 0.15, 0.015, kInk);
  // The visor slit stays dark except while preparing or striking.
  if (p.P.Glow || p.P.Strike) p.Eyes(0.5, 0.15, 0.04, 0.015, true);
  p.Limb(0.5, 0.03, 0.5, 0.08, 0.02, p.Accent);
}

void Serpent(Painter& p) {
  p.Limb(0.5, 0.98, 0.5 + 0.06 * p.P.Flap, 0.55, 0.16, p.Body);
  for (int k = 0; k < 5; ++k) p.Limb(0.4, 0.62 + k * 0.08, 0.6, 0.62 + k * 0.08, 0.01, p.Dark);
  // Sets how far the lower jaw drops: 0.02 at rest, 0.06 preparing, 0.12 striking. The test
  // against 0.05 below therefore shows the fangs in the last two and hides them at rest.
  double open = p.P.Strike ? 0.12 : p.P.Glow ? 0.06 : 0.02;
  p.Poly({{0.2, 0.42}, {0.55, 0.28}, {0.82, 0.38}, {0.8, 0.5}, {0.2, 0.5 + open * 0.3}}, p.Body);
  p.Poly({{0.24, 0.5 + open}, {0.78, 0.5}, {0.7, 0.6 + open}, {0.3, 0.6 + open}}, p.Dark);
  if (open > 0.05) {
    p.Poly({{0.26, 0.49}, {0.3, 0.49}, {0.28, 0.56}}, kWhite);
    p.Poly({{0.38, 0.47}, {0.42, 0.47}, {0.4, 0.55}}, kWhite);
  }
  p.Ball(0.58, 0.32, 0.2, 0.12, p.Body);
  p.Flat(0.56, 0.34, 0.05, 0.04, p.Accent);
  p.Flat(0.55, 0.34, 0.015, 0.035, kInk);
  for (double x : {0.5, 0.62, 0.74})
    p.Poly({{x, 0.24}, {x + 0.06, 0.24}, {x + 0.04, 0.12}}, p.Dark);
}

void Book(Painter& p) {
  // Only the outer corners of covers and pages use f. The points at x = 0.5 are fixed, so the book
  // hinges on its spine.
  double f = p.P.Flap * 0.08;
  p.Poly({{0.5, 0.4}, {0.06, 0.28 - f}, {0.1, 0.78 - f}, {0.5, 0.88}}, p.Body);
  p.Poly({{0.5, 0.4}, {0.94, 0.28 - f}, {0.9, 0.78 - f}, {0.5, 0.88}}, p.Body);
  p.Poly({{0.5, 0.44}, {0.12, 0.32 - f}, {0.15, 0.74 - f}, {0.5, 0.82}}, Hex(0xf0e8c8));
  p.Poly({{0.5, 0.44}, {0.88, 0.32 - f}, {0.85, 0.74 - f}, {0.5, 0.82}}, Hex(0xe4dcbc));
  for (int k = 0; k < 4; ++k) {
    p.Limb(0.18, 0.42 + k * 0.08, 0.44, 0.5 + k * 0.07, 0.006, Hex(0x806850));
    p.Limb(0.56, 0.5 + k * 0.07, 0.82, 0.42 + k * 0.08, 0.006, Hex(0x806850));
  }
  p.Eyes(0.5, 0.36, 0.14, 0.05, p.P.Strike);
  if (p.P.Strike)
    for (int k = 0; k < 5; ++k)
      p.Poly({{0.22 + k * 0.13, 0.84}, {0.3 + k * 0.13, 0.84}, {0.26 + k * 0.13, 0.94}}, kWhite);
}

void Crab(Painter& p) {
  for (int k = 0; k < 3; ++k)
    for (double s : {-1.0, 1.0})
      p.Limb(0.5 + s * 0.15, 0.7, 0.5 + s * (0.3 + k * 0.06), 0.97 - 0.02 * p.P.Flap * s, 0.02,
             p.Dark);
  double lift = p.P.Strike ? -0.2 : p.P.Glow ? -0.1 : 0;
  for (double s : {-1.0, 1.0}) {
    p.Limb(0.5 + s * 0.2, 0.62, 0.5 + s * 0.34, 0.45 + lift, 0.03, p.Body);
    p.Ball(0.5 + s * 0.38, 0.38 + lift, 0.12, 0.1, p.Body);
    // Notches the claw to form pincers, so it has to come after the claw's ball. The sizes are cut
    // to whole pixels: on a 64 pixel side at rest the notch is 2 wide and 6 tall.
    p.C.EraseRect(int32_t(p.X(0.5 + s * 0.38 - 0.02)), int32_t(p.Y(0.3 + lift)), int32_t(p.S(0.04)),
                  int32_t(p.S(0.1)));
  }
  p.Ball(0.5, 0.66, 0.25, 0.16, p.Body);
  p.Limb(0.45, 0.55, 0.43, 0.42, 0.012, p.Dark);
  p.Limb(0.55, 0.55, 0.57, 0.42, 0.012, p.Dark);
  p.Flat(0.43, 0.42, 0.03, 0.03, kInk);
  p.Flat(0.57, 0.42, 0.03, 0.03, kInk);
  p.Flat(0.42, 0.41, 0.01, 0.01, kWhite);
}

void Gargoyle(Painter& p) {
  double f = p.P.Flap * 0.1;
  for (double s : {-1.0, 1.0})
    p.Poly({{0.5 + s * 0.1, 0.3},
            {0.5 + s * 0.48, 0.1 - f},
            {0.5 + s * 0.44, 0.5 - f},
            {0.5 + s * 0.2, 0.55}},
           p.Dark);
  p.Ball(0.5, 0.55, 0.2, 0.24, p.Body);
  p.Limb(0.42, 0.75, 0.38, 0.97, 0.05, p.Body);
  p.Limb(0.58, 0.75, 0.62, 0.97, 0.05, p.Body);
  double arm = p.P.Strike ? -0.15 : 0;
  p.Limb(0.34, 0.46, 0.22, 0.68 + arm, 0.035, p.Body);
  p.Limb(0.66, 0.46, 0.78, 0.68 + arm, 0.035, p.Body);
  p.Ball(0.5, 0.24, 0.12, 0.11, p.Body);
  p.Poly({{0.4, 0.18}, {0.36, 0.04}, {0.45, 0.15}}, p.Light);
  p.Poly({{0.6, 0.18}, {0.64, 0.04}, {0.55, 0.15}}, p.Light);
  p.Eyes(0.5, 0.23, 0.045, 0.02, true);
  p.Mouth(0.5, 0.3, 0.05, 0.02);
}

void Fish(Painter& p) {
  // Runs from the tail (k = 8) to the head so that each larger segment overlaps the one behind it.
  // The radius grows from 0.06 to 0.13, and adding the frame to the sine makes the body ripple.
  for (int k = 8; k >= 0; --k) {
    double t = k / 8.0;
    double x = 0.2 + t * 0.7, y = 0.55 + 0.12 * std::sin(t * 5 + p.P.Frame);
    p.Ball(x, y, 0.13 - t * 0.07, 0.13 - t * 0.07, k % 2 ? p.Body : Scale(p.Body, 0.9));
  }
  p.Poly({{0.4, 0.45}, {0.6, 0.28}, {0.62, 0.46}}, p.Accent);
  double open = p.P.Strike ? 0.08 : 0.01;
  p.Poly({{0.06, 0.55 - open}, {0.2, 0.5}, {0.2, 0.6}, {0.06, 0.55 + open}}, Hex(0x401020));
  p.Flat(0.18, 0.49, 0.03, 0.03, p.Accent);
  p.Flat(0.175, 0.49, 0.012, 0.02, kInk);
}

void Plant(Painter& p) {
  p.Limb(0.5, 0.98, 0.5 + 0.08 * p.P.Flap, 0.42, 0.04, p.Dark);
  for (double s : {-1.0, 1.0})
    p.Poly({{0.5, 0.8}, {0.5 + s * 0.4, 0.62}, {0.5 + s * 0.3, 0.86}}, p.Body);
  // Repeats the sway of the stem's upper end, so the flower stays attached; change both together.
  double cx = 0.5 + 0.08 * p.P.Flap, cy = 0.3;
  for (int k = 0; k < 8; ++k) {
    double a = k * kPi / 4 + 0.2;
    p.Ball(cx + std::cos(a) * 0.2, cy + std::sin(a) * 0.16, 0.1, 0.08, p.Accent);
  }
  double open = p.P.Strike ? 0.1 : 0.04;
  p.Ball(cx, cy, 0.16, 0.13, p.Body);
  p.Flat(cx, cy + 0.02, 0.11, open, Hex(0x501020));
  // The teeth hang from the mouth's upper edge, which rises with open, while their tips stay at cy
  // + 0.05. The strike therefore shows longer teeth.
  for (int k = 0; k < 4; ++k)
    p.Poly({{cx - 0.09 + k * 0.05, cy + 0.02 - open},
            {cx - 0.06 + k * 0.05, cy + 0.02 - open},
            {cx - 0.075 + k * 0.05, cy + 0.05}},
           kWhite);
}

void Bee(Painter& p) {
  double f = p.P.Flap * 0.12;
  for (double s : {-1.0, 1.0})
    p.Flat(0.5 + s * 0.24, 0.28 - f, 0.2, 0.1, Mix(Hex(0xd0e8ff), p.Body, 0.15));
  // Stripes alternate by k and narrow from 0.2 to 0.11 towards the sting.
  for (int k = 0; k < 4; ++k)
    p.Ball(0.5, 0.52 + k * 0.1, 0.2 - k * 0.03, 0.07, k % 2 ? p.Accent : p.Body);
  p.Poly({{0.47, 0.84}, {0.53, 0.84}, {0.5, p.P.Strike ? 1.0 : 0.94}}, kInk);
  p.Ball(0.5, 0.3, 0.14, 0.12, p.Body);
  p.Flat(0.42, 0.28, 0.05, 0.07, kInk);
  p.Flat(0.58, 0.28, 0.05, 0.07, kInk);
  p.Flat(0.41, 0.26, 0.015, 0.02, kWhite);
  p.Limb(0.45, 0.2, 0.38, 0.06, 0.01, kInk);
  p.Limb(0.55, 0.2, 0.62, 0.06, 0.01, kInk);
  if (p.P.Glow) p.Flat(0.5, 0.12, 0.05, 0.03, p.Accent);
}

void Claw(Painter& p) {
  // Subtracted for one finger and added for the other, so their tips move apart as it grows. The
  // points at the palm do not use it.
  double open = p.P.Strike ? 0.22 : p.P.Glow ? 0.14 : 0.06;
  p.Limb(0.5, 0.98, 0.5, 0.6, 0.12, p.Dark);
  p.Ball(0.5, 0.55, 0.26, 0.2, p.Body);
  p.Poly({{0.3, 0.45}, {0.22, 0.1 - open}, {0.42, 0.04 - open}, {0.46, 0.4}}, p.Body);
  p.Poly({{0.54, 0.4}, {0.62, 0.06 + open}, {0.82, 0.12 + open}, {0.72, 0.45}}, Scale(p.Body, 0.9));
  for (int k = 0; k < 3; ++k) p.Flat(0.4 + k * 0.1, 0.58, 0.03, 0.03, p.Accent);
}

void Demon(Painter& p) {
  double f = p.P.Flap * 0.06;
  for (double s : {-1.0, 1.0})
    p.Poly({{0.5 + s * 0.12, 0.3},
            {0.5 + s * 0.5, 0.04 - f},
            {0.5 + s * 0.46, 0.62 - f},
            {0.5 + s * 0.36, 0.5},
            {0.5 + s * 0.2, 0.7}},
           Scale(p.Body, 0.7));
  p.Poly({{0.5, 0.22}, {0.76, 0.98}, {0.24, 0.98}}, p.Body);
  p.Poly({{0.5, 0.36}, {0.6, 0.98}, {0.4, 0.98}}, p.Accent);
  p.Poly({{0.5, 0.4}, {0.56, 0.98}, {0.44, 0.98}}, Scale(p.Body, 0.6));
  double arm = p.P.Strike ? -0.16 : p.P.Glow ? -0.1 : 0;
  p.Limb(0.36, 0.34, 0.2, 0.5 + arm, 0.035, p.Body);
  p.Limb(0.64, 0.34, 0.8, 0.5 + arm, 0.035, p.Body);
  p.Ball(0.2, 0.5 + arm, 0.04, 0.04, Hex(0xd8c0b0));
  p.Ball(0.8, 0.5 + arm, 0.04, 0.04, Hex(0xd8c0b0));
  p.Ball(0.5, 0.18, 0.1, 0.11, Hex(0xc8b0a8));
  p.Poly({{0.42, 0.12}, {0.3, 0.0}, {0.44, 0.06}}, Hex(0xe0d8c8));
  p.Poly({{0.58, 0.12}, {0.7, 0.0}, {0.56, 0.06}}, Hex(0xe0d8c8));
  p.Eyes(0.5, 0.18, 0.04, 0.016, true);
  p.Mouth(0.5, 0.24, 0.035, 0.012);
  // Lights a spot just above each hand; it adds the arm offset so that it follows the raised
  // hands.
  if (p.P.Glow || p.P.Strike)
    for (double s : {-1.0, 1.0})
      p.Flat(0.5 + s * 0.3, 0.44 + arm, 0.05, 0.05, Mix(p.Accent, kWhite, 0.4));
}

// Built on the first call and shared afterwards. The keys are the exact, case-sensitive "shape"
// values of the recipe file; LoadMonsterRecipes rejects other names, so a new shape needs an entry
// here before a record can use it.
const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes{
      {"blob", Blob},         {"wisp", Wisp},       {"bat", Bat},     {"skeleton", Skeleton},
      {"golem", Golem},       {"ghost", Ghost},     {"beast", Beast}, {"eye", EyeBeast},
      {"spider", Spider},     {"lich", Lich},       {"imp", Imp},     {"mushroom", Mushroom},
      {"knight", Knight},     {"serpent", Serpent}, {"book", Book},   {"crab", Crab},
      {"gargoyle", Gargoyle}, {"fish", Fish},       {"plant", Plant}, {"bee", Bee},
      {"claw", Claw},         {"demon", Demon}};
  return shapes;
}

// The boss sheets the boss battles load by name.
void NeckSheet(const fs::path& pic, const std::string& name, Rgb body) {
  Canvas c(192, 64);
  for (int32_t k = 0; k < 3; ++k) {
    Canvas cell(64, 64);
    // Gives -8, 0 and 8 for the three cells. The first runs from x = 36 at the top to about 28 at
    // the bottom, the second is straight and the third mirrors the first.
    const double sway = (k - 1) * 8.0;
    for (int32_t y = 0; y < 64; ++y) {
      double cx = 32 + sway * (y / 64.0 - 0.5);
      // One flat ball per row, overlapping its neighbours, builds the neck; the sine shades it in
      // bands. The half width shrinks from 16 to 14 to 12 over the cells.
      cell.Ball(cx, y + 0.5, 16 - k * 2, 2.5, Scale(body, 0.8 + 0.25 * std::sin(y * 0.4)));
    }
    for (int32_t y = 6; y < 64; y += 10)
      cell.Fill(int32_t(32 + sway * (y / 64.0 - 0.5)) - 8 + k, y, 16 - 2 * k, 1, Scale(body, 0.5));
    cell.Outline(0, 0, 64, 64, kInk);
    c.Paste(cell, 64 * k, 0);
  }
  WriteBmp(pic / (name + ".bmp"), c);
}

void TerrorSheet(const fs::path& pic) {
  // The creature the two hearts of boss 3 sit in, with open space where they are drawn.
  Canvas c(320, 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      // Distances are measured in ellipse units around (160, 60). The painted part lies between d
      // = 0.18 and 1, which leaves a hole of about 72 by 64 pixels in radius.
      double dx = (x - 160) / 170.0, dy = (y - 60) / 150.0;
      double d = dx * dx + dy * dy;
      double f = Fractal(x, y, 320, 8, 931);
      if (d > 1.0 || d < 0.18) continue;
      Rgb skin = Mix(Hex(0x2a1838), Hex(0x6a3860), f);
      // Only the crests of the sine pass 0.93, which gives thin streaks; adding the noise to the
      // angle bends them.
      if (std::sin(x * 0.08 + f * 6) > 0.93) skin = Hex(0xa04070);
      c.Set(x, y, skin);
    }
  for (int k = 0; k < 9; ++k) {  // tendrils
    // Spreads the nine tendrils from 0.15 to 0.85 of a half turn, all pointing downwards, starting
    // close to the rim of the hole.
    double a = kPi * (0.15 + 0.7 * k / 8.0);
    double x0 = 160 + std::cos(a) * 70, y0 = 60 + std::sin(a) * 60;
    for (int s = 0; s < 40; ++s) {
      // t runs from root to tip: the discs shrink from radius 7 to just over 1, and the sideways
      // sine is shifted by k so that no two tendrils wave alike.
      double t = s / 40.0;
      c.Disc(x0 + std::cos(a) * t * 90 + std::sin(t * 8 + k) * 10, y0 + std::sin(a) * t * 90,
             6 * (1 - t) + 1, Mix(Hex(0x4a2850), Hex(0x8a4878), t));
    }
  }
  c.Outline(0, 0, 320, 200, kInk);
  WriteBmp(pic / "enemy93.bmp", c);
}

// Borrows PoseOf for the timing but draws in pixels on five 144 x 120 cells, so Grow and Dx have
// no effect here.
void CrawlerSheet(const fs::path& pic, const std::string& name, Rgb body, Rgb accent) {
  Canvas c(720, 120);
  for (int32_t f = 0; f < 5; ++f) {
    Canvas cell(144, 120);
    Pose pose = PoseOf(f);
    // Dy is a fraction of the height, hence the factor 120: frame 1 lifts the body by 3.6 pixels.
    // The feet do not use bob, so the legs stretch instead of leaving the ground.
    double bob = pose.Dy * 120, open = pose.Strike ? 10 : pose.Glow ? 5 : 0;
    for (int k = 0; k < 4; ++k)
      for (double s : {-1.0, 1.0})
        cell.ThickLine(72 + s * 30, 80 + bob, 72 + s * (46 + 12 * k), 118 - 3 * pose.Flap * s, 3,
                       Scale(body, 0.6));
    cell.Ball(72, 78 + bob, 58, 30, body);
    cell.Ball(72, 64 + bob, 30, 18, Scale(body, 1.15));
    for (int k = 0; k < 5; ++k) cell.Fill(30 + k * 18, int32_t(88 + bob), 10, 2, Scale(body, 0.55));
    for (double s : {-1.0, 1.0})
      cell.Disc(72 + s * 10, 58 + bob, 5, pose.Glow || pose.Strike ? kWhite : accent);
    cell.Ellipse(72, 76 + bob, 14, 3 + open, Hex(0x300810));
    cell.Outline(0, 0, 144, 120, kInk);
    c.Paste(cell, 144 * f, 0);
  }
  WriteBmp(pic / (name + ".bmp"), c);
}

}  // namespace

// Stops at the first bad record by throwing, so a caller gets either the whole list or none of it.
std::vector<MonsterRecipe> LoadMonsterRecipes(const fs::path& content) {
  const fs::path file = content / "enemy_pictures.json";
  const nlohmann::json j = ReadJson(file);
  std::vector<MonsterRecipe> out;
  try {
    for (const auto& r : j.at("records")) {
      MonsterRecipe m;
      // Read first because the later error messages name the record by this number.
      m.Index = r.at("index").get<int32_t>();
      m.Picture = r.at("picture").get<std::string>();
      m.FrameWidth = r.at("frame_width").get<int32_t>();
      m.FrameHeight = r.at("frame_height").get<int32_t>();
      m.Frames = r.value("frames", 5);
      // Falls back to the frame height, so that field has to be read before this one.
      m.BodyHeight = r.value("body_height", m.FrameHeight);
      m.Shape = r.at("shape").get<std::string>();
      m.Body = ParseColour(r.at("body").get<std::string>(),
                           file.string() + " record " + std::to_string(m.Index));
      m.Accent = ParseColour(r.at("accent").get<std::string>(),
                             file.string() + " record " + std::to_string(m.Index));
      if (!Shapes().count(m.Shape))
        throw DataError(file.string() + ": record " + std::to_string(m.Index) +
                        " has the unknown shape \"" + m.Shape + "\"");
      // At least 5 frames are needed because poses 0 to 4 cover idle, both moves, preparing and
      // striking. The body may be shorter than the frame but not taller.
      if (m.FrameWidth < 8 || m.FrameHeight < 8 || m.FrameWidth > 320 || m.FrameHeight > 240 ||
          m.Frames < 5 || m.Frames > 9 || m.BodyHeight < 8 || m.BodyHeight > m.FrameHeight)
        throw DataError(file.string() + ": record " + std::to_string(m.Index) +
                        " has an impossible frame size");
      out.push_back(m);
    }
  } catch (const nlohmann::json::exception& e) {
    throw DataError(file.string() + ": " + e.what());
  }
  return out;
}

void PaintMonster(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h, const MonsterRecipe& m,
                  int32_t frame) {
  // A cell per frame keeps the outline pass and any overhang of the drawing apart from the
  // neighbouring frames of the strip.
  Canvas cell(w, h);
  Painter p{cell,
            double(w),
            double(h),
            m.Body,
            m.Accent,
            Scale(m.Body, 0.55),
            Mix(m.Body, kWhite, 0.4),
            PoseOf(frame)};
  // Comes before the shape so that the body covers the dots it overlaps.
  p.Aura();
  // at() throws on an unknown name, so recipes should come through LoadMonsterRecipes.
  Shapes().at(m.Shape)(p);
  cell.Outline(0, 0, w, h, kInk);
  c.Paste(cell, x, y);
}

void WriteEnemyPictures(const fs::path& content, const fs::path& pic) {
  // All records are loaded and checked before the first strip is written, so a bad record stops
  // this step before it produces a picture.
  for (const MonsterRecipe& m : LoadMonsterRecipes(content)) {
    Canvas c(m.FrameWidth * m.Frames, m.FrameHeight);
    for (int32_t f = 0; f < m.Frames; ++f)
      PaintMonster(c, f * m.FrameWidth, 0, m.FrameWidth, m.BodyHeight, m, f);
    WriteBmp(pic / (m.Picture + ".bmp"), c);
  }
  // Written after the recipe strips, so a record using one of these names would share its path
  // with a sheet written later.
  NeckSheet(pic, "enemy92", Hex(0x40a070));
  NeckSheet(pic, "enemy32", Hex(0x903048));
  TerrorSheet(pic);
  CrawlerSheet(pic, "enemy60", Hex(0x506048), Hex(0xe0ff80));
  CrawlerSheet(pic, "enemy63", Hex(0x486078), Hex(0xa0e0ff));
}

}  // namespace mkdata::art
