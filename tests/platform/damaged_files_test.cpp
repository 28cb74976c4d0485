// Damaged meshes and pictures end with a DataError naming the file, before the importer
// or the decoder could crash or allocate what the header claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "platform/gfx/bmp_check.h"
#include "platform/gfx/surface.h"
#include "platform/rm/rm.h"
#include "platform/rm/scene_data.h"
#include "platform/rm/x_text_check.h"
#include "support/bmp_writer.h"

namespace {

namespace fs = std::filesystem;

// Damaged inputs kept in the source tree; the sample data below comes from the build tree, so the
// two need different roots.
const fs::path kRegressions = fs::path(TOLVANE_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
const fs::path kSample = fs::path(TOLVANE_BINARY_DIR) / "dat";

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns the outcome into text, so that a call that wrongly succeeds shows up as "(no error)" in
// the failed search. Exceptions other than DataError pass through and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DataError& e) {
    return e.what();
  }
  return "(no error)";
}

std::string Repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Three vertices and what follows them.
std::string Mesh(const std::string& rest) {
  // The text that follows starts with the face count and must balance its own braces, as the
  // mesh's closing brace is added here. With three vertices the valid indices are 0 to 2.
  return "xof 0302txt 0032\nMesh m {\n 3;\n 0;0;0;,\n 1;0;0;,\n 0;1;0;;\n" + rest + "}\n";
}

TEST(DamagedMesh, EachKnownCrashIsRefusedNamingTheFileAndTheFault) {
  struct Case {
    const char* File;
    const char* Fault;
  };
  const Case cases[] = {
      {"a_material_missing.x", "a face uses material 0, the list holds 0"},
      {"b_normal_index.x", "normal face 0 uses normal 100000000 of 1"},
      {"c_empty_face.x", "face 0 has 0 corners"},
      {"d_index_past_end.x", "face 0 uses vertex 3 of 3"},
      {"e_huge_count.x", "claims 200000000 vertices; the file holds 1"},
      {"ceiling7_materia.x", "a face uses material 0, the list holds 0"},
      // Blocks that repeat: a second material list would pair faces the mesh lacks (the
      // importer then asked for gigabytes), and so on for the other kinds.
      {"f_mesh_oom_min.x", "a second material list"},
      {"g_two_material_lists.x", "a second material list"},
      {"g_two_material_lists_one_index.x", "a second material list"},
      {"h_repeated_normals_index_past_second.x", "normal face 0 uses normal 1 of 1"},
      {"i_nine_texture_sets.x", "more than 8 texture coordinate sets"},
      // Counts that each fit the file but together would grow it far beyond its size.
      {"j_corners_times_sets.x", "counts that would need"},
      {"k_polygon_5000.x", "faces with too many corners to cut into triangles"},
  };
  // One engine serves all the cases, so a refused mesh must also leave it able to take the next
  // one.
  rm::Engine engine = rm::CreateEngine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const fs::path path = kRegressions / "mesh" / c.File;
    // Without this a missing file would show up as a wrong message instead of as what it is.
    ASSERT_TRUE(fs::exists(path));
    const std::string message = ErrorOf([&] { engine.CreateMeshBuilder().Load(path); });
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.Fault), std::string::npos) << message;
  }
}

TEST(DamagedMesh, RepeatedBlocksThatTheImporterSurvivesAreRead) {
  // Later normals replace the earlier ones; eight texture coordinate sets are the most.
  rm::Engine engine = rm::CreateEngine();
  for (const char* file : {"h_repeated_normals_fewer.x", "i_eight_texture_sets.x"}) {
    rm::Mesh mesh = engine.CreateMeshBuilder();
    EXPECT_NO_THROW(mesh.Load(kRegressions / "mesh" / file)) << file;
    // Checks that the faces were really read and not just that nothing was thrown.
    EXPECT_EQ(mesh.FaceCount(), 2) << file;
  }
}

