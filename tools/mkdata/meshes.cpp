// The meshes of \dat\x\. A cell is 4 units with its frame at the cell centre and the eye at
// y 0: floors lie at y -2 and ceilings at y 2. A wall's frame sits on the cell side with its
// z axis pointing out of the cell, so wall faces look towards local -z, into the cell; the
// eye stands 3.5 behind the camera, behind the back wall, which then shows its culled side.
#include <cmath>
#include <fstream>

#include "tools/mkdata/art_mesh.h"
#include "tools/mkdata/art_pictures.h"
#include "tools/mkdata/mkdata.h"

namespace mkdata {
namespace {

using art::MeshBuilder;
using art::MeshMaterial;
using art::Vec3;
using Uv = MeshBuilder::Uv;

// kHalf is half a cell's width and only happens to equal kCeiling. Many shapes below write 2 or 4
// directly, so changing these constants alone does not resize the meshes.
constexpr double kFloor = -2, kCeiling = 2, kHalf = 2;
constexpr double kPi = 3.14159265358979;

MeshMaterial Colour(double r, double g, double b, double a = 1, double glow = 0) {
  MeshMaterial m;
  m.R = r, m.G = g, m.B = b, m.A = a;
  m.EmR = r * glow, m.EmG = g * glow, m.EmB = b * glow;
  return m;
}

// The folder must exist already, since opening a stream creates none; WriteMeshes makes it first.
// A failed open leaves the stream failed, so the test after the write catches that too.
void Save(const fs::path& dir, const std::string& name, const MeshBuilder& m) {
  std::ofstream f(dir / (name + ".x"), std::ios::trunc);
  f << m.Write(name);
  if (!f) throw std::runtime_error("cannot write " + (dir / (name + ".x")).string());
}

// Faces of a slab in a wall's plane that show into the cell (and its reveals), never the
// back at z 0 where the neighbouring cell's own wall lies.
void WallBlock(MeshBuilder& m, double x0, double x1, double y0, double y1, double depth,
               int32_t mat, bool tile = true) {
  // The picture is placed by position on the whole 4 by 4 wall, so blocks that make up one wall
  // continue the same picture: x -1.3 gives u 0.175 and y 0.9 gives v 0.275. Without tile both
  // corners get the same point, which suits flat colours.
  auto uv = [&](double x, double y) {
    return tile ? Uv{(x + kHalf) / 4, (kCeiling - y) / 4} : Uv{};
  };
  const double z = -depth;
  // The order of the two edge vectors picks the visible side: their cross product points out of
  // the block, here along -z into the cell. Swapping the edges, or passing x1 below x0, would turn
  // the face round.
  m.Panel({x0, y1, z}, {x1 - x0, 0, 0}, {0, y0 - y1, 0}, mat, uv(x0, y1), uv(x1, y0));
  // At depth 0 the four reveals would have no area, so only the front is made. Otherwise each
  // reveal joins the plane z 0 to the front and takes a strip 0.05 of the picture wide.
  if (depth > 0) {
    m.Panel({x0, y1, 0}, {x1 - x0, 0, 0}, {0, 0, z}, mat, {0, 0}, {1, 0.05});      // top
    m.Panel({x0, y0, z}, {x1 - x0, 0, 0}, {0, 0, depth}, mat, {0, 0}, {1, 0.05});  // underside
    m.Panel({x0, y1, 0}, {0, 0, z}, {0, y0 - y1, 0}, mat, {0, 0}, {0.05, 1});      // left end
    m.Panel({x1, y1, z}, {0, 0, depth}, {0, y0 - y1, 0}, mat, {0, 0}, {0.05, 1});  // right end
  }
}

// The edges run +x and then -z, so the face looks up at the eye.
MeshBuilder Floor() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  m.Panel({-kHalf, kFloor, kHalf}, {4, 0, 0}, {0, 0, -4}, mat);
  return m;
}

// A face seen from below at height y.
void CeilingPanel(MeshBuilder& m, double x0, double z0, double x1, double z1, double y,
                  int32_t mat) {
  // With edges +x and +z the face looks down, provided the corners are given low to high. The
  // picture follows the position in the cell, so panels side by side continue it: x -1.2 gives u
  // 0.2 and x 1.2 gives u 0.8.
  m.Panel({x0, y, z0}, {x1 - x0, 0, 0}, {0, 0, z1 - z0}, mat, {(x0 + 2) / 4, (z0 + 2) / 4},
          {(x1 + 2) / 4, (z1 + 2) / 4});
}

// Variants 6 to 9 repeat 1 to 4 in another form: 6 turns the beams to run along z, and 7, 8 and 9
// are lower versions of 2, 3 and 4. Variant 5 stands alone and 0 takes the flat default. The
// raised shapes must close the gap above the wall tops at y 2 themselves.
MeshBuilder Ceiling(int32_t variant) {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  switch (variant) {
    case 1:  // beams across the cell
    case 6: {
      CeilingPanel(m, -2, -2, 2, 2, kCeiling, mat);
      // Each beam spans k to k + 0.4, so -1.6 and 1.2 give -1.6 to -1.2 and 1.2 to 1.6, the same
      // distance from both sides of the cell.
      for (double k : {-1.6, 1.2}) {
        if (variant == 6)
          m.Box({k, kCeiling - 0.3, -2}, {k + 0.4, kCeiling, 2}, mat, 0.25, true);
        else
          m.Box({-2, kCeiling - 0.3, k}, {2, kCeiling, k + 0.4}, mat, 0.25, true);
      }
      break;
    }
    case 2:  // a shallow pyramid vault
    case 7: {
      const double apex = variant == 2 ? kCeiling + 1.2 : kCeiling + 0.6;
      Vec3 c{0, apex, 0};
      // The corners go round the cell in order, so corner i and the next one share a side; the
      // modulo joins corner 3 back to corner 0. Each such side and the apex make one triangle.
      Vec3 k[4] = {{-2, kCeiling, -2}, {2, kCeiling, -2}, {2, kCeiling, 2}, {-2, kCeiling, 2}};
      Uv t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int i = 0; i < 4; ++i)
        m.FaceToward({k[i], k[(i + 1) % 4], c}, {t[i], t[(i + 1) % 4], {0.5, 0.5}}, {0, -1, 0},
                     mat);
      break;
    }
    case 3:  // a high ceiling with a frieze
    case 8: {
      const double top = variant == 3 ? kCeiling + 2 : kCeiling + 1;
      CeilingPanel(m, -2, -2, 2, 2, top, mat);
      for (int side = 0; side < 4; ++side) {
        // dir points from the centre to one side and along runs level with that side. For side 1,
        // dir is +z and along is -x, so the strip starts at x 2 and ends at x -2. It looks along
        // -dir, into the cell, and fills the height between the wall tops and the raised ceiling.
        double a = side * kPi / 2;
        Vec3 dir{std::cos(a), 0, std::sin(a)}, along{-std::sin(a), 0, std::cos(a)};
        Vec3 tl = dir * 2 + along * -2 + Vec3{0, top, 0};
        m.FaceToward({tl, tl + along * 4, tl + along * 4 + Vec3{0, kCeiling - top, 0},
                      tl + Vec3{0, kCeiling - top, 0}},
                     {{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}}, dir * -1, mat);
      }
      break;
    }
    case 4:  // a barrel vault along z
    case 9: {
      const int32_t n = 6;
      const double rise = variant == 4 ? 1.4 : 0.8;
      for (int32_t i = 0; i < n; ++i) {
        // The half turn from 0 to pi is cut into n equal angles, and the minus on the cosine makes
        // x run from -2 to 2. In variant 4 the first slice ends at 30 degrees, at x -1.73 and y
        // 2.7. The sine is 0 at both ends, so the vault meets the side walls at y 2.
        double a0 = kPi * i / n, a1 = kPi * (i + 1) / n;
        Vec3 p0{-2 * std::cos(a0), kCeiling + rise * std::sin(a0), -2};
        Vec3 p1{-2 * std::cos(a1), kCeiling + rise * std::sin(a1), -2};
        m.FaceToward({p0, p1, p1 + Vec3{0, 0, 4}, p0 + Vec3{0, 0, 4}},
                     {{double(i) / n, 0},
                      {double(i + 1) / n, 0},
                      {double(i + 1) / n, 1},
                      {double(i) / n, 1}},
                     {0, -1, 0}, mat);
        // End caps close the arch above the walls at both ends.
        for (double z : {-2.0, 2.0}) {
          // p0 and p1 lie at z -2, so only their x and y are reused for each end. The slices form
          // a fan of triangles round the middle of the wall's top edge, and -z turns each cap
          // towards the inside.
          Vec3 q0{p0.X, p0.Y, z}, q1{p1.X, p1.Y, z}, base{0, kCeiling, z};
          m.FaceToward({base, q0, q1}, {{0.5, 1}, {double(i) / n, 0.6}, {double(i + 1) / n, 0.6}},
                       {0, 0, -z}, mat);
        }
      }
      break;
    }
    case 5:  // coffered: a recessed centre
    {
      CeilingPanel(m, -1.2, -1.2, 1.2, 1.2, kCeiling + 0.5, mat);
      // The first two strips take the full width and the other two only the stretch between them,
      // so no corner is covered twice. The loop below then closes the 0.5 step up to the recessed
      // centre.
      CeilingPanel(m, -2, -2, 2, -1.2, kCeiling, mat);
      CeilingPanel(m, -2, 1.2, 2, 2, kCeiling, mat);
      CeilingPanel(m, -2, -1.2, -1.2, 1.2, kCeiling, mat);
      CeilingPanel(m, 1.2, -1.2, 2, 1.2, kCeiling, mat);
      for (int side = 0; side < 4; ++side) {
        double a = side * kPi / 2;
        Vec3 dir{std::cos(a), 0, std::sin(a)}, along{-std::sin(a), 0, std::cos(a)};
        Vec3 tl = dir * 1.2 + along * -1.2 + Vec3{0, kCeiling + 0.5, 0};
        m.FaceToward(
            {tl, tl + along * 2.4, tl + along * 2.4 + Vec3{0, -0.5, 0}, tl + Vec3{0, -0.5, 0}},
            {{0, 0}, {1, 0}, {1, 0.12}, {0, 0.12}}, dir * -1, mat);
      }
      break;
    }
    default:
      CeilingPanel(m, -2, -2, 2, 2, kCeiling, mat);
  }
  return m;
}

