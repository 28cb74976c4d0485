#pragma once
// Meshes in the text .x format. The world is left-handed (x right, y up, z forward) and a
// face is seen from the side where its corners run clockwise, which is where the cross
// product (p1 - p0) x (p2 - p0) points: the side its normal is written for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace mkdata::art {

struct Vec3 {
  double X = 0, Y = 0, Z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.X * s, a.Y * s, a.Z * s}; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
inline Vec3 Normalised(Vec3 a) {
  double l = std::sqrt(a.X * a.X + a.Y * a.Y + a.Z * a.Z);
  return l > 0 ? a * (1 / l) : a;
}

struct MeshMaterial {
  double R = 1, G = 1, B = 1, A = 1;
  double Power = 0;
  double SpecR = 0, SpecG = 0, SpecB = 0;
  double EmR = 0, EmG = 0, EmB = 0;
};

class MeshBuilder {
 public:
  struct Uv {
    double U = 0, V = 0;
  };

  int32_t AddMaterial(const MeshMaterial& m) {
    materials_.push_back(m);
    return int32_t(materials_.size()) - 1;
  }
  // One face from corner lists already in clockwise order as seen from the front.
  void Face(const std::vector<Vec3>& p, const std::vector<Uv>& uv, int32_t material) {
    // Newell's normal copes with corners that coincide (the poles of a ball).
    Vec3 n;
    for (size_t k = 0; k < p.size(); ++k) {
      const Vec3& a = p[k];
      const Vec3& b = p[(k + 1) % p.size()];
      n = n + Vec3{(a.Y - b.Y) * (a.Z + b.Z), (a.Z - b.Z) * (a.X + b.X), (a.X - b.X) * (a.Y + b.Y)};
    }
    n = Normalised(n);
    std::vector<int32_t> idx;
    for (size_t k = 0; k < p.size(); ++k) {
      idx.push_back(int32_t(pos_.size()));
      pos_.push_back(p[k]);
      nrm_.push_back(n);
      uv_.push_back(k < uv.size() ? uv[k] : Uv{});
    }
    // Triangles only, so every reader takes the faces as written.
    for (size_t k = 1; k + 1 < idx.size(); ++k) {
      Vec3 area = Cross(p[k] - p[0], p[k + 1] - p[0]);
      if (area.X * area.X + area.Y * area.Y + area.Z * area.Z < 1e-12) continue;
      faces_.push_back({{idx[0], idx[k], idx[k + 1]}, material});
    }
  }
  // The same face, its corners turned round when needed so that it is seen from `toward`.
  void FaceToward(std::vector<Vec3> p, std::vector<Uv> uv, Vec3 toward, int32_t material) {
    Vec3 n;
    for (size_t k = 0; k < p.size(); ++k) {
      const Vec3& a = p[k];
      const Vec3& b = p[(k + 1) % p.size()];
      n = n + Vec3{(a.Y - b.Y) * (a.Z + b.Z), (a.Z - b.Z) * (a.X + b.X), (a.X - b.X) * (a.Y + b.Y)};
    }
    if (n.X * toward.X + n.Y * toward.Y + n.Z * toward.Z < 0) {
      std::reverse(p.begin(), p.end());
      std::reverse(uv.begin(), uv.end());
    }
    Face(p, uv, material);
  }
  // A quad seen from the side where `right` runs to the viewer's right and `down` down;
  // the texture rectangle (u0, v0)-(u1, v1) is laid on it the same way.
  void Panel(Vec3 topLeft, Vec3 right, Vec3 down, int32_t material, Uv t0 = {0, 0}, Uv t1 = {1, 1},
             bool bothSides = false) {
    Face({topLeft, topLeft + right, topLeft + right + down, topLeft + down},
         {{t0.U, t0.V}, {t1.U, t0.V}, {t1.U, t1.V}, {t0.U, t1.V}}, material);
    if (bothSides)
      Face({topLeft + right, topLeft, topLeft + down, topLeft + right + down},
           {{t0.U, t0.V}, {t1.U, t0.V}, {t1.U, t1.V}, {t0.U, t1.V}}, material);
  }
  // A box seen from outside; texture repeats `tile` times per unit (0: each face 0-1).
  void Box(Vec3 lo, Vec3 hi, int32_t material, double tile = 0, bool bottom = false) {
    const double dx = hi.X - lo.X, dy = hi.Y - lo.Y, dz = hi.Z - lo.Z;
    auto t = [&](double w, double h) { return tile > 0 ? Uv{w * tile, h * tile} : Uv{1, 1}; };
    Panel({lo.X, hi.Y, lo.Z}, {dx, 0, 0}, {0, -dy, 0}, material, {0, 0}, t(dx, dy));
    Panel({hi.X, hi.Y, hi.Z}, {-dx, 0, 0}, {0, -dy, 0}, material, {0, 0}, t(dx, dy));
    Panel({lo.X, hi.Y, hi.Z}, {0, 0, -dz}, {0, -dy, 0}, material, {0, 0}, t(dz, dy));
    Panel({hi.X, hi.Y, lo.Z}, {0, 0, dz}, {0, -dy, 0}, material, {0, 0}, t(dz, dy));
    Panel({lo.X, hi.Y, hi.Z}, {dx, 0, 0}, {0, 0, -dz}, material, {0, 0}, t(dx, dz));
    if (bottom) Panel({lo.X, lo.Y, lo.Z}, {dx, 0, 0}, {0, 0, dz}, material, {0, 0}, t(dx, dz));
  }
  size_t FaceCount() const { return faces_.size(); }