TEST(DamagedMesh, SoundFilesOfEveryFormThePartsUsePass) {
  // The sample installation's meshes, and the forms the check must not refuse.
  int shipped = 0;
  for (const auto& e : fs::directory_iterator(kSample / "x")) {
    if (e.path().extension() != ".x") continue;
    ++shipped;
    EXPECT_EQ(rm::XTextProblem(Slurp(e.path())), std::nullopt) << e.path();
  }
  // Fails when the sample folder holds too few meshes for the loop to have proved anything.
  EXPECT_GT(shipped, 10);
  // Left without its closing brace on purpose: one use closes it at once, the other first puts a
  // texture name inside.
  const std::string material = "Material {\n 1;1;1;1;;\n 0;\n 0;0;0;;\n 0;0;0;;\n";
  const std::string sound[] = {
      Mesh(" 1;\n 3;0,1,2;;\n MeshMaterialList { 1; 1; 0;; " + material + " } }\n"),
      Mesh(" 1;\n 3;0,1,2;;\n MeshNormals { 1; 0;0;1;; 1; 3;0,0,0;; }\n"),
      Mesh(" 2;\n 3;0,1,2;,\n 4;0,1,2,0;;\n MeshTextureCoords { 3; 0;0;, 1;0;, 0;1;; }\n"),
      // A material defined once and referred to by name; comments; a template; a frame.
      "xof 0302txt 0032\n// made by hand\ntemplate Foo { <0123-4567> DWORD x; }\n" + material +
          " TextureFilename { \"wall 1.bmp\"; }\n}\n"
          "Frame f { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n" +
          Mesh(" 1;\n 3;0,1,2;;\n # a comment\n MeshMaterialList { 1; 1; 0;; { Material } }\n") +
          "}\nAnimTicksPerSecond { 30; }\n",
      // Not looked into: the importer reads these forms itself.
      "xof 0302bin 0032 and binary bytes",
      "xof 0302tzip0032 and compressed bytes",
  };
  // Checks the text alone, without the importer, so the short binary and compressed samples need
  // no real content behind their headers.
  for (const std::string& text : sound) EXPECT_EQ(rm::XTextProblem(text), std::nullopt) << text;
  // What passes may still be refused by the importer, as a DataError.
  const std::string headerOnly = "xof 0302txt 0032\n";
  EXPECT_NE(ErrorOf([&] {
              rm::ReadMeshBytes({headerOnly.begin(), headerOnly.end()}, "h.x");
            }).find("cannot read the mesh h.x"),
            std::string::npos);
}

TEST(DamagedMesh, CountsIndicesAndStructureAreChecked) {
  struct Case {
    std::string Text;
    const char* Fault;
  };
  // The index -1 is reported as 4294967295 because indices are read as unsigned 32-bit numbers.
  // The 70 frames are never closed, so the depth limit of 64 has to be noticed before the end of
  // the text. The 2000 empty frames or meshes are each valid; it is their sum that is refused.
  const Case cases[] = {
      {"not an x file at all", "not a .x mesh"},
      {"xof 0302xyz 0032\n", "unknown .x format"},
      {Mesh(" 1;\n 3;0,1,-1;;\n"), "uses vertex 4294967295"},
      {Mesh(" 1;\n 3;0,1,2;;\n MeshNormals { 1; 0;0;1;; 1; 2;0,0;; }\n"),
       "has 2 corners, its face 3"},
      {Mesh(" 1;\n 3;0,1,2;;\n MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; }\n"),
       "normals for 2 faces, the mesh has 1"},
      {Mesh(" 2;\n 3;0,1,2;,\n 3;0,1,2;;\n MeshMaterialList { 1; 3; 0,0,0;; }\n"),
       "material indices for 3 faces, the mesh has 2"},
      {Mesh(" 0;\n MeshMaterialList { 1; 1; 0;; }\n"), "material indices for 1 faces"},
      {Mesh(" 1;\n 3;0,1,2;;\n MeshMaterialList { 1; 1; 0;; { Nowhere } }\n"),
       "refers to the material \"Nowhere\""},
      {Mesh(" 1;\n 3;0,1,2;;\n MeshTextureCoords { 2; 0;0;, 1;0;; }\n"),
       "texture coordinates for 2 vertices"},
      {Mesh(" 1;\n 3;0,1,2;;\n SkinWeights { \"b\"; 1; 7; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; "
            "}\n"),
       "a skin weight for a vertex it lacks"},
      {Mesh(" 1;\n 3;0,1,2;;\n Unknown { { { }\n"), "the file ends inside an object"},
      {Mesh(" 1;\n 3;0,1,2\n"), "a separator"},
      {"xof 0302txt 0032\nMesh m { 1; 1e999;0;0;; 0; }\n", "a number out of range"},
      {"xof 0302txt 0032\nMesh m { 1; 0;nan;0;; 0; }\n", "a number expected"},
      {"xof 0302txt 0032\n" + Repeated("Frame f {\n", 70), "frames nested deeper than 64"},
      // Each a few bytes that the importer turns into records of a kilobyte or more.
      {"xof 0302txt 0032\n" + Repeated("Frame{}\n", 2000), "counts that would need"},
      {"xof 0302txt 0032\n" + Repeated("Mesh{0;0;}\n", 2000), "counts that would need"},
  };
  for (const Case& c : cases) {
    const auto problem = rm::XTextProblem(c.Text);
    ASSERT_TRUE(problem) << c.Text;
    EXPECT_NE(problem->find(c.Fault), std::string::npos) << *problem << "\nin\n" << c.Text;
  }
}

