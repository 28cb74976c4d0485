#pragma once
// The retained-mode 3D scene the game draws its dungeon with: a tree of frames carrying
// mesh builders and lights, textures with decal transparency, and viewports that render a
// frame's subtree into a 16-bit surface with the software rasteriser.
//
// Conventions: a left-handed world (x right, y up, z forward); a frame's orientation is
// its forward (+z) and up (+y) directions; faces are front faces when their corners run
// clockwise on screen. Every object is a handle: a default-constructed (null) handle is
// allowed everywhere, and every call on a null handle does nothing (maps leave frame
// slots empty and later code addresses them). Copies of a handle are the same object.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/gfx/surface.h"

namespace rm {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct EngineData;
struct FrameData;
struct MeshData;
struct TextureData;
struct LightData;
struct DeviceData;
struct ViewportData;

class Texture {
 public:
  Texture() = default;
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const Texture&) const = default;
  // Texels of this colour are not drawn once decal transparency is on.
  void SetDecalTransparentColor(uint8_t r, uint8_t g, uint8_t b);
  void SetDecalTransparency(bool on);
  bool GetDecalTransparency() const;
  int32_t Width() const;
  int32_t Height() const;

 private:
  friend struct Access;
  std::shared_ptr<TextureData> p_;
};

class Mesh {
 public:
  Mesh() = default;
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const Mesh&) const = default;
  // Replaces the mesh by the contents of a .x file (its own coordinates, winding, texture
  // coordinates and materials). Throws DataError naming the file when it is missing or
  // cannot be read.
  void Load(const std::filesystem::path& path);
  // One texture on every face of the mesh; a null texture removes it.
  void SetTexture(const Texture& texture);
  Texture GetTexture() const;
  int32_t FaceCount() const;

 private:
  friend struct Access;
  std::shared_ptr<MeshData> p_;
};

enum class LightType { Ambient = 0, Point = 1 };

class Light {
 public:
  Light() = default;
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const Light&) const = default;
  void SetColorRGB(float r, float g, float b);
  // Attenuation of a point light at distance d is 1 / (constant + linear d).
  void SetConstantAttenuation(float a);
  void SetLinearAttenuation(float a);

 private:
  friend struct Access;
  std::shared_ptr<LightData> p_;
};

class Frame {
 public:
  Frame() = default;
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const Frame&) const = default;

  // Positions, orientations and rotation axes are given in the coordinates of the
  // reference frame; a null reference means the coordinates of this frame's root.
  void SetPosition(const Frame& reference, float x, float y, float z);
  Vec3 GetPosition(const Frame& reference) const;
  // Forward direction (any length, may have a y part) and up vector; a zero-length
  // direction, or one parallel to up, leaves the orientation unchanged.
  void SetOrientation(const Frame& reference, float dx, float dy, float dz, float ux, float uy,
                      float uz);
  // The turn about axis (through the frame's own origin) that every Move(1) adds; a zero
  // axis or angle stops it.
  void SetRotation(const Frame& reference, float ax, float ay, float az, float angle);
  // Advances the rotations of this frame and every frame under it by time t.
  void Move(float t);

  // Re-parents child under this frame, keeping its placement relative to its parent.
  // Making a frame its own ancestor is refused.
  void AddChild(const Frame& child);
  Frame GetParent() const;

  // A mesh builder may be shown by many frames; adding one twice shows it once. Deleting
  // a visual the frame does not show does nothing.
  void AddVisual(const Mesh& mesh);
  void DeleteVisual(const Mesh& mesh);
  bool ShowsVisual(const Mesh& mesh) const;
  int32_t VisualCount() const;

  void AddLight(const Light& light);
  void DeleteLight(const Light& light);

  // Scene fog, read from the root of the rendered tree: linear from start to end over
  // view-space depth, towards the colour. Density is kept for the exponential modes,
  // which the game does not use.
  void SetSceneFog(bool enabled);
  void SetSceneFogColor(uint8_t r, uint8_t g, uint8_t b);
  void SetSceneFogParams(float start, float end, float density);

 private:
  friend struct Access;
  std::shared_ptr<FrameData> p_;
};

// The surface a viewport draws into, with its depth buffer.
class Device {
 public:
  Device() = default;
  explicit operator bool() const { return p_ != nullptr; }
  // Rendering writes straight into the surface; this is where a frame is finished.
  void Update();

 private:
  friend struct Access;
  std::shared_ptr<DeviceData> p_;
};

inline constexpr uint32_t kClearTarget = 1;
inline constexpr uint32_t kClearDepth = 2;
inline constexpr uint32_t kClearDirty = 4;

class Viewport {
 public:
  Viewport() = default;
  explicit operator bool() const { return p_ != nullptr; }
  // kClearTarget fills the viewport's rectangle black, kClearDepth resets its depth.
  void Clear(uint32_t flags);
  // Draws every visual of the frame's subtree as seen from the camera frame, over what the
  // surface holds. Lights anywhere in the scene's tree, or in the camera's tree, take part.
  void Render(const Frame& scene);
  void SetBack(float distance);
  void SetFront(float distance);
  // Half the width of the view at distance 1.
  void SetField(float field);
  float GetBack() const;
  float GetFront() const;
  float GetField() const;
  Frame GetCamera() const;

 private:
  friend struct Access;
  std::shared_ptr<ViewportData> p_;
};

class Engine {
 public:
  Engine() = default;
  explicit operator bool() const { return p_ != nullptr; }

  // A frame under parent, or a new root when parent is null.
  Frame CreateFrame(const Frame& parent) const;
  Mesh CreateMeshBuilder() const;
  // A .bmp texture; throws DataError naming the file when it is missing or unreadable.
  Texture LoadTexture(const std::filesystem::path& path) const;
  Light CreateLightRGB(LightType type, float r, float g, float b) const;
  // The surface must outlive the device.
  Device CreateDevice(gfx::Surface* target) const;
  // Front clip 1, field 0.5 and back clip 100 until set.
  Viewport CreateViewport(const Device& device, const Frame& camera, int32_t x, int32_t y,
                          int32_t width, int32_t height) const;

 private:
  friend struct Access;
  std::shared_ptr<EngineData> p_;
};

Engine CreateEngine();

}  // namespace rm