// Only variants 0, 1 and 7 fill the whole side of the cell; the others leave part of it open, and
// whatever lies beyond shows through. Blocks at different depths are used so that parts in front
// of each other never share a plane.
MeshBuilder Wall(int32_t variant) {
  MeshBuilder m;
  switch (variant) {
    case 0:
      WallBlock(m, -2, 2, kFloor, kCeiling, 0, m.AddMaterial(Colour(1, 1, 1)));
      break;
    case 1: {  // solid, with a plinth and a cornice
      int32_t mat = m.AddMaterial(Colour(1, 1, 1));
      // The three bands meet edge to edge, at y -1.7 and 1.75, instead of lying over one another.
      // A change to the plinth's or the cornice's height must be made in this line too, or a gap
      // or an overlap appears.
      WallBlock(m, -2, 2, kFloor + 0.3, kCeiling - 0.25, 0, mat);
      WallBlock(m, -2, 2, kFloor, kFloor + 0.3, 0.12, mat);
      WallBlock(m, -2, 2, kCeiling - 0.25, kCeiling, 0.12, mat);
      break;
    }
    case 2: {  // an archway
      int32_t mat = m.AddMaterial(Colour(1, 1, 1));
      // The opening left is 2.6 wide and runs from the floor to y 0.9. The lintel starts exactly
      // where the posts end, so the three fronts share one plane without overlapping.
      WallBlock(m, -2, -1.3, kFloor, kCeiling, 0.3, mat);
      WallBlock(m, 1.3, 2, kFloor, kCeiling, 0.3, mat);
      WallBlock(m, -1.3, 1.3, 0.9, kCeiling, 0.3, mat);
      break;
    }
    case 3: {  // a low parapet
      int32_t mat = m.AddMaterial(Colour(1, 1, 1));
      // The top is at y -0.9, below the eye at y 0, so the player looks over it.
      WallBlock(m, -2, 2, kFloor, kFloor + 1.1, 0.3, mat);
      break;
    }
    case 4: {  // corner pillars
      int32_t mat = m.AddMaterial(Colour(1, 1, 1));
      WallBlock(m, -2, -1.5, kFloor, kCeiling, 0.5, mat);
      WallBlock(m, 1.5, 2, kFloor, kCeiling, 0.5, mat);
      break;
    }
    case 5: {  // a wooden door frame
      int32_t wood = m.AddMaterial(Colour(0.55, 0.36, 0.2));
      int32_t dark = m.AddMaterial(Colour(0.35, 0.22, 0.12));
      // The dark surround stands out 0.15 and the wooden frame 0.3, so the wood is in front. The
      // doorway is 1.9 wide and ends at y 0.8. The jambs and the head of the frame overlap in the
      // upper corners in one plane, which does not show because both have the same flat colour.
      WallBlock(m, -2, -1.2, kFloor, kCeiling, 0.15, dark, false);
      WallBlock(m, 1.2, 2, kFloor, kCeiling, 0.15, dark, false);
      WallBlock(m, -1.2, 1.2, 1.0, kCeiling, 0.15, dark, false);
      WallBlock(m, -1.2, -0.95, kFloor, 1.0, 0.3, wood, false);
      WallBlock(m, 0.95, 1.2, kFloor, 1.0, 0.3, wood, false);
      WallBlock(m, -1.2, 1.2, 0.8, 1.0, 0.3, wood, false);
      break;
    }
    case 6: {  // a hanging banner over an open side
      int32_t cloth = m.AddMaterial(Colour(0.7, 0.12, 0.15));
      int32_t gold = m.AddMaterial(Colour(0.9, 0.75, 0.3, 1, 0.2));
      WallBlock(m, -2, 2, kCeiling - 0.2, kCeiling, 0.2, gold, false);
      WallBlock(m, -0.8, 0.8, 0.4, kCeiling - 0.2, 0.05, cloth, false);
      // The pointed tail hangs from the cloth's lower edge at y 0.4 down to y -0.2. It is a single
      // face looking into the cell, with no picture coordinates.
      m.FaceToward({{-0.8, 0.4, -0.06}, {0.8, 0.4, -0.06}, {0, -0.2, -0.06}}, {}, {0, 0, -1},
                   cloth);
      break;
    }
    case 7: {  // a shimmering veil
      // Alpha 0.45 lets the far side show through.
      int32_t veil = m.AddMaterial(Colour(0.4, 0.6, 1.0, 0.45, 0.6));
      WallBlock(m, -2, 2, kFloor, kCeiling, 0, veil, false);
      break;
    }
    case 8: {  // a raised portcullis
      int32_t iron = m.AddMaterial(Colour(0.35, 0.35, 0.38));
      // The crossbar is 0.12 deep and the bars 0.1, so it stays in front where they cross. The
      // bars end at y 0.9, leaving the way below open.
      WallBlock(m, -2, 2, 1.5, 1.7, 0.12, iron, false);
      for (int k = 0; k < 7; ++k) {
        double x = -1.8 + k * 0.6;
        WallBlock(m, x, x + 0.1, 0.9, kCeiling, 0.1, iron, false);
      }
      break;
    }
    default: {  // wall sconces with a glow
      int32_t iron = m.AddMaterial(Colour(0.3, 0.28, 0.26));
      int32_t flame = m.AddMaterial(Colour(1.0, 0.6, 0.2, 1, 1.0));
      for (double x : {-1.7, 1.4}) {
        // The flame sits on the iron's top at y 0 and is 0.05 narrower at each end and 0.05
        // shallower than it. There is no wall behind: this mesh is the two sconces only.
        WallBlock(m, x, x + 0.3, -0.3, 0.0, 0.3, iron, false);
        WallBlock(m, x + 0.05, x + 0.25, 0.0, 0.35, 0.25, flame, false);
      }
      break;
    }
  }
  return m;
}

