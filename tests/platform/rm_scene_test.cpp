// The frame tree, loads and handles of the 3D scene.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "common/data_error.h"
#include "platform/rm/rm.h"
#include "tests/platform/rm_rig.h"

namespace {

// The tolerance absorbs float rounding from chained rotations and offsets.
void ExpectNear(rm::Vec3 v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

// Default-constructed handles are null. Setters must return quietly, getters must give zero
// values, and creating from a null engine must give another null handle.
TEST(RmScene, NullHandlesMakeEveryCallANoOp) {
  rm::Frame none;
  rm::Mesh noMesh;
  rm::Texture noTexture;
  rm::Light noLight;
  rm::Viewport noView;
  none.SetPosition({}, 1, 2, 3);
  none.SetOrientation({}, 1, 0, 0, 0, 1, 0);
  none.SetRotation({}, 0, 1, 0, 1);
  none.Move(1);
  none.AddVisual(noMesh);
  none.DeleteVisual(noMesh);
  none.AddLight(noLight);
  none.SetSceneFog(true);
  ExpectNear(none.GetPosition({}), 0, 0, 0);
  EXPECT_EQ(none.VisualCount(), 0);
  // The path does not exist, so a null mesh must return before it touches the file; a real mesh
  // would throw DataError here.
  noMesh.Load("/nonexistent/none.x");
  noMesh.SetTexture(noTexture);
  noTexture.SetDecalTransparency(true);
  noLight.SetColorRGB(1, 1, 1);
  noView.Clear(rm::kClearTarget | rm::kClearDepth);
  noView.Render(none);
  rm::Engine noEngine;
  EXPECT_FALSE(noEngine.CreateFrame({}));
  EXPECT_FALSE(noEngine.CreateMeshBuilder());
  // A real frame used as a reference, or given a null visual, is unaffected too.
  RmRig rig("null");
  // The reverse case: a live viewport is given a null scene.
  rig.Viewport.Render(none);
  rig.Scene.AddVisual(noMesh);
  EXPECT_EQ(rig.Scene.VisualCount(), 0);
}

// A position is given and read in the space of whichever frame is passed as reference, not
// necessarily the parent. A null reference means world space.
TEST(RmScene, PositionsAreRelativeToTheReferenceFrame) {
  RmRig rig("positions");
  rm::Frame parent = rig.Engine.CreateFrame(rig.Scene);
  parent.SetPosition(rig.Scene, 10, 0, 0);
  parent.SetOrientation(rig.Scene, -1, 0, 0, 0, 1, 0);  // facing -x
  rm::Frame child = rig.Engine.CreateFrame(parent);
  child.SetPosition(rig.Scene, 1, 2, 3);
  // The parent is moved and turned, yet the child lands at the scene position asked for, so the
  // setter must convert it into the parent's space.
  ExpectNear(child.GetPosition(rig.Scene), 1, 2, 3);
  ExpectNear(child.GetPosition({}), 1, 2, 3);
  // Facing -x with up +y, the parent's right (+x) is world +z.
  ExpectNear(child.GetPosition(parent), 3, 2, 9);
  child.SetPosition(parent, 0, 0, 2);  // two ahead of the parent
  // The parent stands at x = 10 and faces -x, so two ahead is 10 - 2 = 8.
  ExpectNear(child.GetPosition(rig.Scene), 8, 0, 0);
  // Moving the parent carries the child along.
  parent.SetPosition(rig.Scene, 20, 0, 0);
  ExpectNear(child.GetPosition(rig.Scene), 18, 0, 0);
}

// The view frame hangs 3.5 behind the camera, so turning the camera swings the eye round to the
// opposite side: facing 0 looks along -x and puts the eye at x = +3.5.
TEST(RmScene, TheEyeSitsBehindTheCameraAlongItsFacing) {
  struct Case {
    int Facing;
    float X, Z;
  };
  for (const Case& c : {Case{0, 3.5f, 0}, Case{1, 0, 3.5f}, Case{2, -3.5f, 0}, Case{3, 0, -3.5f}}) {
    SCOPED_TRACE(c.Facing);
    RmRig rig("eye");
    rig.StandOn(0, 0, c.Facing);
    // StandOn shifts the camera by 0.01 in x, whatever the facing.
    ExpectNear(rig.View.GetPosition(rig.Scene), 0.01f + c.X, 0, c.Z);
  }
}

// The frame called ahead sits one unit in front of f, so its scene position reads out the
// direction f faces. A rejected orientation must leave the former one in place.
TEST(RmScene, OrientationIgnoresZeroLengthAndAcceptsAnyLengthAndTilt) {
  RmRig rig("orient");
  rm::Frame f = rig.Engine.CreateFrame(rig.Scene);
  rm::Frame ahead = rig.Engine.CreateFrame(f);
  ahead.SetPosition(f, 0, 0, 1);
  // The direction has length 10, but the tip still ends up one unit away: the vector is normalised
  // and does not scale the frame.
  f.SetOrientation(rig.Scene, 0, 0, -10, 0, 1, 0);
  ExpectNear(ahead.GetPosition(rig.Scene), 0, 0, -1);
  f.SetOrientation(rig.Scene, 0, 0, 0, 0, 1, 0);  // ignored
  ExpectNear(ahead.GetPosition(rig.Scene), 0, 0, -1);
  f.SetOrientation(rig.Scene, 0, 1, 0, 0, 1, 0);  // along up: ignored
  ExpectNear(ahead.GetPosition(rig.Scene), 0, 0, -1);
  // Looking down half way, as the story's dive does.
  f.SetOrientation(rig.Scene, 1, -1, 0, 0, 1, 0);
  // The direction (1, -1, 0) is not at right angles to the up vector. It is kept and only
  // normalised, to 1 / sqrt(2) on each axis, so up serves as a hint.
  ExpectNear(ahead.GetPosition(rig.Scene), std::sqrt(0.5f), -std::sqrt(0.5f), 0);
}

// SetRotation only stores a spin; Move applies it, to the frame it is called on and to those
// below. A frame's own position does not show its spin, so a tip one unit ahead of each is
// watched.
TEST(RmScene, MoveAdvancesTheRotationsOfASubtreeOnly) {
  RmRig rig("move");
  rm::Frame a = rig.Engine.CreateFrame(rig.Scene);
  rm::Frame b = rig.Engine.CreateFrame(rig.Scene);
  rm::Frame aTip = rig.Engine.CreateFrame(a);
  rm::Frame bTip = rig.Engine.CreateFrame(b);
  a.SetPosition(rig.Scene, 5, 0, 0);
  aTip.SetPosition(a, 0, 0, 1);
  bTip.SetPosition(b, 0, 0, 1);
  a.SetRotation(rig.Scene, 0, 2, 0, 3.14159265f / 4);  // the axis need not be unit length
  b.SetRotation(rig.Scene, 0, 1, 0, 3.14159265f / 4);
  // Two steps of an eighth of a turn make the quarter turn checked below, while b, a sibling, must
  // stay still.
  a.Move(1);
  a.Move(1);
  // A quarter turn about +y takes +z to +x; the frame stays where it was.
  ExpectNear(aTip.GetPosition(rig.Scene), 6, 0, 0);
  ExpectNear(a.GetPosition(rig.Scene), 5, 0, 0);
  ExpectNear(bTip.GetPosition(rig.Scene), 0, 0, 1);
  // Moving the root reaches b too, which now makes its first eighth of a turn.
  rig.Scene.Move(1);
  ExpectNear(bTip.GetPosition(rig.Scene), std::sqrt(0.5f), 0, std::sqrt(0.5f));
  // A zero axis stops the spin.
  b.SetRotation(rig.Scene, 0, 0, 0, 1);
  // The angle passed was 1, so only the zero axis can stop the spin. The orientation reached so
  // far is kept.
  rig.Scene.Move(1);
  ExpectNear(bTip.GetPosition(rig.Scene), std::sqrt(0.5f), 0, std::sqrt(0.5f));
}

// A frame holds a mesh at most once, while several frames may show the same mesh. Deleting it from
// one leaves the others alone.
TEST(RmScene, VisualsAreSharedAddedOnceAndDeletingAnAbsentOneIsHarmless) {
  RmRig rig("visuals");
  rm::Mesh m = rig.Quads("wall.x", scene_files::WallQuad());
  rm::Mesh other = rig.Engine.CreateMeshBuilder();
  rm::Frame f = rig.Engine.CreateFrame(rig.Scene);
  rm::Frame g = rig.Engine.CreateFrame(rig.Scene);
  f.AddVisual(m);
  f.AddVisual(m);
  g.AddVisual(m);
  EXPECT_EQ(f.VisualCount(), 1);
  f.DeleteVisual(other);
  EXPECT_TRUE(f.ShowsVisual(m));
  f.DeleteVisual(m);
  EXPECT_FALSE(f.ShowsVisual(m));
  EXPECT_TRUE(g.ShowsVisual(m));
  // One quad is loaded as two triangles.
  EXPECT_EQ(m.FaceCount(), 2);
  EXPECT_EQ(other.FaceCount(), 0);
}

// Handles compare by the object they refer to. Two loads of one file must give separate objects,
// or a texture or decal setting made on one would show on the other.
TEST(RmScene, EveryLoadGivesItsOwnObject) {
  RmRig rig("loads");
  scene_files::WriteMarkedBmp(rig.File("t.bmp"), 0x123456);
  rm::Texture t1 = rig.Engine.LoadTexture(rig.File("t.bmp"));
  rm::Texture t2 = rig.Engine.LoadTexture(rig.File("t.bmp"));
  EXPECT_FALSE(t1 == t2);
  rm::Mesh m1 = rig.Quads("wall.x", scene_files::WallQuad());
  rm::Mesh m2 = rig.Engine.CreateMeshBuilder();
  m2.Load(rig.File("wall.x"));
  m1.SetTexture(t1);
  EXPECT_TRUE(m1.GetTexture() == t1);
  EXPECT_FALSE(m2.GetTexture());
  // Decal transparency on one texture leaves the other drawing its black texels.
  scene_files::WriteBmp(rig.File("black.bmp"), 4, 4, [](int, int) { return 0u; });
  rm::Texture clear = rig.Engine.LoadTexture(rig.File("black.bmp"));
  rm::Texture solid = rig.Engine.LoadTexture(rig.File("black.bmp"));
  clear.SetDecalTransparentColor(0, 0, 0);
  clear.SetDecalTransparency(true);
  m1.SetTexture(clear);
  m2.SetTexture(solid);
  // The walls are 23.5 from the eye (20 + 3.5), so x = 3 projects to 320 * 3 / 23.5, about 41
  // pixels either side of the centre.
  rig.Place(m1, -3, 0, 20);
  rig.Place(m2, 3, 0, 20);
  // Render() of the rig would clear the picture to black, where a transparent texel and a drawn
  // black one look alike. The white backdrop tells them apart.
  rig.Viewport.Clear(rm::kClearDepth);
  gfx::FillBox(rig.Screen, 0, 0, 320, 240, 0xFFFF);
  rig.Viewport.Render(rig.Scene);
  EXPECT_EQ(rig.At(160 - 41, 120), 0xFFFF);  // the decal wall lets the white through
  EXPECT_EQ(rig.At(160 + 41, 120), 0);
}

// A cache keyed on the path alone would still report width 8 after the rewrite.
TEST(RmScene, ARewrittenFileIsReadAgain) {
  RmRig rig("rewrite");
  scene_files::WriteMarkedBmp(rig.File("t.bmp"), 0x123456, 8);
  EXPECT_EQ(rig.Engine.LoadTexture(rig.File("t.bmp")).Width(), 8);
  scene_files::WriteMarkedBmp(rig.File("t.bmp"), 0x123456, 16);
  EXPECT_EQ(rig.Engine.LoadTexture(rig.File("t.bmp")).Width(), 16);
}

TEST(RmScene, MissingOrBrokenFilesNameTheFile) {
  RmRig rig("missing");
  struct Case {
    std::string Name, Contents;
    bool Mesh;
  };
  for (const Case& c : {Case{"gone.x", "", true}, Case{"broken.x", "not a mesh at all", true},
                        Case{"gone.bmp", "", false}, Case{"broken.bmp", "BM nonsense", false}}) {
    SCOPED_TRACE(c.Name);
    const auto path = rig.File(c.Name);
    // Empty contents stand for a file that is never written.
    if (!c.Contents.empty()) std::ofstream(path) << c.Contents;
    try {
      if (c.Mesh) {
        rig.Engine.CreateMeshBuilder().Load(path);
      } else {
        rig.Engine.LoadTexture(path);
      }
      // Reached only when the load returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
}

// Checks the shading sum of a loaded material, then that the quad shows from its front only.
TEST(RmScene, MeshFilesKeepTheirOwnCoordinatesWindingAndMaterials) {
  RmRig rig("xfile");
  // The quad of the file, facing -z, in front of the eye: visible. Turned round: culled.
  scene_files::XMaterial m{0.25f, 0.5f, 1.0f, 1.0f, 5.0f, 0.5f, 0.0f, 0.0f};
  rm::Mesh quad = rig.Quads("q.x", scene_files::WallQuad(), &m);
  // With the point light gone, the colour depends only on the material and the ambient light, not
  // on distance or angle.
  rig.LightFrame.DeleteLight(rig.Point);
  rig.Ambient.SetColorRGB(0.5f, 0.5f, 0.5f);
  rm::Frame f = rig.Place(quad, 0, 0, 2);
  rig.Render();
  const Rgb8 c = RgbAt(rig, 160, 120);
  // emissive + diffuse * ambient
  EXPECT_NEAR(c.R, (0.5f + 0.125f) * 255, 8);
  // Green is 0.5 diffuse * 0.5 ambient = 0.25 with nothing emissive. The tolerance of 8 allows for
  // the coarse steps of a 16-bit pixel.
  EXPECT_NEAR(c.G, 0.25f * 255, 8);
  EXPECT_NEAR(c.B, 0.5f * 255, 8);
  // Only the direction changes, so a black centre means the back face was culled.
  f.SetOrientation(rig.Scene, 0, 0, -1, 0, 1, 0);
  rig.Render();
  EXPECT_EQ(rig.At(160, 120), 0);
}

}  // namespace
