// Map files, enemy placement files and the names that cell codes give.
#include "world/map_files.h"

#include <gtest/gtest.h>

#include "common/data_error.h"
#include "common/record_io.h"

namespace {

// A fixed record is 7 bytes of leading fields, 25 commands of 2 bytes, 100 text counts of 2 bytes
// and 6 closing bytes: 7 + 50 + 200 + 6 = 263. At most one text is filled per case, so its
// position alone decides where its count lands.
TEST(MapFiles, EventRecordTakes263BytesPlusItsTextsInTheirFileOrder) {
  struct Case {
    int C, A;
    std::string Text;
    // Text (c, a) has index 25 * a + c, and the empty texts before it take 2 bytes each. For c =
    // 0, a = 2 that is index 50, so the count lands at 57 + 100 = 157.
    size_t CountOffset;  // where the text's byte count lands
  };
  // Texts are stored a = 0 for c = 0-24, then a = 1 ...; each empty one takes 2 bytes.
  for (const Case& k : {Case{-1, -1, "", 0}, Case{3, 0, "abc", 57 + 2 * 3},
                        Case{0, 2, "あい", 57 + 2 * 50}, Case{24, 3, "z", 57 + 2 * 99}}) {
    SCOPED_TRACE(testing::Message() << k.C << "," << k.A);
    MapEventRecord r;
    r.X = 7;
    r.Kind = -2;
    r.Facing = 3;
    r.Commands[24] = 0x1234;
    r.WalkOver = -1;
    // The case with C = -1 leaves every text empty and so checks the bare 263 bytes.
    if (k.C >= 0) r.Args(size_t(k.C), size_t(k.A)) = k.Text;
    const std::vector<uint8_t> bytes = RecordBytes(r);
    // The two kana take 4 bytes in the record, which need not match the length of the string in
    // memory.
    const size_t textBytes = k.C >= 0 ? (k.Text == "あい" ? 4 : k.Text.size()) : 0;
    ASSERT_EQ(bytes.size(), 263 + textBytes);
    EXPECT_EQ(bytes[0], 7);
    // Numbers are stored low byte first, so -2 begins with 0xFE.
    EXPECT_EQ(bytes[4], 0xFE);
    EXPECT_EQ(bytes[6], 3);
    // Commands start at byte 7, so command 24 is at 7 + 2 * 24 = 55, low byte 0x34 first.
    EXPECT_EQ(bytes[7 + 48], 0x34);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);  // WalkOver, last field
    if (k.C >= 0) {
      EXPECT_EQ(bytes[k.CountOffset], textBytes);
    }
    RecordReader in(bytes, "test");
    MapEventRecord back;
    in(back);
    EXPECT_EQ(back, r);
    EXPECT_TRUE(in.AtEnd());
  }
}

TEST(MapFiles, MapFileRoundTripsAndShortFilesNameTheFile) {
  MapCellsType cells;
  cells.Bytes.fill(kNoCell);
  cells(19, 0, kFloorLayer) = 60;
  cells(3, 4, kWallLayer + 2) = 12;
  EXPECT_EQ(cells.Bytes[19], 60);
  // Layers follow one another in blocks of 400 cells, each with 20 rows of 20 and x running
  // fastest. The expected index is 1600 + 80 + 3 = 1683.
  EXPECT_EQ(cells.Bytes[4 * 400 + 4 * 20 + 3], 12);
  std::array<MapEventRecord, kMapEventCount> events;
  events[0].Args(3, 0) = "31";
  events[kEntryScript].Commands[0] = 5;
  const std::vector<uint8_t> bytes = MapFileBytes(cells, events);
  // Six layers of 400 cells, 33 records with empty texts, and 2 bytes for the text "31".
  EXPECT_EQ(bytes.size(), 2400 + 33 * 263 + 2);
  MapCellsType readCells;
  std::array<MapEventRecord, kMapEventCount> readEvents;
  ParseMapFile(bytes, "000.map", readCells, readEvents);
  EXPECT_EQ(readCells.Bytes, cells.Bytes);
  EXPECT_EQ(readEvents, events);
  // The cuts are an empty file, one byte short of the cells, cells without events, and one byte
  // short of the end.
  for (size_t length : {size_t(0), size_t(2399), size_t(2400), bytes.size() - 1}) {
    SCOPED_TRACE(length);
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
    try {
      ParseMapFile(cut, "/inst/dat/dat/map/000.map", readCells, readEvents);
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("/inst/dat/dat/map/000.map"), std::string::npos);
    }
  }
}