// A ball whose texture wraps once round it, the middle of the picture facing local +z.
void Ball(MeshBuilder& m, Vec3 c, double rx, double ry, int32_t mat, int32_t seg = 10,
          int32_t rings = 7) {
  // u runs round the ball and v from top to bottom. u 0.5 gives angle 0, which is +z, so the seam
  // at u 0 and u 1 falls at the back, on -z. The minus on x makes u grow to the right for someone
  // looking at the ball from +z; without it the picture would be mirrored.
  auto at = [&](double u, double v) {
    double a = (u - 0.5) * 2 * kPi, t = v * kPi;
    return Vec3{c.X - std::sin(a) * std::sin(t) * rx, c.Y + std::cos(t) * ry,
                c.Z + std::cos(a) * std::sin(t) * rx};
  };
  for (int32_t j = 0; j < rings; ++j)
    for (int32_t i = 0; i < seg; ++i) {
      double u0 = double(i) / seg, u1 = double(i + 1) / seg, v0 = double(j) / rings,
             v1 = double(j + 1) / rings;
      // In the first and last ring two of the four corners fall together on the pole, so those
      // faces are really triangles.
      Vec3 p[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
      // The direction from the ball's centre to the middle of the patch serves as the outward side
      // of the face.
      Vec3 mid = at((u0 + u1) / 2, (v0 + v1) / 2) - c;
      m.FaceToward({p[0], p[1], p[2], p[3]}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, mid, mat);
    }
}

MeshBuilder Enemy() {
  MeshBuilder m;
  // The ball spans y -1.8 to 0.4, so it floats 0.2 above the floor.
  Ball(m, {0, -0.7, 0}, 1.1, 1.1, m.AddMaterial(Colour(1, 1, 1)), 12, 8);
  return m;
}

MeshBuilder Water() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(0.8, 0.9, 1.0, 0.6));
  // It follows the player's cell, so it reaches past the farthest back clip.
  const double r = 48;
  // Sixteen panels of 24 by 24 cover -48 to 48. Each repeats the picture 6 times, once every 4
  // units or one cell, and the whole number makes the pattern meet at the panel edges.
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 4; ++i) {
      double x = -r + i * r / 2, z = -r + j * r / 2;
      m.Panel({x, 0, z + r / 2}, {r / 2, 0, 0}, {0, 0, -r / 2}, mat, {0, 0}, {6, 6});
    }
  return m;
}

