// The 36 object models and SetObjectModel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/data_error.h"
#include "common/paths.h"
#include "shell/object_models.h"
#include "shell/view3d.h"
#include "tests/support/scene_files.h"
#include "world/map_files.h"

namespace fs = std::filesystem;

namespace {

// An installation holding a small quad for every object mesh and a texture for every
// object texture.
class ObjectModels : public testing::Test {
 protected:
  // The process id keeps test programs running side by side out of each other's folders. Deleting
  // the folder first makes SetUp repeatable, which the missing-file test uses to restore what it
  // removed.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tolvane_models_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "dat/x/texture");
    for (const ObjectModelNames& n : kObjectModels) {
      // Some kinds have an empty mesh or texture name and get no file. Kinds that share a name
      // just write the same file again.
      if (*n.Mesh) scene_files::WriteQuadsX(root_ / "dat/x" / n.Mesh, scene_files::WallQuad());
      if (*n.Texture) scene_files::WriteMarkedBmp(root_ / "dat/x/texture" / n.Texture, 0x808080);
    }
    SetProgramFolder(root_);
    RMEngine = rm::CreateEngine();
  }
  // The models and frames are globals that outlive the fixture, so they are let go here, before
  // the engine handle.
  void TearDown() override {
    ReleaseObjectModels();
    for (auto& f : EventObjectFrames) f = {};
    RMEngine = {};
    fs::remove_all(root_);
  }
  fs::path root_;
};

// Kinds 14 and 15 still get a mesh, only one without faces, so code can use any kind's mesh
// without a null check. The others show the test quad as two faces.
TEST_F(ObjectModels, EveryKindLoadsItsModelAndEmptyKindsShowNothing) {
  LoadObjectModels();
  for (int kind = 0; kind < kObjectKinds; ++kind) {
    SCOPED_TRACE(kind);
    const bool invisible = kind == 14 || kind == 15;
    const bool untextured = invisible || kind == 16 || kind == 17 || kind == 28 || kind == 29;
    const bool blackClear = kind == 12 || kind == 23 || kind == 31 || kind == 32 || kind == 35;
    ASSERT_TRUE(ObjectMeshes[size_t(kind)]);
    EXPECT_EQ(ObjectMeshes[size_t(kind)].FaceCount(), invisible ? 0 : 2);
    EXPECT_EQ(bool(ObjectTextures[size_t(kind)]), !untextured);
    EXPECT_TRUE(ObjectMeshes[size_t(kind)].GetTexture() == ObjectTextures[size_t(kind)]);
    // For untextured kinds this asks an empty texture handle, which must answer false.
    EXPECT_EQ(ObjectTextures[size_t(kind)].GetDecalTransparency(), blackClear);
  }
  // Kinds sharing a file still get their own objects.
  EXPECT_FALSE(ObjectMeshes[2] == ObjectMeshes[5]);
  ReleaseObjectModels();
  for (const auto& m : ObjectMeshes) EXPECT_FALSE(m);
  for (const auto& t : ObjectTextures) EXPECT_FALSE(t);
}

// Kind stays 13 throughout, so the second call cannot learn from it that model 16 is showing.
// Removing only the visual of Kind would leave 16 in place and give a count of 2.
TEST_F(ObjectModels, ASecondSetObjectModelLeavesOnlyTheNewModel) {
  LoadObjectModels();
  SceneFrame = RMEngine.CreateFrame({});
  EventObjectFrames[4] = RMEngine.CreateFrame(SceneFrame);
  MapEvents[4].Kind = 13;
  EventObjectFrames[4].AddVisual(ObjectMeshes[13]);
  uint8_t event = 4, first = 16, second = 17;
  SetObjectModel(event, first);
  EXPECT_FALSE(EventObjectFrames[4].ShowsVisual(ObjectMeshes[13]));
  EXPECT_TRUE(EventObjectFrames[4].ShowsVisual(ObjectMeshes[16]));
  SetObjectModel(event, second);
  EXPECT_EQ(EventObjectFrames[4].VisualCount(), 1);
  EXPECT_TRUE(EventObjectFrames[4].ShowsVisual(ObjectMeshes[17]));
  EXPECT_EQ(MapEvents[4].Kind, 13);
  // A slot without a frame, and numbers out of range, change nothing.
  uint8_t empty = 5, outOfRange = 36, badEvent = 32;
  SetObjectModel(empty, first);
  SetObjectModel(event, outOfRange);
  SetObjectModel(badEvent, first);
  EXPECT_TRUE(EventObjectFrames[4].ShowsVisual(ObjectMeshes[17]));
  // TearDown clears the event frames but not this one.
  SceneFrame = {};
}

// Each round removes one file and expects a DataError whose text contains its name. Only the file
// name is compared, not the folder part.
TEST_F(ObjectModels, AMissingMeshOrTextureNamesTheFile) {
  for (const char* missing : {"dat/x/sofa.x", "dat/x/texture/emblem.bmp"}) {
    SCOPED_TRACE(missing);
    SetUp();
    fs::remove(root_ / missing);
    try {
      LoadObjectModels();
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(fs::path(missing).filename().string()),
                std::string::npos)
          << e.what();
    }
  }
}

// Two loads of the same cell model must give separate textures, so nothing is shared between them.
TEST_F(ObjectModels, CellModelsLoadTheirOwnMeshAndTexture) {
  // Reuses the quad already written for an object mesh, under a name whose capital letter tests
  // the lookup.
  fs::copy_file(root_ / "dat/x/floor.x", root_ / "dat/x/Wall7.x");
  scene_files::WriteMarkedBmp(root_ / "dat/x/texture/floor6.bmp", 0x000000);
  const rm::Mesh floor = LoadCellModel(FloorModelNames(60));
  EXPECT_TRUE(floor.GetTexture().GetDecalTransparency());
  const rm::Mesh again = LoadCellModel(FloorModelNames(60));
  EXPECT_FALSE(floor.GetTexture() == again.GetTexture());
  // Names are matched regardless of case, as installations copied from Windows differ.
  const rm::Mesh wall = LoadCellModel(WallModelNames(37));
  EXPECT_EQ(wall.FaceCount(), 2);
  EXPECT_FALSE(wall.GetTexture());
}

}  // namespace
