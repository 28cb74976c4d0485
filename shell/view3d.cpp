// The 3D half of the display set-up and shutdown, and the rendered view with its snapshot.
#include "shell/view3d.h"

#include "common/paths.h"
#include "shell/display.h"
#include "shell/drawing.h"

// Sets up a retained-mode scene over the back buffer, renders it and lets it go again. Init3D
// builds one chain of frames, from scene to camera to eye to light, and the globals here share it
// with the map loader. After a map load replaces SceneFrame, AttachViewToScene has to run before
// the next Render3DView.
rm::Engine RMEngine;
rm::Device RMDevice;
rm::Viewport Viewport;
rm::Frame SceneFrame;
rm::Frame CameraFrame;
rm::Frame ViewFrame;
rm::Frame LightFrame;
rm::Light AmbientLight;
rm::Light PointLight;
Array2<rm::Frame, 20, 20> CellFrames;
WallFramesType WallFrames;
std::array<rm::Frame, 32> EventObjectFrames;
std::array<rm::Frame, 12> EnemyFrames;

namespace {
constexpr int32_t kViewWidth = 320;
constexpr int32_t kViewHeight = 240;
}  // namespace

// The order follows the parents: a frame is made under one that already exists, and the viewport
// needs both the device and the eye's frame.
void Init3D() {
  RMEngine = rm::CreateEngine();
  RMDevice = RMEngine.CreateDevice(&BackBuffer);
  SceneFrame = RMEngine.CreateFrame({});
  CameraFrame = RMEngine.CreateFrame(SceneFrame);
  ViewFrame = RMEngine.CreateFrame(CameraFrame);
  ViewFrame.SetPosition(CameraFrame, 0, 0, -3.5f);
  LightFrame = RMEngine.CreateFrame(ViewFrame);
  Viewport = RMEngine.CreateViewport(RMDevice, ViewFrame, 0, 0, kViewWidth, kViewHeight);
  Viewport.SetBack(FarClip);
  AmbientLight = RMEngine.CreateLightRGB(rm::LightType::Ambient, 0.8f, 0.8f, 0.8f);
  SceneFrame.AddLight(AmbientLight);
  PointLight = RMEngine.CreateLightRGB(rm::LightType::Point, 1, 1, 1);
  PointLight.SetLinearAttenuation(0.2f);
  LightFrame.AddLight(PointLight);
  LightFrame.SetPosition(ViewFrame, 0, 0, 0);
}

// Everything made from the engine is let go before the engine itself.
void Shutdown3D() {
  for (auto& f : EventObjectFrames) f = {};
  for (auto& f : EnemyFrames) f = {};
  for (auto& f : CellFrames.Items) f = {};
  for (auto& f : WallFrames.Items) f = {};
  AmbientLight = {};
  PointLight = {};
  LightFrame = {};
  ViewFrame = {};
  CameraFrame = {};
  SceneFrame = {};
  Viewport = {};
  RMDevice = {};
  RMEngine = {};
}

void SetViewportBackClip(float distance) { Viewport.SetBack(distance); }

// PointLight needs no new link, since it hangs on LightFrame, which moves along under CameraFrame.
void AttachViewToScene() {
  SceneFrame.AddChild(CameraFrame);
  SceneFrame.AddLight(AmbientLight);
}

void Render3DView() {
  ClearScreen();
  Viewport.Clear(rm::kClearTarget | rm::kClearDepth | rm::kClearDirty);
  // Drawn after the clear and before the scene, so that the models cover the sky.
  if (SkyFlag == -1) DrawPicture(7, 0, 0, 0, 0, kViewWidth, kViewHeight);
  Viewport.Render(SceneFrame);
  RMDevice.Update();
  // The snapshot that battles, messages and wipes draw over.
  if (PictureSlot[1].Width < kViewWidth || PictureSlot[1].Height < kViewHeight) {
    // A slot already large enough is kept, and only its top left 320 x 240 is overwritten.
    CreatePictureSurface(1, kViewWidth, kViewHeight);
  }
  gfx::Blit(PictureSlot[1], 0, 0, BackBuffer, {0, 0, kViewWidth, kViewHeight}, false);
}

rm::Mesh LoadModel(const std::string& mesh, const std::string& texture, bool blackClear) {
  rm::Mesh model = RMEngine.CreateMeshBuilder();
  // An empty name skips its file, so a model may come back without geometry, without a skin or
  // without both.
  if (!mesh.empty()) model.Load(GamePath("\\dat\\x\\" + mesh));
  if (!texture.empty()) {
    rm::Texture skin = RMEngine.LoadTexture(GamePath("\\dat\\x\\texture\\" + texture));
    if (blackClear) {
      skin.SetDecalTransparentColor(0, 0, 0);
      skin.SetDecalTransparency(true);
    }
    model.SetTexture(skin);
  }
  return model;
}
