#pragma once
// What the handles of rm.h point at; shared by the scene, loaders and the renderer.
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rm/rm.h"

namespace rm {

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalised(Vec3 a) {
  const float l = Length(a);
  return l > 0 ? a * (1.0f / l) : Vec3{};
}

// A rigid placement: a point p of the frame is Pos + p.x X + p.y Y + p.z Z in the
// coordinates of the frame's parent.
struct Placement {
  Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1}, Pos{};

  Vec3 Point(Vec3 p) const { return Pos + X * p.x + Y * p.y + Z * p.z; }
  Vec3 Direction(Vec3 d) const { return X * d.x + Y * d.y + Z * d.z; }
  Vec3 InversePoint(Vec3 p) const { return InverseDirection(p - Pos); }
  Vec3 InverseDirection(Vec3 d) const { return {Dot(d, X), Dot(d, Y), Dot(d, Z)}; }
  // outer o this: first this placement, then outer.
  Placement Then(const Placement& outer) const {
    return {outer.Direction(X), outer.Direction(Y), outer.Direction(Z), outer.Point(Pos)};
  }
  Placement Inverse() const {
    Placement r;
    r.X = {X.x, Y.x, Z.x};
    r.Y = {X.y, Y.y, Z.y};
    r.Z = {X.z, Y.z, Z.z};
    r.Pos = r.Direction(Pos) * -1.0f;
    return r;
  }
};

// Rodrigues' turn of v by angle about the unit axis; positive angles turn x towards -z
// about +y, as the original platform's rotations do.
inline Vec3 Rotate(Vec3 v, Vec3 axis, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
}

struct TexelData {
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Texels;  // 0x00RRGGBB, rows top to bottom
};

struct TextureData {
  std::shared_ptr<const TexelData> Texels;
  bool Decal = false;
  uint32_t DecalColour = 0;  // 0x00RRGGBB
};

struct Material {
  float Red = 1, Green = 1, Blue = 1, Alpha = 1;
  float EmissiveRed = 0, EmissiveGreen = 0, EmissiveBlue = 0;
  float Power = 0;
};

struct Geometry {
  std::vector<Vec3> Positions, Normals;
  std::vector<float> U, V;
  std::vector<std::array<uint32_t, 3>> Triangles;  // clockwise seen from the front
  std::vector<uint16_t> TriangleMaterial;
  std::vector<Material> Materials;
  Vec3 Centre;
  float Radius = 0;
};

// The shape of a .x file's bytes; a damaged file throws DataError naming `name`.
std::shared_ptr<const Geometry> ReadMeshBytes(const std::vector<uint8_t>& bytes,
                                              const std::string& name);

// Parsed files and decoded textures, shared by every load of the same file.
struct FileCache {
  std::map<std::string, std::shared_ptr<const Geometry>> Meshes;
  std::map<std::string, std::shared_ptr<const TexelData>> Textures;
};

struct EngineData {
  std::shared_ptr<FileCache> Cache = std::make_shared<FileCache>();
};

struct MeshData {
  std::shared_ptr<FileCache> Cache;
  std::shared_ptr<const Geometry> Shape = std::make_shared<Geometry>();
  std::shared_ptr<TextureData> Skin;
};

struct LightData {
  LightType Type = LightType::Ambient;
  float Red = 1, Green = 1, Blue = 1;
  float Constant = 1, Linear = 0;
};

struct FogData {
  bool Enabled = false;
  uint8_t Red = 0, Green = 0, Blue = 0;
  float Start = 1, End = 100, Density = 1;
};

struct FrameData {
  std::weak_ptr<FrameData> Parent;
  std::vector<std::shared_ptr<FrameData>> Children;
  Placement Local;
  Vec3 SpinAxis;  // in the parent's coordinates
  float SpinAngle = 0;
  std::vector<std::shared_ptr<MeshData>> Visuals;
  std::vector<std::shared_ptr<LightData>> Lights;
  FogData Fog;
};

struct DeviceData {
  gfx::Surface* Target = nullptr;
  std::vector<float> Depth;  // 1 / view depth per pixel; 0 is infinitely far
};

struct ViewportData {
  std::shared_ptr<DeviceData> Device;
  std::shared_ptr<FrameData> Camera;
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  float Front = 1, Back = 100, Field = 0.5f;
};

// The handles' insides, for the implementation files.
struct Access {
  template <class H>
  static auto& Of(H& h) {
    return h.p_;
  }
  template <class H>
  static const auto& Of(const H& h) {
    return h.p_;
  }
};

// The placement of a frame in its root's coordinates.
Placement WorldPlacement(const FrameData& frame);
const FrameData& RootOf(const FrameData& frame);

// Renders the scene tree into the viewport (renderer.cpp).
void RenderScene(ViewportData& view, const std::shared_ptr<FrameData>& scene);

}  // namespace rm