// Builds a BMP of 14 bytes of file header, 40 of picture header, a palette for 8 bits or fewer,
// and zeroed pixels. The pixel size is given apart from width and height, so a header can claim
// more rows than follow it.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                            size_t pixelBytes) {
  std::vector<uint8_t> b;
  auto put = [&](uint64_t v, int n) {
    // Writes the lowest n bytes, low byte first.
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  // Four bytes for each of 2^bits colours: 1024 bytes at 8 bits, none at 24.
  const uint32_t palette = bits <= 8 ? 4u << bits : 0;
  b.push_back('B');
  b.push_back('M');
  put(54 + palette + pixelBytes, 4);
  put(0, 4);
  put(54 + palette, 4);
  put(40, 4);
  // Negative sizes keep their two's complement bits: -4096 is written as 00 F0 FF FF.
  put(uint32_t(width), 4);
  put(uint32_t(height), 4);
  put(1, 2);
  put(bits, 2);
  put(compression, 4);
  put(pixelBytes, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  b.resize(b.size() + palette + pixelBytes, 0);
  return b;
}

TEST(DamagedPicture, HeadersClaimingMoreThanTheFileHoldsAreRefused) {
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Fault;  // nullptr: decodes
  };
  // Rows are padded to four bytes, so three 8-bit pixels take 4 bytes and two 24-bit ones take 8.
  // The widest and tallest sizes sit at the limit of 4096, and 4097 is refused although its pixels
  // are all there. With a row missing, 54 + 64 * 64 * 3 = 12342 bytes are needed and 54 + 63 * 192
  // = 12150 are held. INT32_MIN is tried because its positive counterpart does not fit in 32 bits.
  const Case cases[] = {
      {"widest", Header(4096, 1, 24, 0, 4096 * 3), nullptr},
      {"top down", Header(2, -4096, 24, 0, 8 * 4096), nullptr},
      {"eight bits", Header(3, 2, 8, 0, 8), nullptr},
      {"too wide", Header(4097, 1, 24, 0, 4100 * 3), "4097 x 1 pixels"},
      {"no height", Header(4, 0, 24, 0, 0), "4 x 0 pixels"},
      {"negative width", Header(-4, 4, 24, 0, 64), "-4 x 4 pixels"},
      {"lowest height", Header(4, INT32_MIN, 24, 0, 0), "pixels (each side"},
      {"rows missing", Header(64, 64, 24, 0, 64 * 3 * 63),
       "need 12342 bytes, the file holds 12150"},
      {"depth", Header(4, 4, 7, 0, 64), "7 bits a pixel"},
      {"compression", Header(4, 4, 24, 4, 64), "compression 4"},
      {"cut header", std::vector<uint8_t>{'B', 'M', 0, 0}, "not a .bmp picture"},
  };
  for (const Case& c : cases) {
    const auto problem = gfx::BmpHeaderProblem(c.Bytes);
    // A null fault marks a header that must pass, so the search in the message is kept to the
    // other branch.
    if (c.Fault == nullptr) {
      EXPECT_EQ(problem, std::nullopt) << c.Name;
    } else {
      ASSERT_TRUE(problem) << c.Name;
      EXPECT_NE(problem->find(c.Fault), std::string::npos) << c.Name << ": " << *problem;
    }
  }
}

TEST(DamagedPicture, PicturesAndTexturesBothReadThroughTheCheck) {
  struct Case {
    const char* File;
    const char* Fault;
  };
  const Case cases[] = {
      {"tall_header.bmp", "64 x 16777216 pixels"},
      {"huge_rle8.bmp", "16384 x 16384 pixels"},
      {"floor0_tall.bmp", "64 x 16777280 pixels"},
  };
  rm::Engine engine = rm::CreateEngine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const fs::path path = kRegressions / "bmp" / c.File;
    ASSERT_TRUE(fs::exists(path));
    // Each file goes through the picture loader and the texture loader, and both must name the
    // file and give the same fault.
    for (const std::string& message :
         {ErrorOf([&] { gfx::LoadBmp(path); }), ErrorOf([&] { engine.LoadTexture(path); })}) {
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.Fault), std::string::npos) << message;
    }
  }
  // The shipped floor the damaged one came from still loads both ways.
  const fs::path floor = kSample / "x" / "texture" / "floor0.bmp";
  // The good floor is 64 rows high, so a check that refused every picture would fail here.
  EXPECT_EQ(gfx::LoadBmp(floor).Height, 64);
  EXPECT_EQ(engine.LoadTexture(floor).Height(), 64);
}

}  // namespace
