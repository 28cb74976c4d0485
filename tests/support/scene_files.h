#pragma once
// Tiny meshes (.x text) and textures (.bmp) written by tests and benchmarks themselves.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scene_files {

struct XVertex {
  float X, Y, Z, U, V;
};

struct XMaterial {
  float Red = 1, Green = 1, Blue = 1, Alpha = 1;
  float Power = 0;
  float EmissiveRed = 0, EmissiveGreen = 0, EmissiveBlue = 0;
};

inline std::string Num(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", double(f));
  return buf;
}

// One mesh of quads (corners clockwise seen from the front), with an optional material.
inline void WriteQuadsX(const std::filesystem::path& path, const std::vector<XVertex>& corners,
                        const XMaterial* material = nullptr) {
  std::ofstream out(path, std::ios::binary);
  out << "xof 0303txt 0032\n";
  if (material) {
    const XMaterial& m = *material;
    out << "Material Skin {\n " << Num(m.Red) << ";" << Num(m.Green) << ";" << Num(m.Blue) << ";"
        << Num(m.Alpha) << ";;\n " << Num(m.Power) << ";\n 0.000000;0.000000;0.000000;;\n "
        << Num(m.EmissiveRed) << ";" << Num(m.EmissiveGreen) << ";" << Num(m.EmissiveBlue)
        << ";;\n}\n";
  }
  const size_t n = corners.size();
  out << "Mesh shape {\n " << n << ";\n";
  for (size_t i = 0; i < n; ++i) {
    out << " " << Num(corners[i].X) << ";" << Num(corners[i].Y) << ";" << Num(corners[i].Z) << ";"
        << (i + 1 < n ? "," : ";") << "\n";
  }
  out << " " << n / 4 << ";\n";
  for (size_t q = 0; q < n / 4; ++q) {
    out << " 4;" << 4 * q << "," << 4 * q + 1 << "," << 4 * q + 2 << "," << 4 * q + 3 << ";"
        << (q + 1 < n / 4 ? "," : ";") << "\n";
  }
  if (material)
    out << " MeshMaterialList { 1; " << n / 4 << "; " << [&] {
      std::string s;
      for (size_t q = 0; q < n / 4; ++q) s += (q ? ",0" : "0");
      return s;
    }() << ";; {Skin} }\n";
  out << " MeshTextureCoords {\n  " << n << ";\n";
  for (size_t i = 0; i < n; ++i) {
    out << "  " << Num(corners[i].U) << ";" << Num(corners[i].V) << ";" << (i + 1 < n ? "," : ";")
        << "\n";
  }
  out << " }\n}\n";
}

// The standard pieces of a 4-unit cell, centred on the frame's origin: a wall in the
// x-y plane facing -z, a floor 2 below facing up, a ceiling 2 above facing down.
inline std::vector<XVertex> WallQuad(float half = 2) {
  return {{-half, half, 0, 0, 0},
          {half, half, 0, 1, 0},
          {half, -half, 0, 1, 1},
          {-half, -half, 0, 0, 1}};
}
inline std::vector<XVertex> FloorQuad(float half = 2, float y = -2) {
  return {{-half, y, half, 0, 0},
          {half, y, half, 1, 0},
          {half, y, -half, 1, 1},
          {-half, y, -half, 0, 1}};
}
inline std::vector<XVertex> CeilingQuad(float half = 2, float y = 2) {
  return {{-half, y, -half, 0, 0},
          {half, y, -half, 1, 0},
          {half, y, half, 1, 1},
          {-half, y, half, 0, 1}};
}

// A 24-bit bottom-up .bmp of width x height; texel(x, y) gives 0x00RRGGBB, y from the top.
template <class F>
void WriteBmp(const std::filesystem::path& path, int width, int height, F texel) {
  const int rowBytes = (width * 3 + 3) & ~3;
  const uint32_t dataSize = uint32_t(rowBytes * height);
  std::vector<uint8_t> b(54 + dataSize, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(width));
  put32(22, uint32_t(height));
  b[26] = 1;
  b[28] = 24;
  put32(34, dataSize);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = b.data() + 54 + size_t(height - 1 - y) * size_t(rowBytes);
    for (int x = 0; x < width; ++x) {
      const uint32_t c = texel(x, y);
      row[x * 3] = uint8_t(c);
      row[x * 3 + 1] = uint8_t(c >> 8);
      row[x * 3 + 2] = uint8_t(c >> 16);
    }
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// A solid texture with a white 2 x 2 mark in its top-left corner, to see orientation.
inline void WriteMarkedBmp(const std::filesystem::path& path, uint32_t colour, int size = 8) {
  WriteBmp(path, size, size,
           [&](int x, int y) { return (x < size / 4 && y < size / 4) ? 0xFFFFFFu : colour; });
}

inline void WriteCheckerBmp(const std::filesystem::path& path, uint32_t a, uint32_t b,
                            int size = 8) {
  WriteBmp(path, size, size, [&](int x, int y) { return ((x / 2 + y / 2) & 1) ? a : b; });
}

}  // namespace scene_files