MeshBuilder Rubble() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  struct B {
    double x0, y0, z0, x1, y1, z1;
  };
  // Four blocks stand on the floor. The fourth in the list rests on the first at y -0.8 and the
  // fifth on the second at y -1.1, so lowering either of those tops leaves a block hanging.
  const B blocks[] = {{-1.9, -2, -1.2, 0.2, -0.8, 1.4},   {-0.3, -2, -1.6, 1.8, -1.1, 0.6},
                      {0.4, -2, 0.2, 1.9, -0.3, 1.8},     {-1.4, -0.8, -0.5, -0.1, 0.1, 0.9},
                      {0.5, -1.1, -1.2, 1.3, -0.5, -0.3}, {-1.8, -2, 1.3, -0.6, -1.4, 1.9}};
  for (const B& b : blocks) m.Box({b.x0, b.y0, b.z0}, {b.x1, b.y1, b.z1}, mat, 0.35);
  return m;
}

MeshBuilder Step() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  // The steps climb towards +z with tops at y -1, 0, 1 and 2, the last one level with the ceiling.
  // Each box goes down to the floor, so no step is hollow beneath.
  for (int k = 0; k < 4; ++k)
    m.Box({-2, kFloor, -2.0 + k}, {2, kFloor + 1.0 * (k + 1), -1.0 + k}, mat, 0.25);
  return m;
}

