#pragma once
// The game's camera rig for 3D tests: root, camera frame, eye 3.5 behind it, a light frame
// at the eye with the point light, and the ambient light on the root; meshes and textures
// are written into a fresh temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/rm/rm.h"
#include "tests/support/scene_files.h"

struct RmRig {
  std::filesystem::path Dir;
  gfx::Surface Screen{320, 240};
  rm::Engine Engine = rm::CreateEngine();
  rm::Device Device;
  rm::Frame Scene, Camera, View, LightFrame;
  rm::Light Ambient, Point;
  rm::Viewport Viewport;

  explicit RmRig(const std::string& name) {
    Dir = std::filesystem::temp_directory_path() /
          ("tolvane_rm_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    Device = Engine.CreateDevice(&Screen);
    Scene = Engine.CreateFrame({});
    Camera = Engine.CreateFrame(Scene);
    View = Engine.CreateFrame(Camera);
    View.SetPosition(Camera, 0, 0, -3.5f);
    LightFrame = Engine.CreateFrame(View);
    Ambient = Engine.CreateLightRGB(rm::LightType::Ambient, 0.8f, 0.8f, 0.8f);
    Scene.AddLight(Ambient);
    Point = Engine.CreateLightRGB(rm::LightType::Point, 1, 1, 1);
    Point.SetLinearAttenuation(0.2f);
    LightFrame.AddLight(Point);
    Viewport = Engine.CreateViewport(Device, View, 0, 0, 320, 240);
    Viewport.SetBack(35);
  }
  ~RmRig() { std::filesystem::remove_all(Dir); }

  std::filesystem::path File(const std::string& name) const { return Dir / name; }

  rm::Mesh Quads(const std::string& name, const std::vector<scene_files::XVertex>& quads,
                 const scene_files::XMaterial* material = nullptr) {
    scene_files::WriteQuadsX(File(name), quads, material);
    rm::Mesh m = Engine.CreateMeshBuilder();
    m.Load(File(name));
    return m;
  }
  rm::Texture Marked(const std::string& name, uint32_t colour) {
    scene_files::WriteMarkedBmp(File(name), colour);
    return Engine.LoadTexture(File(name));
  }
  // A frame under the scene at (x, y, z) facing (dx, 0, dz), showing mesh.
  rm::Frame Place(const rm::Mesh& mesh, float x, float y, float z, float dx = 0, float dz = 1) {
    rm::Frame f = Engine.CreateFrame(Scene);
    f.SetPosition(Scene, x, y, z);
    f.SetOrientation(Scene, dx, 0, dz, 0, 1, 0);
    f.AddVisual(mesh);
    return f;
  }
  // The camera at rest on cell (x, y) with facing 0-3 (-x, -z, +x, +z).
  void StandOn(int x, int y, int facing) {
    static const float kFacing[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    Camera.SetPosition(Scene, 4.0f * x + 0.01f, 0, 4.0f * y);
    Camera.SetOrientation(Scene, kFacing[facing][0], 0, kFacing[facing][1], 0, 1, 0);
  }
  void Render() {
    Viewport.Clear(rm::kClearTarget | rm::kClearDepth);
    Viewport.Render(Scene);
    Device.Update();
  }
  uint16_t At(int x, int y) const { return Screen.Row(y)[x]; }
};

// 8-bit components of a pixel.
struct Rgb8 {
  int R, G, B;
};
inline Rgb8 RgbAt(const RmRig& rig, int x, int y) {
  uint8_t r, g, b;
  gfx::PixelToRgb(rig.At(x, y), r, g, b);
  return {r, g, b};
}
