// The 3D set-up and Render3DView with its snapshot in picture slot 1.
#include "shell/view3d.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "shell/display.h"
#include "shell/drawing.h"
#include "tests/support/scene_files.h"

namespace {

// Init3D takes the back clip from FarClip, so FarClip must be set first. SkyFlag is a global and
// is reset so that a backdrop does not carry over into the next test.
class View3d : public testing::Test {
 protected:
  void SetUp() override {
    BackBuffer = gfx::Surface(640, 480);
    FarClip = 20;
    Init3D();
  }
  void TearDown() override {
    Shutdown3D();
    SkyFlag = 0;
  }
};

TEST_F(View3d, SetUpMakesTheRigAndTheBackClip) {
  EXPECT_FLOAT_EQ(Viewport.GetBack(), 20);
  EXPECT_FLOAT_EQ(Viewport.GetFront(), 1);
  EXPECT_FLOAT_EQ(Viewport.GetField(), 0.5f);
  EXPECT_TRUE(Viewport.GetCamera() == ViewFrame);
  // The eye sits 3.5 behind the camera frame, so the two positions must not be taken for the same
  // point.
  EXPECT_FLOAT_EQ(ViewFrame.GetPosition(CameraFrame).z, -3.5f);
  EXPECT_TRUE(CameraFrame.GetParent() == SceneFrame);
  SetViewportBackClip(35);
  EXPECT_FLOAT_EQ(Viewport.GetBack(), 35);
  // TearDown shuts down once more after this, so Shutdown3D has to bear a second call.
  Shutdown3D();
  EXPECT_FALSE(SceneFrame);
  Render3DView();  // nothing to render: still no crash, the screen is cleared
}

TEST_F(View3d, BackdropFirstSceneOverItAndSlot1EqualsTheLogicalScreen) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  const auto dir =
      std::filesystem::temp_directory_path() / ("tolvane_view3d_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  scene_files::WriteQuadsX(dir / "wall.x", scene_files::WallQuad(1));
  rm::Mesh wall = RMEngine.CreateMeshBuilder();
  wall.Load(dir / "wall.x");
  // The folder can go at once, since Load has already read the mesh.
  std::filesystem::remove_all(dir);
  rm::Frame f = RMEngine.CreateFrame(SceneFrame);
  f.SetPosition(SceneFrame, 0, 0, 4);
  f.AddVisual(wall);
  CreatePictureSurface(7, 320, 240);
  gfx::FillBox(PictureSlot[7], 0, 0, 320, 240, 0x8410);
  // White is neither the backdrop's colour nor the black expected without it, so pixels that the
  // render leaves untouched would show.
  gfx::FillBox(BackBuffer, 0, 0, 640, 480, 0xFFFF);
  for (int16_t sky : {int16_t(0), int16_t(-1)}) {
    SCOPED_TRACE(sky);
    SkyFlag = sky;
    Render3DView();
    // Pixel (10, 10) lies outside the wall and shows what is behind it; (160, 120) is the centre
    // of the 320 by 240 view, where the wall stands.
    EXPECT_EQ(BackBuffer.Row(10)[10], sky == -1 ? 0x8410 : 0);
    EXPECT_NE(BackBuffer.Row(120)[160], 0x8410);  // the wall is drawn over the backdrop
    EXPECT_NE(BackBuffer.Row(120)[160], 0);
    ASSERT_GE(PictureSlot[1].Width, 320);
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) ASSERT_EQ(PictureSlot[1].Row(y)[x], BackBuffer.Row(y)[x]);
    }
  }
}

// A half-grey quad 4 ahead of the camera, 7.5 from the eye and the point light on it:
// 0.5 x (0.8 ambient + about 0.39 from the light's 1 / (1 + 0.2 d)) is about 152.
TEST_F(View3d, TheSetUpLightsLightTheFirstRootAndEveryNewOne) {
  // The point light hangs on the eye's frame at distance 0, so it moves with the view.
  EXPECT_TRUE(LightFrame.GetParent() == ViewFrame);
  EXPECT_FLOAT_EQ(LightFrame.GetPosition(ViewFrame).z, 0);
  const auto dir =
      std::filesystem::temp_directory_path() / ("tolvane_view3d_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  scene_files::XMaterial grey;
  grey.Red = grey.Green = grey.Blue = 0.5f;
  scene_files::WriteQuadsX(dir / "wall.x", scene_files::WallQuad(1), &grey);
  rm::Mesh wall = RMEngine.CreateMeshBuilder();
  wall.Load(dir / "wall.x");
  std::filesystem::remove_all(dir);
  auto centreGreen = [] {
    Render3DView();
    uint8_t r, g, b;
    gfx::PixelToRgb(BackBuffer.Row(120)[160], r, g, b);
    return int(g);
  };
  auto place = [&] {
    rm::Frame f = RMEngine.CreateFrame(SceneFrame);
    f.SetPosition(SceneFrame, 0, 0, 4);
    f.AddVisual(wall);
  };
  place();
  const int first = centreGreen();
  EXPECT_NEAR(first, 152, 6);
  // A new root starts without a camera or lights until AttachViewToScene hooks them in. The wall
  // stayed under the old root, which is why it is placed again.
  SceneFrame = RMEngine.CreateFrame({});
  AttachViewToScene();
  place();
  EXPECT_EQ(centreGreen(), first);
  PointLight.SetColorRGB(0, 0, 0);
  // 0.5 x 0.8 x 255 = 102. The tolerance allows for the coarse steps of a 16-bit pixel.
  EXPECT_NEAR(centreGreen(), 102, 6);  // the ambient 0.8 alone
  AmbientLight.SetColorRGB(0, 0, 0);
  EXPECT_EQ(centreGreen(), 0);
}

TEST_F(View3d, ANewRootSeesThroughTheSameEyeAndLights) {
  rm::Frame old = SceneFrame;
  SceneFrame = RMEngine.CreateFrame({});
  AttachViewToScene();
  EXPECT_TRUE(CameraFrame.GetParent() == SceneFrame);
  CameraFrame.SetPosition(SceneFrame, 8, 0, 8);
  // The eye keeps its 3.5 behind the camera frame under the new root: 8 - 3.5 = 4.5.
  EXPECT_FLOAT_EQ(ViewFrame.GetPosition(SceneFrame).z, 4.5f);
}

}  // namespace