MeshBuilder Pillar() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  m.Box({-0.55, kFloor + 0.3, -0.55}, {0.55, kCeiling - 0.3, 0.55}, mat, 0.25);
  m.Box({-0.8, kFloor, -0.8}, {0.8, kFloor + 0.3, 0.8}, mat, 0.25);
  m.Box({-0.8, kCeiling - 0.3, -0.8}, {0.8, kCeiling, 0.8}, mat, 0.25, true);
  return m;
}

MeshBuilder Plate() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  // Tall enough that a sunk neighbour shows a shaft, not a gap.
  m.Box({-1.98, kFloor - 6, -1.98}, {1.98, kFloor, 1.98}, mat, 0.25);
  return m;
}

MeshBuilder Sofa() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  m.Box({-1.3, kFloor, -0.6}, {1.3, -1.35, 0.5}, mat, 0.5);
  // The back rises from the seat's top at the -z side, so the sofa faces +z.
  m.Box({-1.3, -1.35, -0.6}, {1.3, -0.3, -0.35}, mat, 0.5);
  m.Box({-1.5, kFloor, -0.6}, {-1.3, -1.0, 0.5}, mat, 0.5);
  m.Box({1.3, kFloor, -0.6}, {1.5, -1.0, 0.5}, mat, 0.5);
  return m;
}