TEST(MapFiles, EnemyPlacementsAreTwelveRecordsOfEightBytes) {
  EnemyPlacementList list;
  list[0] = {3, 4, 12, -1};
  list[11] = {19, 19, 2, 0};
  const std::vector<uint8_t> bytes = EnemyPlacementBytes(list);
  ASSERT_EQ(bytes.size(), 96u);
  // Record 11 starts at 11 * 8 = 88 with its first field.
  EXPECT_EQ(bytes[88], 19);
  EXPECT_EQ(ParseEnemyPlacements(bytes, "000.mape"), list);
  // Eight bytes make one whole record, yet the list is still refused: all twelve must be present.
  for (size_t length : {size_t(0), size_t(8), size_t(95)}) {
    SCOPED_TRACE(length);
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
    try {
      ParseEnemyPlacements(cut, "/inst/000.mape");
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("/inst/000.mape"), std::string::npos);
    }
  }
  EXPECT_EQ(EnemyPlacementGamePath("000.map"), "\\dat\\dat\\map\\000.mape");
}

TEST(MapFiles, CellCodesNameTheirMeshesAndTextures) {
  struct Case {
    int Layer;
    uint8_t Code;
    std::string Mesh, Texture;
    bool BlackClear;
  };
  for (const Case& c : {
           // For walls the last digit picks the mesh and the rest picks the texture: 12 gives
           // wall2.x with wall1_lng.bmp. Meshes 5, 7 and 9 expect an empty texture name. Floors
           // share one mesh, and ceilings split the code as walls do, so 100 gives mesh 0 and
           // texture 10.
           Case{kWallLayer, 37, "wall7.x", "", false},
           Case{kWallLayer, 12, "wall2.x", "wall1_lng.bmp", false},
           Case{kWallLayer, 30, "wall0.x", "wall3.bmp", false},
           Case{kWallLayer, 4, "wall4.x", "wall0_lng.bmp", false},
           Case{kWallLayer, 105, "wall5.x", "", false},
           Case{kWallLayer, 249, "wall9.x", "", false},
           Case{kFloorLayer, 60, "floor.x", "floor6.bmp", true},
           Case{kFloorLayer, 61, "floor.x", "floor6.bmp", false},
           Case{kFloorLayer, 0, "floor.x", "floor0.bmp", false},
           Case{kCeilingLayer, 23, "ceiling3.x", "ceiling2.bmp", false},
           Case{kCeilingLayer, 100, "ceiling0.x", "ceiling10.bmp", false},
       }) {
    SCOPED_TRACE(testing::Message() << c.Layer << " " << int(c.Code));
    const CellModelNames n = c.Layer == kFloorLayer     ? FloorModelNames(c.Code)
                             : c.Layer == kCeilingLayer ? CeilingModelNames(c.Code)
                                                        : WallModelNames(c.Code);
    EXPECT_EQ(n.Mesh, c.Mesh);
    EXPECT_EQ(n.Texture, c.Texture);
    EXPECT_EQ(n.BlackClear, c.BlackClear);
  }
}

TEST(MapFiles, FacingPlusOneIsAQuarterTurnLeft) {
  // Left-handed, y up: looking along +z the left is -x, so the left of (x, z) is (-z, x).
  for (int f = 0; f < 4; ++f) {
    // The remainder wraps facing 3 round to 0, so the rule is checked across the end of the table
    // too.
    const int l = (f + 1) % 4;
    EXPECT_EQ(kFacingX[l], -kFacingZ[f]) << f;
    EXPECT_EQ(kFacingZ[l], kFacingX[f]) << f;
  }
}

}  // namespace