  std::string Write(const std::string& name) const {
    std::string s = "xof 0302txt 0032\n\n";
    s += "Mesh " + name + " {\n " + std::to_string(pos_.size()) + ";\n";
    for (size_t k = 0; k < pos_.size(); ++k)
      s += " " + Num(pos_[k].X) + ";" + Num(pos_[k].Y) + ";" + Num(pos_[k].Z) + ";" +
           (k + 1 < pos_.size() ? "," : ";") + "\n";
    s += " " + std::to_string(faces_.size()) + ";\n" + FaceList(" ");
    s += "\n MeshNormals {\n  " + std::to_string(nrm_.size()) + ";\n";
    for (size_t k = 0; k < nrm_.size(); ++k)
      s += "  " + Num(nrm_[k].X) + ";" + Num(nrm_[k].Y) + ";" + Num(nrm_[k].Z) + ";" +
           (k + 1 < nrm_.size() ? "," : ";") + "\n";
    s += "  " + std::to_string(faces_.size()) + ";\n" + FaceList("  ") + " }\n";
    s += "\n MeshTextureCoords {\n  " + std::to_string(uv_.size()) + ";\n";
    for (size_t k = 0; k < uv_.size(); ++k)
      s += "  " + Num(uv_[k].U) + ";" + Num(uv_[k].V) + ";" + (k + 1 < uv_.size() ? "," : ";") +
           "\n";
    s += " }\n\n MeshMaterialList {\n  " + std::to_string(materials_.size()) + ";\n  " +
         std::to_string(faces_.size()) + ";\n";
    for (size_t k = 0; k < faces_.size(); ++k)
      s += "  " + std::to_string(faces_[k].Material) + (k + 1 < faces_.size() ? ",\n" : ";\n");
    for (const MeshMaterial& m : materials_) {
      s += "  Material {\n   " + Num(m.R) + ";" + Num(m.G) + ";" + Num(m.B) + ";" + Num(m.A) +
           ";;\n   " + Num(m.Power) + ";\n   " + Num(m.SpecR) + ";" + Num(m.SpecG) + ";" +
           Num(m.SpecB) + ";;\n   " + Num(m.EmR) + ";" + Num(m.EmG) + ";" + Num(m.EmB) +
           ";;\n  }\n";
    }
    s += " }\n}\n";
    return s;
  }

 private:
  struct FaceRec {
    std::vector<int32_t> Index;
    int32_t Material = 0;
  };
  static std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", std::abs(v) < 5e-7 ? 0.0 : v);
    return buf;
  }
  std::string FaceList(const std::string& indent) const {
    std::string s;
    for (size_t k = 0; k < faces_.size(); ++k) {
      s += indent + std::to_string(faces_[k].Index.size()) + ";";
      for (size_t i = 0; i < faces_[k].Index.size(); ++i)
        s += (i ? "," : "") + std::to_string(faces_[k].Index[i]);
      s += k + 1 < faces_.size() ? ";,\n" : ";;\n";
    }
    return s;
  }
  std::vector<Vec3> pos_, nrm_;
  std::vector<Uv> uv_;
  std::vector<FaceRec> faces_;
  std::vector<MeshMaterial> materials_;
};

}  // namespace mkdata::art