MeshBuilder Obelisk() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  m.Box({-1.0, kFloor, -1.0}, {1.0, kFloor + 0.4, 1.0}, mat, 0.3);
  const double b = 0.7, t = 0.45, y0 = kFloor + 0.4, y1 = 3.2, apex = 4.0;
  for (int side = 0; side < 4; ++side) {
    double a = side * kPi / 2;
    Vec3 dir{std::cos(a), 0, std::sin(a)}, along{-std::sin(a), 0, std::cos(a)};
    // b and t are half the width at the foot and at the shoulder. Using the same value along dir
    // and along puts the points on the corners of a square, so the right edge of one side is the
    // left edge of the next and the shaft has no gaps.
    Vec3 bl = dir * b + along * -b + Vec3{0, y0, 0}, br = dir * b + along * b + Vec3{0, y0, 0};
    Vec3 tl = dir * t + along * -t + Vec3{0, y1, 0}, tr = dir * t + along * t + Vec3{0, y1, 0};
    m.FaceToward({tl, tr, br, bl}, {{0.15, 0}, {0.85, 0}, {1, 1}, {0, 1}}, dir, mat);
    // The four cap triangles meet at the apex, and the upward part of the direction matches their
    // slope. The apex at y 4 is above the usual ceiling height of 2.
    m.FaceToward({tl, tr, Vec3{0, apex, 0}}, {{0, 0}, {1, 0}, {0.5, 0.2}}, dir + Vec3{0, 0.6, 0},
                 mat);
  }
  return m;
}

MeshBuilder Warp() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1, 1, 0.5));
  // Three squares, 6 units wide, cross at right angles in the origin, so one of them shows a broad
  // face from nearly any direction. They reach 1 unit past each side of the cell.
  const double r = 3;
  m.Panel({-r, r, 0}, {2 * r, 0, 0}, {0, -2 * r, 0}, mat, {0, 0}, {1, 1}, true);
  m.Panel({0, r, r}, {0, 0, -2 * r}, {0, -2 * r, 0}, mat, {0, 0}, {1, 1}, true);
  m.Panel({-r, 0, r}, {2 * r, 0, 0}, {0, 0, -2 * r}, mat, {0, 0}, {1, 1}, true);
  return m;
}

MeshBuilder Chest() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  m.Box({-0.9, kFloor, -0.6}, {0.9, -1.25, 0.6}, mat);
  m.Box({-0.95, -1.25, -0.65}, {0.95, -0.9, 0.65}, mat);
  return m;
}

MeshBuilder Lever(bool on) {
  MeshBuilder m;
  int32_t stone = m.AddMaterial(Colour(0.55, 0.55, 0.6));
  int32_t iron = m.AddMaterial(Colour(0.3, 0.3, 0.32));
  int32_t knob = on ? m.AddMaterial(Colour(0.3, 1.0, 0.4, 1, 0.6))
                    : m.AddMaterial(Colour(0.9, 0.2, 0.15, 1, 0.3));
  m.Box({-0.5, kFloor, -0.5}, {0.5, -0.9, 0.5}, stone);
  m.Box({-0.3, -0.9, -0.2}, {0.3, -0.8, 0.2}, iron);
  const double tilt = on ? 0.5 : -0.5;
  // The rod's foot lies inside the iron plate, which spans y -0.9 to -0.8, so its open end is
  // hidden. Only the sign of tilt moves the tip, to z 0.5 when on and -0.5 when off.
  Vec3 base{0, -0.85, 0}, tip{0, -0.05, tilt};
  const double w = 0.06;
  for (int side = 0; side < 4; ++side) {
    double a = side * kPi / 2;
    // off and nxt are neighbouring corners of the rod's square section, and their sum points out
    // through the face between them.
    Vec3 off{std::cos(a) * w, 0, std::sin(a) * w},
        nxt{std::cos(a + kPi / 2) * w, 0, std::sin(a + kPi / 2) * w};
    m.FaceToward({base + off, base + nxt, tip + nxt, tip + off}, {}, off + nxt, iron);
  }
  m.Box({tip.X - 0.15, tip.Y - 0.15, tip.Z - 0.15}, {tip.X + 0.15, tip.Y + 0.15, tip.Z + 0.15},
        knob, 0, true);
  return m;
}

