// Small scenes rendered headless and compared with golden pictures, each with a check of
// the property it is about.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rm/rm.h"
#include "tests/platform/rm_rig.h"
#include "tests/support/golden_png.h"

using scene_files::XMaterial;

namespace {

// Which of the four wall colours (red, green, blue, yellow for sides 0-3) a pixel shows.
int SideOf(Rgb8 c) {
  const bool r = c.R > 100, g = c.G > 100, b = c.B > 100;
  if (r && g && !b) return 3;
  if (r && !g && !b) return 0;
  if (!r && g && !b) return 1;
  if (!r && !g && b) return 2;
  return -1;
}

// Cell (1, 1) with a floor, a ceiling and four walls of distinct colours; the cells
// around it are empty.
struct Corridor : RmRig {
  Corridor() : RmRig("corridor") {
    static const uint32_t kColours[4] = {0xE00000, 0x00E000, 0x0000E0, 0xE0E000};
    static const float kWall[4][4] = {{-2, 0, -1, 0}, {0, -2, 0, -1}, {2, 0, 1, 0}, {0, 2, 0, 1}};
    for (int side = 0; side < 4; ++side) {
      rm::Mesh wall = Quads("wall.x", scene_files::WallQuad());
      wall.SetTexture(Marked("wall" + std::to_string(side) + ".bmp", kColours[side]));
      Walls[side] =
          Place(wall, 4 + kWall[side][0], 0, 4 + kWall[side][1], kWall[side][2], kWall[side][3]);
    }
    rm::Mesh floor = Quads("floor.x", scene_files::FloorQuad());
    scene_files::WriteCheckerBmp(File("floor.bmp"), 0x808080, 0x404040);
    floor.SetTexture(Engine.LoadTexture(File("floor.bmp")));
    Place(floor, 4, 0, 4);
    rm::Mesh ceiling = Quads("ceiling.x", scene_files::CeilingQuad());
    scene_files::WriteCheckerBmp(File("ceiling.bmp"), 0x206060, 0x103030);
    ceiling.SetTexture(Engine.LoadTexture(File("ceiling.bmp")));
    Place(ceiling, 4, 0, 4);
  }
  rm::Frame Walls[4];
};

TEST(RmRender, CorridorFromEachFacingAndATurnToTheLeftShowsWhatLayOnTheLeft) {
  Corridor c;
  int front[4], left[4], right[4];
  for (int facing = 0; facing < 4; ++facing) {
    c.StandOn(1, 1, facing);
    c.Render();
    golden::ExpectMatchesGolden(c.Screen, "rm/corridor_facing" + std::to_string(facing) + ".png");
    front[facing] = SideOf(RgbAt(c, 160, 120));
    left[facing] = SideOf(RgbAt(c, 8, 120));
    right[facing] = SideOf(RgbAt(c, 311, 120));
  }
  for (int facing = 0; facing < 4; ++facing) {
    SCOPED_TRACE(facing);
    EXPECT_EQ(front[facing], facing);
    EXPECT_EQ(left[facing], (facing + 1) % 4);
    EXPECT_EQ(right[facing], (facing + 3) % 4);
    EXPECT_EQ(front[(facing + 1) % 4], left[facing]);  // facing + 1 is a quarter turn left
  }
}

TEST(RmRender, TextureKeepsTheFilesOrientationOnScreen) {
  // The white mark of texel (0, 0) must be at the top left of a wall seen from the front.
  RmRig rig("orientation");
  rm::Mesh wall = rig.Quads("wall.x", scene_files::WallQuad());
  wall.SetTexture(rig.Marked("mark.bmp", 0x0000C0));
  rig.Place(wall, 0, 0, 2);  // 5.5 in front of the eye
  rig.Render();
  // The wall spans x 160 +- 116 and y 120 +- 116; the mark is its top-left quarter square.
  EXPECT_GT(RgbAt(rig, 60, 20).G, 200);
  EXPECT_LT(RgbAt(rig, 260, 20).G, 50);
  EXPECT_LT(RgbAt(rig, 60, 220).G, 50);
}

TEST(RmRender, FloorCrossingTheFrontPlane) {
  RmRig rig("nearfloor");
  rm::Mesh floor = rig.Quads("long.x", scene_files::FloorQuad(12, -2));
  scene_files::WriteCheckerBmp(rig.File("floor.bmp"), 0xC0C0C0, 0x606060);
  floor.SetTexture(rig.Engine.LoadTexture(rig.File("floor.bmp")));
  rig.Place(floor, 0, 0, 6);  // from 2.5 behind the eye to 21.5 in front
  rig.Render();
  golden::ExpectMatchesGolden(rig.Screen, "rm/floor_near_plane.png");
  // The floor fills the bottom rows wall to wall; the upper half (above the horizon) is empty.
  for (int x = 0; x < 320; x += 7) EXPECT_NE(rig.At(x, 239), 0) << x;
  for (int y = 0; y < 120; y += 5) EXPECT_EQ(rig.At(160, y), 0) << y;
}

TEST(RmRender, DecalTransparentTexelsShowWhatLiesBehind) {
  RmRig rig("decal");
  // A green ring on black over a grey backdrop already on the surface.
  scene_files::WriteBmp(rig.File("ring.bmp"), 16, 16, [](int x, int y) {
    const int dx = x - 8, dy = y - 8, d = dx * dx + dy * dy;
    return (d >= 16 && d <= 40) ? 0x00FF00u : 0u;
  });
  rm::Texture ring = rig.Engine.LoadTexture(rig.File("ring.bmp"));
  ring.SetDecalTransparentColor(0, 0, 0);
  ring.SetDecalTransparency(true);
  rm::Mesh wall = rig.Quads("wall.x", scene_files::WallQuad());
  wall.SetTexture(ring);
  rig.Place(wall, 0, 0, 2);
  rig.Viewport.Clear(rm::kClearDepth);
  gfx::FillBox(rig.Screen, 0, 0, 320, 240, 0x8410);
  rig.Viewport.Render(rig.Scene);
  golden::ExpectMatchesGolden(rig.Screen, "rm/decal.png");
  EXPECT_EQ(rig.At(160, 120), 0x8410);  // the ring's black centre
  EXPECT_EQ(rig.At(10, 10), 0x8410);    // outside the wall
  EXPECT_GT(RgbAt(rig, 160 + 87, 120).G, 150);
  // Without decal transparency the black texels are drawn.
  ring.SetDecalTransparency(false);
  rig.Render();
  EXPECT_EQ(rig.At(160, 120), 0);
}

TEST(RmRender, FogHalfWayBetweenStartAndEnd) {
  RmRig rig("fog");
  rig.Scene.SetSceneFog(true);
  rig.Scene.SetSceneFogColor(255, 255, 255);
  rig.Scene.SetSceneFogParams(1, 8, 0.9f);
  rig.LightFrame.DeleteLight(rig.Point);
  rig.Ambient.SetColorRGB(1, 1, 1);
  XMaterial red{1, 0, 0, 1};
  rm::Mesh wall = rig.Quads("wall.x", scene_files::WallQuad(8), &red);
  rm::Frame shown = rig.Place(wall, 0, 0, 1);  // 4.5 from the eye
  rig.Render();
  golden::ExpectMatchesGolden(rig.Screen, "rm/fog_half.png");
  const Rgb8 c = RgbAt(rig, 160, 120);
  EXPECT_GE(c.R, 247);
  EXPECT_NEAR(c.G, 128, 6);
  EXPECT_NEAR(c.B, 128, 6);
  // The cleared background is not fogged.
  shown.DeleteVisual(wall);
  rig.Render();
  EXPECT_EQ(rig.At(160, 120), 0);
}

TEST(RmRender, BackClipCutsAFarWall) {
  RmRig rig("backclip");
  XMaterial white;
  rm::Mesh far = rig.Quads("far.x", scene_files::WallQuad(), &white);
  rig.Place(far, 0, 0, 25);  // 28.5 from the eye
  // A long wall on the left running from near to far.
  rm::Mesh side = rig.Quads("side.x", scene_files::WallQuad(20), &white);
  rig.Place(side, -2, 0, 18, -1, 0);
  rig.Viewport.SetBack(20);
  rig.Render();
  golden::ExpectMatchesGolden(rig.Screen, "rm/back_clip.png");
  EXPECT_EQ(rig.At(160, 120), 0);  // the far wall lies behind the back clip
  // The side wall ends at the back clip: its edge is at 160 - 320 * 2 / 20 = 128.
  EXPECT_NE(rig.At(124, 120), 0);
  EXPECT_EQ(rig.At(132, 120), 0);
  rig.Viewport.SetBack(35);
  rig.Render();
  EXPECT_NE(rig.At(160, 120), 0);
}

TEST(RmRender, PointLightAttenuation) {
  struct Case {
    float Distance, Linear;
  };
  for (const Case& c :
       {Case{2.5f, 0.2f}, Case{5, 0.2f}, Case{10, 0.2f}, Case{5, 0}, Case{5, 0.05f}}) {
    SCOPED_TRACE(testing::Message() << c.Distance << " " << c.Linear);
    RmRig rig("light");
    rig.Scene.DeleteLight(rig.Ambient);
    rig.Point.SetLinearAttenuation(c.Linear);
    XMaterial white;
    rm::Mesh wall = rig.Quads("wall.x", scene_files::WallQuad(), &white);
    rig.Place(wall, 0, 0, c.Distance - 3.5f);
    rig.Render();
    // Lit at the corners and shaded between them: the corners are sqrt(d^2 + 8) away.
    const float corner = std::sqrt(c.Distance * c.Distance + 8);
    const float expected = std::min(1.0f, c.Distance / corner / (1 + c.Linear * corner)) * 255;
    EXPECT_NEAR(RgbAt(rig, 160, 120).R, expected, 8);
  }
  // A floor of tiles under the light grows darker with distance.
  RmRig rig("lightfloor");
  rig.Scene.DeleteLight(rig.Ambient);
  rig.Point.SetLinearAttenuation(0.05f);
  XMaterial white;
  std::vector<scene_files::XVertex> tiles;
  for (int row = 0; row < 12; ++row) {
    for (int col = -3; col < 3; ++col) {
      for (auto v : scene_files::FloorQuad(1, -2)) {
        tiles.push_back({v.X + 2.0f * col + 1, v.Y, v.Z + 2.0f * row, v.U, v.V});
      }
    }
  }
  rm::Mesh floor = rig.Quads("floor.x", tiles, &white);
  rig.Place(floor, 0, 0, -2);
  rig.Render();
  golden::ExpectMatchesGolden(rig.Screen, "rm/point_light.png");
  EXPECT_GT(RgbAt(rig, 160, 239).R, RgbAt(rig, 160, 150).R);
}

TEST(RmRender, RearWallIsCulledFromBehind) {
  // The eye stands 3.5 behind the camera, outside the cell: the cell's rear wall turns its
  // back to it and must not hide the view.
  Corridor c;
  c.StandOn(1, 1, 3);
  c.Render();
  const std::vector<uint16_t> withRear = c.Screen.Pixels;
  EXPECT_EQ(SideOf(RgbAt(c, 160, 120)), 3);
  c.Walls[1].SetPosition(c.Scene, 0, -500, 0);
  c.Render();
  EXPECT_TRUE(withRear == c.Screen.Pixels);
  // A wall seen only from behind draws nothing at all.
  RmRig rig("culled");
  XMaterial white;
  rm::Mesh wall = rig.Quads("wall.x", scene_files::WallQuad(), &white);
  rig.Place(wall, 0, 0, 2, 0, -1);
  rig.Render();
  golden::ExpectMatchesGolden(rig.Screen, "rm/rear_wall_culled.png");
  for (uint16_t p : rig.Screen.Pixels) ASSERT_EQ(p, 0);
}

TEST(RmRender, SpinningObjectAfterMoves) {
  RmRig rig("spin");
  rm::Mesh wall = rig.Quads("wall.x", scene_files::WallQuad(1.5f));
  wall.SetTexture(rig.Marked("mark.bmp", 0xC06000));
  rm::Frame spinner = rig.Place(wall, 0, 0, 3);
  spinner.SetRotation(rig.Scene, 0, 1, 0, 3.14159265f / 8);
  for (int i = 0; i < 2; ++i) rig.Scene.Move(1.0f);
  rig.Render();
  golden::ExpectMatchesGolden(rig.Screen, "rm/spin_2_moves.png");
  const std::vector<uint16_t> spun = rig.Screen.Pixels;
  // The same object turned an eighth of a turn at once looks the same, up to rounding.
  spinner.SetRotation(rig.Scene, 0, 0, 0, 0);
  spinner.SetOrientation(rig.Scene, std::sin(3.14159265f / 4), 0, std::cos(3.14159265f / 4), 0, 1,
                         0);
  rig.Render();
  int differing = 0, drawn = 0;
  for (size_t i = 0; i < spun.size(); ++i) {
    differing += spun[i] != rig.Screen.Pixels[i];
    drawn += spun[i] != 0;
  }
  EXPECT_GT(drawn, 5000);
  EXPECT_LT(differing, 200);
  // Positive angles about +y turn +z towards +x, so the quad's right edge comes nearer and
  // looks taller than its left one.
  int leftHeight = 0, rightHeight = 0;
  for (int y = 0; y < 240; ++y) {
    leftHeight += spun[size_t(y) * 320 + 125] != 0;
    rightHeight += spun[size_t(y) * 320 + 210] != 0;
  }
  EXPECT_GT(rightHeight, leftHeight + 20);
}

TEST(RmRender, BlendedFacesAreDrawnAfterOpaqueOnesWithoutDepthWrites) {
  RmRig rig("blend");
  rig.LightFrame.DeleteLight(rig.Point);
  rig.Ambient.SetColorRGB(1, 1, 1);
  XMaterial glass{0, 0, 1, 0.5f};
  XMaterial red{1, 0, 0, 1};
  // The glass is added first and stands in front of the red wall.
  rm::Mesh pane = rig.Quads("pane.x", scene_files::WallQuad(1), &glass);
  rig.Place(pane, 0, 0, 0);
  rm::Mesh wall = rig.Quads("wall.x", scene_files::WallQuad(4), &red);
  rig.Place(wall, 0, 0, 4);
  rig.Render();
  golden::ExpectMatchesGolden(rig.Screen, "rm/blended.png");
  const Rgb8 mixed = RgbAt(rig, 160, 120);
  EXPECT_NEAR(mixed.R, 128, 8);
  EXPECT_NEAR(mixed.B, 128, 8);
  EXPECT_GT(RgbAt(rig, 20, 120).R, 240);  // beside the pane
}

}  // namespace
