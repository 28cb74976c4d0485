// The picture and mesh helpers of mkdata: the key-colour rule, the BMP and .x writers as
// the game's own readers see them, and recipe errors that name their file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/data_error.h"
#include "platform/gfx/surface.h"
#include "platform/rm/rm.h"
#include "tools/mkdata/art_canvas.h"
#include "tools/mkdata/art_mesh.h"
#include "tools/mkdata/art_recipe.h"

namespace {

using namespace mkdata::art;
namespace fs = std::filesystem;

// Gives the tests that go through a real file a fixed name in the system's temporary folder. They
// remove the file at their end; one left behind by an ASSERT that stopped a test early is written
// over by the next run.
fs::path TempPath(const std::string& name) {
  return fs::temp_directory_path() / ("mkdata_art_" + name);
}

TEST(MkdataArt, NoDrawnColourBecomesTheKeyIn16Bits) {
  const uint16_t key = gfx::ConvertRgb(gfx::Rgb(0, 128, 0));
  // Cut to 5-6-5 bits the key is red 0, green 32, blue 0. The ranges reach past the steps around
  // it: red and blue change at 8, green at 128 and 132, so neighbours on both sides are tried.
  for (int r = 0; r <= 10; ++r)
    for (int b = 0; b <= 10; ++b)
      for (int g = 120; g <= 140; ++g) {
        Rgb c = OffKey(Rgb{uint8_t(r), uint8_t(g), uint8_t(b)});
        EXPECT_NE(gfx::ConvertRgb(gfx::Rgb(c.R, c.G, c.B)), key) << r << "," << g << "," << b;
        // A truncating conversion must not find the key either.
        EXPECT_FALSE((c.R >> 3) == 0 && (c.G >> 2) == 32 && (c.B >> 3) == 0)
            << r << "," << g << "," << b;
      }
}

TEST(MkdataArt, NudgeLeavesOrdinaryColoursAlone) {
  // The first four are just outside the key once the low bits are cut: 127 >> 2 is 31, 132 >> 2 is
  // 33, and 8 >> 3 gives red or blue 1 instead of 0.
  const Rgb cases[] = {{0, 127, 0}, {0, 132, 0},   {8, 128, 0},
                       {0, 130, 8}, {200, 40, 90}, {0, 0, 0}};
  for (const Rgb& c : cases) EXPECT_EQ(OffKey(c), c);
}

TEST(MkdataArt, BmpReadsBackWithKeyOnlyWhereErased) {
  Canvas c(5, 3, Rgb{10, 20, 30});
  c.Set(1, 1, Rgb{0, 129, 0});  // near the key: nudged
  c.Erase(3, 2);
  const fs::path file = TempPath("key.bmp");
  WriteBmp(file, c);
  gfx::Surface s = gfx::LoadBmp(file);
  ASSERT_EQ(s.Width, 5);
  ASSERT_EQ(s.Height, 3);
  // 0x0400 is green 32 with red and blue 0. Without the nudge (0, 129, 0) would truncate to it,
  // since 129 >> 2 is 32.
  EXPECT_NE(s.Row(1)[1], 0x0400);
  EXPECT_EQ(s.Row(2)[3], 0x0400);
  EXPECT_EQ(s.Row(0)[0], gfx::ConvertRgb(gfx::Rgb(10, 20, 30)));
  fs::remove(file);
}

TEST(MkdataArt, RecipeErrorsNameTheFileAndTheFault) {
  struct Case {
    const char* Json;
    const char* Expected;
  };
  const Case cases[] = {
      {R"({"palette": {"k": "#000000"}, "sprites": {"dot": ["k.q"]}})", "'q'"},
      {R"({"palette": {"k": "#00000"}, "sprites": {}})", "#RRGGBB"},
      {R"({"palette": {"k": "#000000"}})", "\"sprites\""},
      {R"({"palette": {".": "#000000"}, "sprites": {}})", "one character"},
  };
  for (const Case& c : cases) {
    try {
      ParseSpriteBook(nlohmann::json::parse(c.Json), "content/pic/broken.json");
      ADD_FAILURE() << c.Json;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("content/pic/broken.json"), std::string::npos)
          << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
    }
  }
  const fs::path bad = TempPath("bad.json");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // loader opens it.
  std::ofstream(bad) << "{ not json";
  EXPECT_THROW(LoadSpriteBook(bad), DataError);
  fs::remove(bad);
}

TEST(MkdataArt, PanelFacesTheSideItsCornersRunClockwise) {
  // A floor seen from above and a wall seen from inside the cell (local -z).
  MeshBuilder floor;
  // The cross product of the two edges gives the side: (4,0,0) x (0,0,-4) is (0,16,0), up. The
  // wall's (4,0,0) x (0,-4,0) is (0,0,-16), local -z.
  floor.Panel({-2, -2, 2}, {4, 0, 0}, {0, 0, -4}, floor.AddMaterial({}));
  EXPECT_NE(floor.Write("f").find("0.000000;1.000000;0.000000;"), std::string::npos);
  MeshBuilder wall;
  wall.Panel({-2, 2, 0}, {4, 0, 0}, {0, -4, 0}, wall.AddMaterial({}));
  EXPECT_NE(wall.Write("w").find("0.000000;0.000000;-1.000000;"), std::string::npos);
  // FaceToward turns corners given the wrong way round.
  MeshBuilder turned;
  // Taken in this order the corners give (0,-4,0) x (4,0,0) = (0,0,16), the opposite of the side
  // asked for, so they have to be reversed.
  turned.FaceToward({{-2, 2, 0}, {-2, -2, 0}, {2, -2, 0}, {2, 2, 0}}, {}, {0, 0, -1},
                    turned.AddMaterial({}));
  EXPECT_NE(turned.Write("t").find("0.000000;0.000000;-1.000000;"), std::string::npos);
}

TEST(MkdataArt, WrittenMeshLoadsThroughTheGamesReader) {
  MeshBuilder m;
  int32_t mat = m.AddMaterial({});
  m.Box({-1, -2, -1}, {1, 0, 1}, mat, 0.5, true);
  const fs::path file = TempPath("box.x");
  std::ofstream(file) << m.Write("box");
  rm::Engine engine = rm::CreateEngine();
  rm::Mesh mesh = engine.CreateMeshBuilder();
  mesh.Load(file);
  // Six sides of two triangles each.
  EXPECT_EQ(mesh.FaceCount(), 12);
  fs::remove(file);
}

}  // namespace