MeshBuilder PushSwitch(bool on) {
  MeshBuilder m;
  int32_t stone = m.AddMaterial(Colour(0.5, 0.48, 0.45));
  int32_t cap =
      on ? m.AddMaterial(Colour(0.3, 0.6, 1.0, 1, 0.7)) : m.AddMaterial(Colour(0.45, 0.45, 0.5));
  m.Box({-0.6, kFloor, -0.6}, {0.6, -1.2, 0.6}, stone);
  // Pressed, the cap stands 0.08 above the stone; released, 0.25.
  m.Box({-0.4, -1.2, -0.4}, {0.4, on ? -1.12 : -0.95, 0.4}, cap);
  return m;
}

MeshBuilder Table() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  m.Box({-1.3, -1.05, -0.9}, {1.3, -0.85, 0.9}, mat, 0.4, true);
  // The legs start at -1.15 and 1.0 because each is 0.15 thick, which leaves both pairs equally
  // far from the middle; the z values work the same way.
  for (double x : {-1.15, 1.0})
    for (double z : {-0.75, 0.6}) m.Box({x, kFloor, z}, {x + 0.15, -1.05, z + 0.15}, mat, 0.4);
  return m;
}

MeshBuilder WallDummy() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  // Just inside the cell, so it never fights with the real walls around it.
  m.Box({-1.99, kFloor, -1.99}, {1.99, kCeiling, 1.99}, mat);
  return m;
}

MeshBuilder Crystal() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1, 1, 0.3));
  Vec3 top{0, 0.6, 0}, bottom{0, -1.6, 0};
  const int32_t n = 6;
  for (int32_t i = 0; i < n; ++i) {
    double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
    // The six points form a belt at y -0.4, halfway between the tips, and each slice gives one
    // triangle up and one down. The upper ones use the top half of the picture and the lower ones
    // the bottom half. The lower tip hangs 0.4 above the floor.
    Vec3 p0{0.6 * std::cos(a0), -0.4, 0.6 * std::sin(a0)},
        p1{0.6 * std::cos(a1), -0.4, 0.6 * std::sin(a1)};
    Vec3 out{std::cos((a0 + a1) / 2), 0, std::sin((a0 + a1) / 2)};
    double u0 = double(i) / n, u1 = double(i + 1) / n;
    m.FaceToward({top, p0, p1}, {{(u0 + u1) / 2, 0}, {u0, 0.5}, {u1, 0.5}}, out + Vec3{0, 0.5, 0},
                 mat);
    m.FaceToward({bottom, p0, p1}, {{(u0 + u1) / 2, 1}, {u0, 0.5}, {u1, 0.5}},
                 out + Vec3{0, -0.5, 0}, mat);
  }
  return m;
}

MeshBuilder FloorDecal() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  // The 0.02 lift keeps the picture out of the floor's own plane, where the two would flicker.
  m.Panel({-1.6, kFloor + 0.02, 1.6}, {3.2, 0, 0}, {0, 0, -3.2}, mat);
  return m;
}

MeshBuilder Tablet() {
  MeshBuilder m;
  int32_t mat = m.AddMaterial(Colour(1, 1, 1));
  m.Box({-1.1, kFloor, -0.3}, {1.1, kFloor + 0.3, 0.3}, mat, 0.3);
  // Its face is the whole picture, front and back.
  const double y1 = 0.3, z = 0.15;
  // The two faces run along x in opposite directions, so the picture reads the right way round
  // from either side. Their height works out at 2, from y 0.3 down to the top of the base at -1.7;
  // no underside is needed there.
  m.Panel({1.0, y1, z}, {-2.0, 0, 0}, {0, kFloor + 0.3 - y1, 0}, mat);
  m.Panel({-1.0, y1, -z}, {2.0, 0, 0}, {0, kFloor + 0.3 - y1, 0}, mat);
  m.Panel({-1.0, y1, z}, {0, 0, -2 * z}, {0, kFloor + 0.3 - y1, 0}, mat, {0, 0}, {0.05, 1});
  m.Panel({1.0, y1, -z}, {0, 0, 2 * z}, {0, kFloor + 0.3 - y1, 0}, mat, {0, 0}, {0.05, 1});
  m.Panel({-1.0, y1, z}, {2.0, 0, 0}, {0, 0, -2 * z}, mat, {0, 0}, {1, 0.05});
  return m;
}

MeshBuilder Book() {
  MeshBuilder m;
  int32_t wood = m.AddMaterial(Colour(0.45, 0.3, 0.18));
  int32_t page = m.AddMaterial(Colour(1, 1, 1));
  m.Box({-0.25, kFloor, -0.25}, {0.25, -0.9, 0.25}, wood);
  m.Box({-0.6, kFloor, -0.5}, {0.6, kFloor + 0.15, 0.5}, wood);
  m.Box({-0.8, -0.9, -0.55}, {0.8, -0.8, 0.55}, wood, 0, true);
  // The open book on the stand, its pages (left and right halves of the picture) tilted up.
  Vec3 nearL{-0.7, -0.78, -0.45}, nearR{0.7, -0.78, -0.45}, farL{-0.7, -0.5, 0.45},
      farR{0.7, -0.5, 0.45};
  // The middle of the book is 0.02 lower than its outer edges, which makes the fold. Both pages
  // use these two points, so they meet without a gap, and the higher far edge takes the top of the
  // picture.
  Vec3 nearM{0, -0.8, -0.45}, farM{0, -0.52, 0.45};
  m.FaceToward({farL, farM, nearM, nearL}, {{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}, {0, 1, -0.3},
               page);
  m.FaceToward({farM, farR, nearR, nearM}, {{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}}, {0, 1, -0.3},
               page);
  return m;
}

}  // namespace

void WriteMeshes(const fs::path& dat) {
  const fs::path dir = dat / "x";
  fs::create_directories(dir);
  Save(dir, "floor", Floor());
  // The bound must match the variants that Ceiling and Wall handle: a larger number would fall
  // into their default case and write the same shape again under a new name.
  for (int32_t v = 0; v < 10; ++v) {
    Save(dir, "ceiling" + std::to_string(v), Ceiling(v));
    Save(dir, "wall" + std::to_string(v), Wall(v));
  }
  Save(dir, "enemy", Enemy());
  Save(dir, "water", Water());
  Save(dir, "rubble", Rubble());
  Save(dir, "step", Step());
  Save(dir, "pillar", Pillar());
  Save(dir, "plate", Plate());
  Save(dir, "sofa", Sofa());
  Save(dir, "obelisk", Obelisk());
  Save(dir, "warp", Warp());
  // Some file names differ from the builders' names, here and for the switches, mes and tabla. The
  // name is also handed to Write, so a renamed mesh changes both the file's name and its contents.
  Save(dir, "box", Chest());
  Save(dir, "switch_on", Lever(true));
  Save(dir, "switch_off", Lever(false));
  Save(dir, "switch_t_on", PushSwitch(true));
  Save(dir, "switch_t_off", PushSwitch(false));
  Save(dir, "table", Table());
  Save(dir, "walldummy", WallDummy());
  Save(dir, "cristal", Crystal());
  Save(dir, "mes", FloorDecal());
  Save(dir, "tabla", Tablet());
  Save(dir, "book", Book());
}

void WriteMeshesAndTextures(const fs::path& content, const fs::path& dat) {
  WriteMeshes(dat);
  WriteTextures(content, dat);
}

}  // namespace mkdata
