// Lints the sample installation the build writes (build/dat): every file the game opens is
// there and large enough, every table reads back through the game's own readers with the
// right counts and keeps the ranges the game relies on, every sprite cell is drawn, and
// every map stays within the game's ranges.
#include "installation_lint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "common/paths.h"
#include "common/record_io.h"
#include "common/text_codec.h"
#include "dungeon/map_loader.h"
#include "platform/gfx/surface.h"
#include "shell/data_tables.h"
#include "shell/object_models.h"
#include "shell/talk_table.h"
#include "town/bar.h"
#include "town/opening.h"
#include "world/areas.h"
#include "world/bag_grid.h"
#include "world/enemy_record.h"
#include "world/game_data.h"
#include "world/journal.h"
#include "world/map_files.h"

namespace {
namespace fs = std::filesystem;

using installation_lint::Bytes;
using installation_lint::InstallationLint;
using installation_lint::kDat;
using installation_lint::MapNames;
using installation_lint::Reachable;

// A rectangle in bitmap pixels. X and Y are its top-left corner, and the edges X + W and Y + H lie
// just outside it: {256, 0, 32, 32} covers columns 256 to 287.
struct Cell {
  int X, Y, W, H;
};

// The picture's top-left w x h is what the game loads, so the file may be larger.
TEST_F(InstallationLint, PicturesAreAtLeastAsLargeAsTheGameLoadsThem) {
  std::vector<std::tuple<std::string, int, int>> pictures = {
      {"system", 320, 240},       {"shadow", 320, 240},   {"title", 320, 240},
      {"title_select", 144, 192}, {"gameover", 208, 288}, {"station", 320, 240},
      {"roll", 320, 900},         {"sky", 320, 240},      {"night", 320, 240},
      {"tutorial00", 256, 96},    {"gatto", 480, 128},    {"battle_system", 416, 416},
      {"town", 320, 240},         {"bar", 320, 240},      {"shop", 320, 240},
      {"smith", 320, 240},        {"op", 320, 240},       {"report0", 320, 240},
      {"report1", 320, 240},      {"enemy92", 192, 64},   {"enemy32", 192, 64},
      {"enemy93", 320, 200},      {"enemy60", 720, 120},  {"enemy63", 720, 120}};
  for (const char* keeper : {"bar_m", "peddler", "shop_m", "smith_m", "op_m", "dummy_m"})
    pictures.emplace_back(keeper, 96, 128);
  for (int i = 0; i <= 13; ++i) pictures.emplace_back("hmap" + std::to_string(i), 120, 144);
  for (int i = 0; i <= 6; ++i) pictures.emplace_back("pic0" + std::to_string(i), 320, 240);
  for (int i = 0; i <= 13; ++i) pictures.emplace_back("memo" + std::to_string(i), 320, 240);
  for (int i = 140; i <= 148; ++i) pictures.emplace_back("memo" + std::to_string(i), 320, 240);
  const auto enemies = Enemies();
  for (std::size_t k = 0; k < enemies.size(); ++k) {
    // These slots are drawn from the extra sheets; their own pictures are never loaded.
    if (k == 27 || k == 31 || k == 34) continue;
    const EnemyRecord& r = enemies[k];
    // Slot 10 has nine frames in its strip and the others count as five, except slot 30, which has
    // a fixed width. Its frames are 176 pixels wide, so five would ask for 880, while 700 is what
    // has to be there.
    const int frames = k == 10 ? 9 : 5;
    pictures.emplace_back(r.Picture, k == 30 ? 700 : frames * r.FrameWidth, r.FrameHeight);
  }
  for (const auto& [name, w, h] : pictures) {
    SCOPED_TRACE(name);
    const gfx::Surface s = gfx::LoadBmp(kDat / "pic" / (name + ".bmp"));
    EXPECT_GE(s.Width, w);
    EXPECT_GE(s.Height, h);
  }
}

// What the boss battles rely on in their records.
TEST_F(InstallationLint, BossRecordsHoldWhatTheirBattlesNeed) {
  const auto enemies = Enemies();
  // This must be an ASSERT: the loop below indexes up to slot 38, and a shorter table would be
  // read past its end.
  ASSERT_GE(enemies.size(), 39u);
  // One entry of kind 40 in any of the listed slots is enough, whichever boss holds it.
  // AttackKinds takes the choice (0 to 5) first and the phase (0 to 2) second.
  bool special = false;
  for (int k : {3, 4, 9, 13, 14, 19, 21, 25, 26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 38})
    for (size_t c = 0; c < 6; ++c)
      for (size_t p = 0; p < 3; ++p)
        special = special || enemies[size_t(k)].AttackKinds(c, p) == 40;
  EXPECT_TRUE(special) << "a boss slot with a special attack";
  // The countdown ends with choice 4 of phase 1, which must be attack kind 21.
  EXPECT_EQ(enemies[19].AttackKinds(4, 1), 21);
  EXPECT_LT(enemies[19].PhaseThresholds[1], enemies[19].HP);
  EXPECT_GE(enemies[25].EscapeClicks, 1) << "the one boss that can be fled";
  EXPECT_EQ(enemies[30].FrameWidth, 176);
  EXPECT_EQ(enemies[30].FrameHeight, 198);
}

// Lists count cells of one size whose left edges are dx apart, so Row(96, 5, 232, 5, 7, 10) starts
// at x 96, 101 and so on up to 141. The step is separate from the width, and with a count of 1 it
// has no effect.
std::vector<Cell> Row(int x0, int dx, int y, int w, int h, int count) {
  std::vector<Cell> out;
  for (int i = 0; i < count; ++i) out.push_back({x0 + dx * i, y, w, h});
  return out;
}

// Maps a bitmap's name, without extension, to the rectangles that must show something. Calls to
// add for the same sheet append to its list, so a sheet can be described in several steps. The
// enemy strips come last and are worked out from the records, so they follow a change of picture
// name or frame size by themselves.
std::map<std::string, std::vector<Cell>> SpriteCells(const std::vector<EnemyRecord>& enemies) {
  std::map<std::string, std::vector<Cell>> cells;
  auto add = [&](const std::string& file, const std::vector<Cell>& more) {
    auto& list = cells[file];
    list.insert(list.end(), more.begin(), more.end());
  };
  // system.bmp
  add("system", Row(0, 32, 0, 32, 32, 5));
  add("system", {{0, 32, 160, 32}});
  for (int y : {0, 32, 64, 96, 160, 192}) add("system", Row(160, 32, y, 32, 32, 3));
  // The row at y 128 holds two of these cells where the rows in the loop above hold three, so it
  // has its own call.
  add("system", Row(160, 32, 128, 32, 32, 2));
  add("system", {{256, 0, 32, 32}, {288, 0, 32, 32}, {256, 32, 16, 32}});
  add("system", Row(32, 16, 64, 16, 16, 6));
  add("system", {{128, 64, 16, 16}, {144, 64, 16, 16}, {0, 72, 16, 8}});
  add("system", Row(16, 4, 76, 4, 4, 4));
  add("system", {{0, 80, 16, 32},
                 {16, 80, 32, 32},
                 {48, 80, 32, 32},
                 {80, 80, 16, 16},
                 {80, 96, 16, 16},
                 {96, 80, 16, 16},
                 {96, 96, 16, 16},
                 {112, 80, 16, 16},
                 {128, 80, 16, 16},
                 {144, 80, 16, 16}});
  add("system", Row(16, 16, 112, 16, 16, 4));
  add("system", {{96, 112, 64, 8}, {96, 120, 16, 8}, {112, 120, 16, 8}});
  add("system", Row(0, 16, 128, 16, 16, 6));
  add("system", Row(0, 32, 144, 32, 32, 5));
  add("system", {{0, 176, 160, 32}});
  add("system", Row(64, 16, 208, 16, 16, 6));
  add("system", Row(0, 16, 224, 16, 16, 6));
  add("system", Row(96, 5, 232, 5, 7, 10));
  add("system", {{147, 224, 4, 11}});
  add("system", Row(160, 16, 224, 16, 16, 10));
  // battle_system.bmp
  add("battle_system", {{0, 0, 48, 4}, {0, 4, 48, 4}, {0, 8, 48, 4}, {0, 12, 48, 4}});
  add("battle_system", Row(48, 16, 0, 16, 16, 4));
  add("battle_system", Row(112, 2, 0, 2, 2, 5));
  add("battle_system", Row(112, 8, 7, 8, 9, 10));
  for (int e = 0; e <= 6; ++e) add("battle_system", Row(0, 32, 16 + 32 * e, 32, 32, 8));
  add("battle_system", Row(256, 0, 0, 64, 64, 1));
  add("battle_system", {{256, 64, 64, 64}, {256, 128, 64, 64}});
  add("battle_system", Row(0, 16, 224, 16, 16, 6));
  add("battle_system", {{0, 288, 80, 16}, {0, 304, 80, 16}, {80, 304, 80, 8}, {80, 312, 80, 8}});
  add("battle_system", {{0, 320, 320, 48}, {0, 384, 320, 32}});
  add("battle_system", Row(0, 16, 368, 16, 16, 3));
  // Other sheets.
  add("title_select", Row(0, 0, 0, 80, 64, 1));
  add("title_select", {{0, 64, 80, 64}, {0, 128, 80, 64}});
  for (int k = 0; k <= 8; ++k) add("gameover", {{0, 32 * k, 208, 32}});
  for (const char* keeper : {"bar_m", "peddler", "shop_m", "smith_m", "op_m"})
    add(keeper, {{0, 0, 96, 128}});
  add("gatto", Row(0, 96, 0, 96, 128, 5));
  // Rectangles may overlap, as the 64 x 96 and the 64 x 64 cut at (128, 0) do. Each is tested on
  // its own, so a pixel in the smaller one also satisfies the larger.
  add("tutorial00", {{0, 0, 40, 39},
                     {0, 39, 52, 54},
                     {208, 0, 32, 64},
                     {64, 0, 64, 96},
                     {128, 0, 64, 96},
                     {192, 0, 64, 64},
                     {128, 0, 64, 64},
                     {64, 0, 64, 64},
                     {64, 64, 64, 32}});
  add("report1", {{0, 0, 320, 73},
                  {0, 75, 320, 35},
                  {0, 112, 320, 35},
                  {0, 147, 320, 17},
                  {0, 165, 320, 35},
                  {0, 200, 320, 17},
                  {0, 215, 320, 25}});
  add("enemy92", {{0, 0, 64, 48}, {0, 0, 64, 64}, {64, 0, 64, 64}, {128, 0, 64, 64}});
  add("enemy32", {{0, 0, 64, 48}, {0, 0, 64, 64}, {64, 0, 64, 64}, {128, 0, 64, 64}});
  add("enemy93", {{0, 0, 320, 200}});
  add("enemy60", Row(0, 144, 0, 144, 120, 5));
  add("enemy63", Row(0, 144, 0, 144, 120, 5));
  for (std::size_t k = 0; k < enemies.size(); ++k) {
    // The same three slots are skipped in the picture size test, so the two conditions have to
    // change together.
    if (k == 27 || k == 31 || k == 34) continue;
    const EnemyRecord& r = enemies[k];
    // Slot 30 is held to three frames here: 3 x 176 is 528 pixels, which fits the 700 that the
    // size test asks for, while a fourth frame would end at 704.
    const int frames = k == 10 ? 9 : k == 30 ? 3 : 5;
    add(r.Picture, Row(0, r.FrameWidth, 0, r.FrameWidth, r.FrameHeight, frames));
  }
  return cells;
}

TEST_F(InstallationLint, EverySpriteCellIsDrawn) {
  const auto enemies = Enemies();
  for (const auto& [file, cells] : SpriteCells(enemies)) {
    const gfx::Surface s = gfx::LoadBmp(kDat / "pic" / (file + ".bmp"));
    for (const Cell& c : cells) {
      SCOPED_TRACE(file + ".bmp cell (" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ", " +
                   std::to_string(c.W) + ", " + std::to_string(c.H) + ")");
      // The two size checks stop the test before the scan below, which would otherwise read
      // outside the surface for a cell that sticks out of its sheet.
      ASSERT_LE(c.X + c.W, s.Width);
      ASSERT_LE(c.Y + c.H, s.Height);
      // A pixel of 0x0400 counts as transparent. The first pixel with another value settles the
      // cell, and both loop conditions then end the scan.
      bool drawn = false;
      for (int y = c.Y; y < c.Y + c.H && !drawn; ++y)
        for (int x = c.X; x < c.X + c.W && !drawn; ++x) drawn = s.Row(y)[x] != 0x0400;
      EXPECT_TRUE(drawn) << "entirely transparent";
    }
  }
  // The rooms of each area map that name a map.
  ReadAreaRoomTable();
  for (int area = 0; area < 14; ++area) {
    const gfx::Surface s = gfx::LoadBmp(kDat / "pic" / ("hmap" + std::to_string(area) + ".bmp"));
    // Rooms(i, j) is column i and row j of a 5 by 6 grid of 24-pixel squares, which fills the 120
    // x 144 area map exactly. An empty name means there is no room, and that square may stay
    // blank.
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 6; ++j) {
        if (AreaRoomTable[area].Rooms(i, j).empty()) continue;
        bool drawn = false;
        for (int y = 24 * j; y < 24 * j + 24; ++y)
          for (int x = 24 * i; x < 24 * i + 24; ++x) drawn = drawn || s.Row(y)[x] != 0x0400;
        EXPECT_TRUE(drawn) << "hmap" << area << " room (" << i << ", " << j << ")";
      }
  }
}

// The title copies cell k of title_select.bmp to (8, 168) while choice k is hovered, so the
// cell must mark that choice inside its own rows and leave the other choices' rows alone.
TEST_F(InstallationLint, EachTitleHighlightMarksItsOwnChoice) {
  const gfx::Surface s = gfx::LoadBmp(kDat / "pic" / "title_select.bmp");
  // The title's click regions, in the cell's coordinates.
  const Cell choices[3] = {
      {26 - 8, 174 - 168, 55, 18}, {12 - 8, 196 - 168, 53, 14}, {48 - 8, 217 - 168, 24, 14}};
  // Counts the visible pixels of one highlight cell in the rows of a choice, from column x0 up to
  // but not including x1. The cells are stacked 64 rows apart: choice 1 starts at row 196 on the
  // screen, which is row 28 of its cell and row 92 of the sheet.
  auto visibleIn = [&](int cell, const Cell& rows, int x0, int x1) {
    int n = 0;
    for (int y = rows.Y; y < rows.Y + rows.H; ++y)
      for (int x = x0; x < x1; ++x) n += s.Row(64 * cell + y)[x] != 0x0400;
    return n;
  };
  // A highlight must cover more than half of its own click region. For choice 0 that region has 55
  // x 18 = 990 pixels, so at least 496 must be visible.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("cell " + std::to_string(k));
    // Inside the choice's own rows and under its text, well beyond the letters alone.
    EXPECT_GT(visibleIn(k, choices[k], choices[k].X, choices[k].X + choices[k].W),
              choices[k].W * choices[k].H / 2);
    for (int other = 0; other < 3; ++other) {
      // The cell's own choice counts as 0 because its rows are meant to be marked. For the other
      // choices the full 80-pixel width is scanned, not just the click region, so a mark beside
      // their text is caught too.
      const int stray = other == k ? 0 : visibleIn(k, choices[other], 0, 80);
      EXPECT_EQ(stray, 0) << "choice " << other;
    }
  }
}

// Reads fixed offsets, so it expects the format chunk right after the RIFF header: byte 20 is the
// low byte of the format tag, where 1 is PCM, and byte 34 that of the bits per sample. The size
// test comes first, which keeps every index inside the data and asks for at least one byte after
// the usual 44-byte header.
bool IsWav(const std::vector<uint8_t>& b) {
  return b.size() > 44 && std::equal(b.begin(), b.begin() + 4, "RIFF") &&
         std::equal(b.begin() + 8, b.begin() + 12, "WAVE") && b[20] == 1 && b[34] == 16;
}

TEST_F(InstallationLint, SoundsAndMusicAreThere) {
  std::set<std::string> sounds;
  for (int i = 0; i <= 35; ++i) sounds.insert(std::to_string(i));
  for (const char* n : {"37", "38", "40", "42", "43", "45"}) sounds.insert(n);
  for (const std::string& name : MapNames()) {
    const Map m = ReadMap(name);
    // Command 19 carries a sound name in its first argument, so sounds that map scripts use join
    // the fixed list. The set keeps a name that many scripts share from being checked more than
    // once.
    for (const MapEventRecord& r : m.Events)
      for (int c = 0; c < 25; ++c)
        if (r.Commands[c] == 19) sounds.insert(r.Args(c, 0));
  }
  for (const std::string& s : sounds)
    EXPECT_TRUE(IsWav(Bytes(kDat / "sound" / (s + ".wav")))) << s << ".wav: no 16-bit PCM WAV";
  for (const char* piece : {"dolor", "viento", "grave", "cave", "biblioteca", "templo", "sanctuary",
                            "divined_terror", "ruin", "mine", "water", "terror", "chaos"}) {
    const auto b = Bytes(kDat / "sound" / (std::string(piece) + ".mid"));
    ASSERT_GE(b.size(), 14u) << piece;
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 4, "MThd")) << piece;
    // Byte 9 is the low byte of the big-endian format number. It lies inside the 14-byte header
    // chunk, whose length was asserted above.
    EXPECT_LE(b[9], 1) << piece << ": MIDI format 0 or 1";
  }
}

// An X file starts with a 16-byte header whose first four characters are "xof ", so a size above
// 16 asks for some content after the header as well.
void ExpectMesh(const std::string& name) {
  const auto b = Bytes(kDat / "x" / name);
  EXPECT_TRUE(b.size() > 16 && std::equal(b.begin(), b.begin() + 4, "xof ")) << name;
}
void ExpectTexture(const std::string& name) {
  const gfx::Surface s = gfx::LoadBmp(kDat / "x" / "texture" / name);
  EXPECT_GT(s.Width, 0) << name;
}

TEST_F(InstallationLint, EveryMeshAndTextureTheDungeonLoadsIsThere) {
  for (const ObjectModelNames& m : kObjectModels) {
    // The names are C strings, so the dereference tests the first character: an empty name means
    // that this object needs no such file. The pointer itself must not be null.
    if (*m.Mesh) ExpectMesh(m.Mesh);
    if (*m.Texture) ExpectTexture(m.Texture);
  }
  ExpectMesh("enemy.x");
  ExpectMesh("water.x");
  ExpectTexture("water.bmp");
  // Names are gathered from all maps into sets before anything is opened, so a mesh or texture is
  // checked once per distinct pair or kind however many cells and enemies use it.
  std::set<std::pair<std::string, std::string>> models;
  std::set<int> kinds;
  for (const std::string& name : MapNames()) {
    const Map m = ReadMap(name);
    for (int y = 0; y < kMapSize; ++y)
      for (int x = 0; x < kMapSize; ++x)
        for (int layer = 0; layer < 6; ++layer) {
          // A cell has six layers: one floor, one ceiling and four wall sides. The same code can
          // mean a different model in each group, so the layer picks the lookup. kNoCell has no
          // model and is passed over.
          const uint8_t code = m.Cells(x, y, layer);
          if (code == kNoCell) continue;
          const CellModelNames n = layer == kFloorLayer     ? FloorModelNames(code)
                                   : layer == kCeilingLayer ? CeilingModelNames(code)
                                                            : WallModelNames(code);
          models.insert({n.Mesh, n.Texture});
        }
    for (const EnemyPlacement& e : m.Enemies)
      if (e.Active == -1) kinds.insert(e.Kind);
  }
  for (const auto& [mesh, texture] : models) {
    ExpectMesh(mesh);
    if (!texture.empty()) ExpectTexture(texture);
  }
  for (int kind : kinds) ExpectTexture("enemy" + std::to_string(kind) + ".bmp");
}

TEST_F(InstallationLint, FoldersAndSettingsShipAsDesigned) {
  EXPECT_TRUE(fs::is_directory(kDat / "save"));
  const auto bytes = Bytes(kDat / "config.dat");
  ASSERT_EQ(bytes.size(), 16u);
  // A default record with three values changed is the expected design, and it is compared as a
  // whole. Any difference gives a skip, not a failure; a first build's settings are checked in
  // WritesTheDesignSettingsWhenThereAreNone.
  ConfigRecordType design;
  design.BackDepth = 25;
  design.MusicVolume = 100;
  design.EffectVolume = 50;
  // A player's own settings are kept by the build, so only the file form is sure.
  if (ConfigFromBytes(bytes) != design) GTEST_SKIP() << "config.dat holds a player's settings";
}

// Each table read back through the game's own reader; rewriting it must give the file
// byte for byte, so there are no records or bytes beyond the table.
template <class R, std::size_t N>
void ExpectExactTable(const std::string& file, const std::array<R, N>& table) {
  EXPECT_EQ(TableFileBytes(table), Bytes(kDat / "dat" / file)) << file;
}

TEST_F(InstallationLint, TablesReadBackThroughTheGamesReaders) {
  ASSERT_NO_THROW(ReadDataTables());
  ExpectExactTable(kWeaponTableFile, WeaponTable);
  ExpectExactTable(kShieldTableFile, ShieldTable);
  ExpectExactTable(kArmourTableFile, ArmourTable);
  ExpectExactTable(kAccessoryTableFile, AccessoryTable);
  ExpectExactTable(kConsumableTableFile, ConsumableTable);
  ExpectExactTable(kSpellTableFile, SpellTable);
  ExpectExactTable(kMemoTableFile, MemoTable);
  ExpectExactTable(kEnemyAttackTableFile, EnemyAttackTable);
  ExpectExactTable(kAreaRoomTableFile, AreaRoomTable);
  const auto talk = Bytes(kDat / "dat" / kTalkTableFile);
  // The talk file is stored in CP932. The conversion yields no value when it fails, so the assert
  // below has to come before the text is used for splitting.
  const auto text = Cp932ToUtf8(std::string(talk.begin(), talk.end()));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(SplitTalkItems(*text).size(), 100u) << "exactly the 100 talk texts";

  const auto enemies = Enemies();
  EXPECT_GE(enemies.size(), 39u);
  EXPECT_EQ(EnemyFileBytes(enemies), Bytes(kDat / "dat" / kEnemyKindsFile));
  const auto raw = Bytes(kDat / "dat" / kEnemyKindsFile);
  // ParseEnemyKind picks a single record out of the raw file, while Enemies reads them in
  // sequence. Comparing the two at slots from 0 to 38 would show an offset error that grows with
  // the index.
  for (int32_t kind : {0, 3, 10, 19, 30, 38})
    EXPECT_EQ(ParseEnemyKind(raw, kEnemyKindsFile, kind), enemies[size_t(kind)]) << kind;
}

TEST_F(InstallationLint, ItemTablesKeepTheGamesLimits) {
  ReadWeaponTable();
  ReadShieldTable();
  ReadArmourTable();
  ReadAccessoryTable();
  ReadConsumableTable();
  for (const WeaponRecord& w : WeaponTable) {
    SCOPED_TRACE(w.Name);
    EXPECT_GE(w.Reach, 10);
    EXPECT_GE(w.ChargeTime, 3);  // title 6 halves it
    // The base attack plus three upgrade steps must stay within 255: an attack of 240 passes with
    // a step of 5, which gives exactly 255, and fails with a step of 6, which gives 258. Armour
    // durability follows the same rule below.
    EXPECT_LE(w.Attack + 3 * w.UpgradeStep, 255);
    EXPECT_TRUE(w.Element <= 5 || w.Element == 255);
    EXPECT_TRUE(w.Attribute <= 7 || w.Attribute == 255);
    EXPECT_LE(w.TrailStyle, 4);
  }
  for (const ShieldRecord& s : ShieldTable) EXPECT_TRUE(s.Special <= 6 || s.Special == 255);
  EXPECT_GT(ShieldTable[0].BoxWidth, 0);
  EXPECT_GT(ShieldTable[0].BoxHeight, 0);
  for (const ArmourRecord& a : ArmourTable) {
    SCOPED_TRACE(a.Name);
    EXPECT_LE(a.MaxDurability + 3 * a.UpgradeStep, 255);
    EXPECT_TRUE(a.Special <= 3 || a.Special == 255);
  }
  for (const AccessoryRecord& a : AccessoryTable) EXPECT_LE(a.Effect, 18) << a.Name;
  for (const ConsumableRecord& c : ConsumableTable) EXPECT_LE(c.Effect, 10) << c.Name;
  // The built-in tickers name these two by their effects.
  for (const ConsumableRecord& c : ConsumableTable) {
    // The rule runs one way only: a record with this effect must have this name, but the test does
    // not ask that such a record exists.
    if (c.Effect == 4) {
      EXPECT_EQ(c.Name, "魔除けのポプリ");
    }
    if (c.Effect == 8) {
      EXPECT_EQ(c.Name, "竜の血");
    }
  }
  EXPECT_EQ(ConsumableTable[10].Effect, 10);  // the smith's material does nothing when used
}

TEST_F(InstallationLint, SpellFiguresAreTheRecognisersFigures) {
  ReadSpellTable();
  // The position in this list is the spell's index, so the order matters as much as the strokes.
  // The list covers spells 0 to 16.
  const std::vector<std::vector<int16_t>> figures = {
      {6, 1, 8}, {6, 1, 8, 6}, {0, 7, 2},       {0, 7, 2, 8},    {0, 6, 8},      {0, 6, 8, 2},
      {0, 6, 2}, {0, 6, 2, 8}, {1, 3, 7},       {1, 3, 7, 5},    {0, 2, 6, 8},   {0, 8, 6, 2},
      {0, 6, 4}, {0, 8, 5},    {1, 3, 5, 1, 7}, {0, 6, 4, 8, 2}, {0, 7, 2, 4, 0}};
  for (std::size_t i = 0; i < figures.size(); ++i) {
    std::array<int16_t, 8> want;
    // Places after the last stroke hold 255, so {6, 1, 8} is stored as 6, 1, 8 and then five times
    // 255. Comparing all eight places matters because some figures begin others: a stray 6 after
    // 6, 1, 8 would turn spell 0 into spell 1.
    want.fill(255);
    std::copy(figures[i].begin(), figures[i].end(), want.begin());
    EXPECT_EQ(SpellTable[i].Strokes, want) << "spell " << i;
  }
}

TEST_F(InstallationLint, EnemiesAndAttacksKeepTheGamesLimits) {
  ReadEnemyAttackTable();
  for (const EnemyAttackRecord& a : EnemyAttackTable) {
    SCOPED_TRACE(a.Name);
    for (const AttackStep& s : a.Steps) {
      // A FireFrame of 0 marks a step that is not in use, and its other fields may then hold
      // anything.
      if (s.FireFrame == 0) continue;
      EXPECT_TRUE(s.FramePeriod >= 1 && s.FramePeriod <= 255);
      EXPECT_TRUE(s.Impact >= 0 && s.Impact <= 255);
      EXPECT_TRUE(s.Sound >= 0 && s.Sound <= 30);  // 32 would play the water slot
      EXPECT_TRUE(s.Element >= 0 && s.Element <= 6);
      EXPECT_TRUE(s.Status == 255 || (s.Status >= 1 && s.Status <= 4));
    }
  }
  const auto enemies = Enemies();
  for (std::size_t k = 0; k < enemies.size(); ++k) {
    const EnemyRecord& r = enemies[k];
    SCOPED_TRACE("record " + std::to_string(k) + " " + r.Name);
    EXPECT_LE(r.Attack, 327);
    // Six times the skill points must fit a signed 16-bit number: 5461 gives 32766 and passes,
    // 5462 gives 32772 and fails.
    EXPECT_LE(r.SkillPoints * 6, 32767);
    EXPECT_GT(r.ElementRates[0], 0);
    EXPECT_LE(r.FrameHeight, 198);
    for (int phase = 0; phase < 3; ++phase) {
      // The six chances of a phase are limited together, not one by one. Chances of 100, 100 and
      // 56 add up to 256 and fail, although each is small; a total below 255 is accepted.
      int sum = 0;
      for (int c = 0; c < 6; ++c) {
        sum += r.AttackChances(c, phase);
        const int kind = r.AttackKinds(c, phase);
        // The kind is checked even when the chance of its choice is 0, so an unused choice must
        // hold a valid kind too. Kinds 31 to 38 are refused.
        EXPECT_TRUE((kind >= 0 && kind <= 30) || kind == 39 || kind == 40) << kind;
      }
      EXPECT_LE(sum, 255);
    }
  }
  ASSERT_GE(enemies.size(), 39u);
  // The heart's countdown ends with attack 21 in phase 1, which its hit points must reach.
  EXPECT_EQ(enemies[19].AttackKinds(4, 1), 21);
  EXPECT_GT(enemies[19].AttackChances(4, 1), 0);
  EXPECT_GT(enemies[19].PhaseThresholds[1], 0);
  // Being below HP + 1 allows a threshold equal to the full hit points.
  // BossRecordsHoldWhatTheirBattlesNeed is stricter and wants it below HP, so equality passes here
  // and fails there.
  EXPECT_LT(enemies[19].PhaseThresholds[1], enemies[19].HP + 1);
  EXPECT_GE(enemies[25].EscapeClicks, 1);  // the only boss one can flee
  EXPECT_EQ(enemies[30].FrameWidth, 176);
  EXPECT_EQ(enemies[30].FrameHeight, 198);
}

// A message or talk text: the end mark, at most three lines, each within the window
// (drawn from x 4 in a 320-pixel window).
void ExpectFitsTheMessageWindow(const std::string& t) {
  SCOPED_TRACE(t);
  // Calling back() on an empty string is undefined, so an empty text has to end the check here.
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back(), '@');
  // The backslash separates lines, so two of them make the limit of three lines.
  EXPECT_LE(std::count(t.begin(), t.end(), '\\'), 2);
  // Cuts the text at its backslashes and leaves the end mark out of the last line. For AB\CD@ the
  // first line is AB and start moves to 3; no further cut is found, so the last line has 6 - 1 - 3
  // = 2 characters, CD.
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = t.find('\\', start);
    const std::string line =
        t.substr(start, cut == std::string::npos ? t.size() - 1 - start : cut - start);
    // No line may be empty, so a text that is only the end mark fails, as does one with two
    // backslashes in a row or one right before the end mark.
    EXPECT_FALSE(line.empty());
    // The width is measured in pixels, not characters. A line drawn from x 4 and 312 pixels wide
    // ends at 316, which leaves a 4-pixel margin on the right as well.
    EXPECT_LE(gfx::TextWidth(line), 312) << line;
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
}

TEST_F(InstallationLint, TalkTextsFitTheTalkWindow) {
  ReadTalkTable();
  for (std::size_t i = 0; i < TalkTable.size(); ++i) {
    SCOPED_TRACE("talk " + std::to_string(i));
    ExpectFitsTheMessageWindow(TalkTable[i]);
  }
}

// The notebook draws a memo's title in its 120-pixel box from 2 pixels in, and its
// subtitle in the message window.
TEST_F(InstallationLint, MemoTitlesFitTheirBoxes) {
  ReadMemoTable();
  for (const MemoRecord& m : MemoTable) {
    // The title starts 2 pixels into a 120-pixel box, so 116 leaves the same 2 pixels free on the
    // right.
    EXPECT_LE(gfx::TextWidth(m.Title), 116) << m.Title;
    EXPECT_LE(gfx::TextWidth(m.Subtitle), 312) << m.Subtitle;
  }
}

// The report shows report1.bmp only in the earned medals' strips and the rows below them,
// so a line of the sheet that crossed a strip's edge would be cut in half.
TEST_F(InstallationLint, TheReportSheetDiffersOnlyInsideItsStrips) {
  const gfx::Surface plain = gfx::LoadBmp(kDat / "pic" / "report0.bmp");
  const gfx::Surface stamped = gfx::LoadBmp(kDat / "pic" / "report1.bmp");
  // Both sizes must match before the rows are compared, since the comparison reads as many pixels
  // from the second sheet as the first one is wide, for each row of the first.
  ASSERT_EQ(plain.Width, stamped.Width);
  ASSERT_EQ(plain.Height, stamped.Height);
  // Tells whether a row may differ: it must lie in the footer or in one of the six medal strips,
  // where Top + Rows is the first row after the strip. The strips come from the game's own values,
  // so the test follows them when they move.
  auto inStrip = [](int y) {
    std::vector<ReportStrip> strips = {kReportFooter};
    for (int m = 0; m < 6; ++m) strips.push_back(MedalStrip(m));
    for (const ReportStrip& r : strips)
      if (y >= r.Top && y < r.Top + r.Rows) return true;
    return false;
  };
  for (int y = 0; y < plain.Height; ++y) {
    const bool differs = !std::equal(plain.Row(y), plain.Row(y) + plain.Width, stamped.Row(y));
    EXPECT_TRUE(!differs || inStrip(y)) << "row " << y;
  }
}

// The peddler's buy-back offer is made from an equipment name at run time.
TEST_F(InstallationLint, BuyBackOffersFitTheTalkWindow) {
  ReadWeaponTable();
  ReadShieldTable();
  ReadArmourTable();
  ReadAccessoryTable();
  int16_t longest = 0;
  // An item code is 100 times the category plus the kind, so kind 5 of category 2 is 205.
  // Categories 0 and 3 have 21 kinds and the other two have 16. The loop keeps the code whose name
  // is widest in pixels, and only that name is put through the offer text; on a tie the earlier
  // code stays.
  for (int16_t category = 0; category <= 3; ++category) {
    const int16_t kinds = category == 0 || category == 3 ? 21 : 16;
    for (int16_t kind = 0; kind < kinds; ++kind) {
      const int16_t code = int16_t(100 * category + kind);
      if (gfx::TextWidth(ItemName(code)) > gfx::TextWidth(ItemName(longest))) longest = code;
    }
  }
  SCOPED_TRACE("item " + std::to_string(longest));
  ExpectFitsTheMessageWindow(BuyBackOfferText(longest));
}

TEST_F(InstallationLint, MapsStayWithinTheGamesRanges) {
  const auto enemies = Enemies();
  ReadWeaponTable();
  ReadShieldTable();
  ReadArmourTable();
  ReadAccessoryTable();
  ReadConsumableTable();
  // A found item of no table is never placed: the chest only says the bag is full.
  const auto namesAnItem = [](const std::string& arg) {
    // Splits the code the way it is built: 405 gives table 4, the consumables, and entry 5. The
    // checks run from left to right, so a negative code or one from 500 up is refused before it
    // can index the array of table sizes. Text that is not a number makes std::stoi throw, which
    // fails the test.
    const int code = std::stoi(arg);
    const std::array<size_t, 5> kinds{WeaponTable.size(), ShieldTable.size(), ArmourTable.size(),
                                      AccessoryTable.size(), ConsumableTable.size()};
    return code >= 0 && code / 100 < 5 && size_t(code % 100) < kinds[size_t(code / 100)];
  };
  std::set<std::string> mapFiles;
  for (const auto& e : fs::directory_iterator(kDat / "dat" / "map"))
    if (e.path().extension() == ".map") mapFiles.insert(e.path().filename().string());
  for (const std::string& name : MapNames()) {
    SCOPED_TRACE(name + ".map");
    // Journal pages keep map states only for the numbers 00-50 (and the tutorial's 099).
    ASSERT_EQ(name.size(), 3u);
    // The first character is the area, so d14 is checked as 14. The length assert above ensures
    // that there are digits left after it, and 099 is let through by name since its 99 is over the
    // limit.
    EXPECT_TRUE(name == "099" || std::stoi(name.substr(1)) <= 50);
    EXPECT_EQ(fs::file_size(kDat / "dat" / "map" / (name + ".mape")), 96u);
    const Map m = ReadMap(name);
    for (int i = 0; i < 32; ++i) {
      const MapEventRecord& r = m.Events[size_t(i)];
      SCOPED_TRACE("object " + std::to_string(i));
      EXPECT_TRUE(r.Kind >= 0 && r.Kind <= 35);
      EXPECT_TRUE(r.X >= 0 && r.X < kMapSize && r.Y >= 0 && r.Y < kMapSize);
      if (r.Present == -1) {
        EXPECT_LE(r.Facing, 3);
      }
      if (name[0] == 'd' && i == 30) {
        EXPECT_EQ(r.Present, 0);  // slot 30 is the water there
      }
    }
    // The random chest takes record 31 and keeps its trigger: it must open by examining.
    EXPECT_EQ(m.Events[31].Present, 0);
    EXPECT_EQ(m.Events[31].Trigger, 0);
    for (const MapEventRecord& r : m.Events)
      for (int c = 0; c < 25; ++c) {
        // An empty target is not judged here; the next test rejects it. The town is allowed by
        // name because it is no file of the map folder, where every name has three characters.
        if (r.Commands[c] == 0 && !r.Args(c, 0).empty() && r.Args(c, 0) != "town.map") {
          EXPECT_TRUE(mapFiles.contains(r.Args(c, 0))) << "goes to " << r.Args(c, 0);
        }
        if (r.Commands[c] == 13) ExpectFitsTheMessageWindow(r.Args(c, 0));
        if (r.Commands[c] == 6) {
          EXPECT_TRUE(namesAnItem(r.Args(c, 0))) << "gives " << r.Args(c, 0);
        }
      }
    for (int i = 0; i < kEnemySlots; ++i) {
      const EnemyPlacement& e = m.Enemies[size_t(i)];
      if (e.Active != -1) continue;
      SCOPED_TRACE("enemy " + std::to_string(i));
      // The position indexes the cells two lines below, so a bad one must end the test first.
      // Slots whose Active is not -1 are skipped, and their positions are never looked at.
      ASSERT_TRUE(e.X >= 0 && e.X < kMapSize && e.Y >= 0 && e.Y < kMapSize);
      EXPECT_TRUE(e.Kind >= 0 && size_t(e.Kind) < enemies.size()) << "kind " << e.Kind;
      EXPECT_NE(m.Cells(e.X, e.Y, kFloorLayer), kNoCell);
    }
  }
}

TEST_F(InstallationLint, MapsSitInTheirAreasRoomsAndHoldMapChangesOnlyWhereMeant) {
  ReadAreaRoomTable();
  for (const std::string& name : MapNames()) {
    SCOPED_TRACE(name + ".map");
    EXPECT_NE(std::string("0123456789abcd").find(name[0]), std::string::npos) << "area code";
    // Unused command slots hold 20: a 0 is a map change, which the auto-map marks as an exit.
    const Map m = ReadMap(name);
    for (int i = 0; i < kMapEventCount; ++i)
      for (int c = 0; c < 25; ++c)
        if (m.Events[size_t(i)].Commands[size_t(c)] == 0) {
          EXPECT_FALSE(m.Events[size_t(i)].Args(c, 0).empty()) << "record " << i << " slot " << c;
        }
    if (name == "099") continue;  // the tutorial belongs to no area map
    const int16_t area = AreaIndexOf(name + ".map", -1);
    ASSERT_TRUE(area >= 0 && area <= 13);
    // The count must be exactly 1: 0 means that the map has no room in its area's grid, and 2 that
    // it is entered twice.
    int rooms = 0;
    for (const std::string& room : AreaRoomTable[size_t(area)].Rooms.Items) rooms += room == name;
    EXPECT_EQ(rooms, 1) << "room entries in area " << area;
  }
}

// The first vaults show every kind of cell and object the exploration treats apart.
TEST_F(InstallationLint, TheFirstVaultsShowEveryKindOfCell) {
  const Map m = ReadMap("000");
  std::set<int> walls, floors;
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      floors.insert(m.Cells(x, y, kFloorLayer));
      for (int side = 0; side < 4; ++side) walls.insert(m.Cells(x, y, kWallLayer + side));
    }
  for (int code : {0, 1, 12, 37}) EXPECT_TRUE(walls.contains(code)) << "wall " << code;
  EXPECT_TRUE(floors.contains(60));
  // Neighbours each store their own side of a shared edge: side 2 of (x, y) and side 0 of (x + 1,
  // y). The edge is one-sided when both cells have a floor and exactly one of the two codes is 0
  // or 1. With 1 on the left and 37 on the right, the player can go left but not right.
  bool oneSided = false;
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x + 1 < kMapSize; ++x) {
      const bool floorsBoth =
          m.Cells(x, y, kFloorLayer) != kNoCell && m.Cells(x + 1, y, kFloorLayer) != kNoCell;
      const bool a = m.Cells(x, y, kWallLayer + 2) <= 1, b = m.Cells(x + 1, y, kWallLayer) <= 1;
      oneSided = oneSided || (floorsBoth && a != b);
    }
  // The same search for neighbours along y, where the shared edge is side 3 of the first cell and
  // side 1 of the next.
  for (int y = 0; y + 1 < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      const bool floorsBoth =
          m.Cells(x, y, kFloorLayer) != kNoCell && m.Cells(x, y + 1, kFloorLayer) != kNoCell;
      const bool a = m.Cells(x, y, kWallLayer + 3) <= 1, b = m.Cells(x, y + 1, kWallLayer + 1) <= 1;
      oneSided = oneSided || (floorsBoth && a != b);
    }
  EXPECT_TRUE(oneSided) << "a wall that blocks from one side only";
  bool bridge = false, emblem = false, exit = false;
  for (int i = 0; i < 32; ++i) {
    const MapEventRecord& r = m.Events[size_t(i)];
    if (r.Present != -1) continue;
    bridge = bridge || (r.WalkOver != 0 && m.Cells(r.X, r.Y, kFloorLayer) == kNoCell);
    emblem = emblem || r.Kind == 31;
    for (int c = 0; c < 20; ++c) exit = exit || r.Commands[size_t(c)] == 0;
  }
  EXPECT_TRUE(bridge) << "a floorless cell under a walk-over object";
  EXPECT_TRUE(emblem) << "a floor emblem";
  EXPECT_TRUE(exit) << "an exit";
  bool onStart = false;
  for (const EnemyPlacement& e : m.Enemies)
    onStart = onStart || (e.Active == -1 && e.X == 9 && e.Y == 2);
  EXPECT_TRUE(onStart) << "an enemy on the arrival cell";
}

// A place the station leads to: the map's base name and the cell where the player arrives.
struct StationMap {
  std::string Name;
  int X, Y;
};

TEST_F(InstallationLint, StationMapsStartOnFloorAndLeadBackToTown) {
  for (const StationMap& s :
       std::vector<StationMap>{{"000", 9, 2}, {"021", 8, 3}, {"035", 10, 3}}) {
    SCOPED_TRACE(s.Name);
    const Map m = ReadMap(s.Name);
    ASSERT_NE(m.Cells(s.X, s.Y, kFloorLayer), kNoCell);
    const auto reach = Reachable(m.Cells, m.Events, s.X, s.Y);
    EXPECT_GT(reach.size(), 60u) << "real corridors and rooms";
    // An object examined from a reachable cell takes the player to the town.
    bool exit = false;
    for (int i = 0; i < 32; ++i) {
      const MapEventRecord& r = m.Events[size_t(i)];
      bool town = false;
      for (int c = 0; c < 25; ++c)
        town = town || (r.Commands[c] == 0 && r.Args(c, 0) == "town.map");
      if (!town || r.Present != -1 || r.Trigger != 0) continue;
      // An object is examined from the cell in front of it, so the facing offset is taken away
      // from its position. An object at (9, 17) examined while facing 3 needs (9, 16) to be
      // reachable; one such side is enough.
      for (int side = 0; side < 4; ++side)
        exit = exit || reach.contains({r.X - kFacingX[side], r.Y - kFacingZ[side]});
    }
    EXPECT_TRUE(exit);
    std::set<int> kinds;
    for (const MapEventRecord& r : m.Events)
      if (r.Present == -1) kinds.insert(r.Kind);
    EXPECT_GE(kinds.size(), 3u) << "objects of several kinds";
  }
}

TEST_F(InstallationLint, TutorialMapCarriesTheLesson) {
  const Map m = ReadMap("099");
  const auto reach = Reachable(m.Cells, m.Events, 9, 2);
  // The whole corridor from the arrival cell to the last room must be walkable. The false wall
  // standing in column 9 does not break it, because Reachable counts an object that its own
  // examination removes as gone.
  for (int y = 2; y <= 16; ++y) EXPECT_TRUE(reach.contains({9, y})) << "(9, " << y << ")";
  const MapEventRecord& end = m.Events[1];
  EXPECT_EQ(end.Present, -1);
  EXPECT_EQ(end.Trigger, 0);
  EXPECT_EQ(end.X, 9);
  EXPECT_EQ(end.Y, 17);  // examined from (9, 16) facing 3
  const EnemyPlacement& tutor = m.Enemies[0];
  EXPECT_EQ(tutor.Active, -1);
  // The distance is counted in steps along the two axes, so (9, 12) and (8, 13) pass while the
  // diagonal (8, 12), at distance 2, fails.
  EXPECT_LE(std::abs(tutor.X - 9) + std::abs(tutor.Y - 13), 1);
  for (int i = 1; i < kEnemySlots; ++i) EXPECT_EQ(m.Enemies[size_t(i)].Active, 0);
  // Every rule of the map has its object: a kind-31 one, a step-on one against a
  // blocking wall of its cell, and a wall in the corridor that its own script removes.
  bool kind31 = false, plateByWall = false, falseWall = false;
  for (size_t i = 0; i < m.Events.size(); ++i) {
    const MapEventRecord& r = m.Events[i];
    if (r.Present != -1) continue;
    kind31 = kind31 || r.Kind == 31;
    if (r.Trigger == 1 && reach.contains({r.X, r.Y}))
      for (int side = 0; side < 4; ++side) {
        const uint8_t wall = m.Cells(r.X, r.Y, kWallLayer + side);
        plateByWall = plateByWall || wall == 0 || wall == 1;
      }
    bool removesItself = false;
    for (int c = 0; c < 25; ++c)
      removesItself = removesItself ||
                      (r.Commands[size_t(c)] == 8 && r.Args(size_t(c), 0) == std::to_string(i));
    // The script must name its own record's index, so a wall that some other object opens does not
    // count, and neither does one outside the corridor's column.
    falseWall = falseWall || (r.Trigger == 0 && r.WalkOver == 0 && r.X == 9 && removesItself);
  }
  EXPECT_TRUE(kind31);
  EXPECT_TRUE(plateByWall);
  EXPECT_TRUE(falseWall);
  // The tutorial battle needs shots in phase 0 and an escape gauge to fill.
  const EnemyRecord r = Enemies().at(size_t(tutor.Kind));
  // A choice counts only if it can come up at all, with a chance above 0, and is of kind 30 or
  // lower. Kinds 39 and 40, which the limits test also allows, do not count as shots here.
  bool shots = false;
  for (int c = 0; c < 6; ++c)
    shots = shots || (r.AttackChances(c, 0) > 0 && r.AttackKinds(c, 0) <= 30);
  EXPECT_TRUE(shots);
  EXPECT_GE(r.EscapeClicks, 1);
}

// The first slot of a record's script that runs scene `name`, or -1.
int SceneSlot(const MapEventRecord& r, const std::string& name) {
  for (int c = 0; c < 25; ++c)
    if (r.Commands[size_t(c)] == 16 && r.Args(size_t(c), 0) == name) return c;
  return -1;
}

TEST_F(InstallationLint, PuzzleMapsHoldTheirPlatesBlocksAndLevers) {
  const Map plates = ReadMap("316");
  const MapEventRecord& first = plates.Events[1];
  for (int n = 1; n <= 25; ++n) {
    SCOPED_TRACE("plate " + std::to_string(n));
    const MapEventRecord& r = plates.Events[size_t(n)];
    EXPECT_EQ(r.Present, -1);
    EXPECT_EQ(r.Trigger, 1);
    EXPECT_EQ(SceneSlot(r, "13"), 0);
    // The plates are numbered row by row in a 5 by 5 square that starts at plate 1. For plate 7,
    // (7 - 1) % 5 and (7 - 1) / 5 are both 1, so it lies one column right and one row down from
    // the first.
    EXPECT_EQ(r.X, first.X + (n - 1) % 5);
    EXPECT_EQ(r.Y, first.Y + (n - 1) / 5);
    EXPECT_EQ(plates.Cells(r.X, r.Y, kFloorLayer), kNoCell) << "plates have no floor";
  }
  EXPECT_GE(SceneSlot(plates.Events[kEntryScript], "14"), 0);
  // The retry button's two starts.
  EXPECT_NE(plates.Cells(9, 16, kFloorLayer), kNoCell);
  EXPECT_NE(plates.Cells(9, 8, kFloorLayer), kNoCell);
  bool exit = false, reset = false;
  for (const MapEventRecord& r : plates.Events) {
    const int store = SceneSlot(r, "16");
    // The search starts one slot after scene 16, so a map change placed before it in the script
    // does not count. Without that scene store is -1, and the condition keeps the loop from
    // running at all.
    for (int c = store + 1; store >= 0 && c < 25; ++c)
      exit = exit || (r.Commands[size_t(c)] == 0 && !r.Args(size_t(c), 0).empty());
    reset = reset || SceneSlot(r, "17") >= 0;
  }
  EXPECT_TRUE(exit) << "a way out that stores the layout first";
  EXPECT_TRUE(reset);

  const Map blocks = ReadMap("315");
  for (int b = 2; b <= 4; ++b) {
    EXPECT_EQ(blocks.Events[size_t(b)].Present, -1) << b;
    EXPECT_GE(blocks.Events[size_t(b)].X, 9) << b;
    EXPECT_LE(blocks.Events[size_t(b)].X, 11) << b;
  }
  // The solved layout is block 2 at x 9, block 3 at 11 and block 4 at 10. One block out of place
  // is enough to pass.
  EXPECT_FALSE(blocks.Events[2].X == 9 && blocks.Events[3].X == 11 && blocks.Events[4].X == 10)
      << "not solved from the start";
  for (int lever = 5; lever <= 10; ++lever) {
    EXPECT_EQ(blocks.Events[size_t(lever)].Trigger, 0) << lever;
    EXPECT_GE(SceneSlot(blocks.Events[size_t(lever)], "4"), 0) << lever;
  }
  EXPECT_EQ(blocks.Events[11].Present, -1) << "the reward";
}

// A scene takes the objects and enemies it names for granted: every map that runs one
// holds them, and every story scene is run somewhere so the story can be played.
TEST_F(InstallationLint, StoryMapsHoldWhatTheirScenesName) {
  const auto present = [](const Map& m, std::initializer_list<int> objects) {
    for (int o : objects) EXPECT_EQ(m.Events[size_t(o)].Present, -1) << "object " << o;
  };
  const auto enemies = [](const Map& m, int last) {
    for (int e = 0; e <= last; ++e) EXPECT_EQ(m.Enemies[size_t(e)].Active, -1) << "enemy " << e;
  };
  // A landing cell needs a floor and no present object. Objects that can be walked over are
  // refused as well, unlike in Reachable.
  const auto freeCell = [](const Map& m, int16_t x, int16_t y) {
    EXPECT_NE(m.Cells(x, y, kFloorLayer), kNoCell) << x << ", " << y;
    for (const MapEventRecord& r : m.Events)
      EXPECT_FALSE(r.Present == -1 && r.X == x && r.Y == y) << "an object on " << x << ", " << y;
  };
  std::set<std::string> run;
  for (const std::string& name : MapNames()) {
    SCOPED_TRACE(name + ".map");
    const Map m = ReadMap(name);
    for (const MapEventRecord& r : m.Events)
      for (int c = 0; c < 25; ++c) {
        if (r.Commands[size_t(c)] != 16) continue;
        const std::string scene = r.Args(size_t(c), 0);
        run.insert(scene);
        SCOPED_TRACE("scene " + scene);
        // Scenes 6, 7 and 8 need certain objects, enemies or a certain map; any other scene is
        // only noted as run.
        if (scene == "6") {
          enemies(m, 3);
          present(m, {5, 6, 7, 8});
        } else if (scene == "7") {
          present(m, {5});
        } else if (scene == "8") {
          enemies(m, 3);
          EXPECT_EQ(name, "421") << "the final defeat lands before the obelisk";
        }
      }
  }
  // These must each be run by some map. Scenes 4, 13, 14, 16 and 17 are looked for in
  // PuzzleMapsHoldTheirPlatesBlocksAndLevers.
  for (const char* scene : {"0", "1", "2", "5", "6", "7", "8", "9", "10", "11", "12", "18", "255"})
    EXPECT_TRUE(run.contains(scene)) << "scene " << scene << " runs nowhere";
  // The obelisk's landing and the final defeat's.
  freeCell(ReadMap("500"), 10, 18);
  freeCell(ReadMap("421"), 9, 10);
}

// One arrival to be searched: the map's base name without extension, and the cell the player lands
// on.
struct Entry {
  std::string Map;
  int X, Y;
};

// The whole world from the station: its destinations (the tutorial before the first), then
// every map change a reached map offers. A present exit that opens by examining is taken
// only when examinable from a cell the player reaches from where they came in; exits
// that scripts raise or that fire on stepping are taken as they stand.
TEST_F(InstallationLint, EveryMapIsReachedFromTheStationAndLandsOnFloor) {
  std::vector<Entry> todo = {{"099", 9, 2}, {"000", 9, 2}, {"021", 8, 3}, {"035", 10, 3}};
  // The scenes that change the map: the obelisk, and the final battle lost.
  const std::map<std::string, Entry> kSceneExits = {{"8", {"500", 10, 18}}, {"9", {"421", 9, 10}}};
  const auto enemies = Enemies();
  std::map<std::string, std::set<std::pair<int, int>>> entered;
  while (!todo.empty()) {
    const Entry e = todo.back();
    todo.pop_back();
    // An arrival is known by its map and cell together, so a map entered at a second cell is
    // searched again, because other exits may be reachable from there. A repeated arrival is
    // dropped, which ends the search even though maps lead back to each other.
    if (!entered[e.Map].insert({e.X, e.Y}).second) continue;
    SCOPED_TRACE(e.Map + ".map entered at " + std::to_string(e.X) + "," + std::to_string(e.Y));
    ASSERT_TRUE(fs::exists(kDat / "dat" / "map" / (e.Map + ".map")));
    const Map m = ReadMap(e.Map);
    ASSERT_NE(m.Cells(e.X, e.Y, kFloorLayer), kNoCell) << "lands on floor";
    const auto reach = Reachable(m.Cells, m.Events, e.X, e.Y);
    int exits = 0;
    for (const MapEventRecord& r : m.Events) {
      if (r.Present == -1 && r.Trigger == 0) {
        bool beside = false;
        for (int side = 0; side < 4; ++side)
          beside = beside || reach.contains({r.X - kFacingX[side], r.Y - kFacingZ[side]});
        // An exit out of reach from this arrival is not lost for good: another way into the same
        // map may still bring the player beside it.
        if (!beside) continue;
      }
      for (int c = 0; c < 25; ++c) {
        // A scene that changes the map does not give its landing place in the script's arguments,
        // so the place comes from kSceneExits.
        if (r.Commands[size_t(c)] == 16 && kSceneExits.contains(r.Args(size_t(c), 0))) {
          ++exits;
          todo.push_back(kSceneExits.at(r.Args(size_t(c), 0)));
        }
        if (r.Commands[size_t(c)] != 0 || r.Args(size_t(c), 0).empty()) continue;
        ++exits;
        const std::string to = r.Args(size_t(c), 0);
        // The town counts as a way out but is not searched further, since it has no map file here.
        if (to == "town.map") continue;
        ASSERT_EQ(to.size(), 7u) << to;
        // The arguments are the target file and the landing cell, so "024.map", "9" and "12"
        // become {"024", 9, 12}. The length of 7 asserted above is three characters of name plus
        // ".map".
        todo.push_back(
            {to.substr(0, 3), std::stoi(r.Args(size_t(c), 1)), std::stoi(r.Args(size_t(c), 2))});
      }
    }
    // The tutorial ends on its crystal, never by a map change.
    if (e.Map != "099") {
      EXPECT_GT(exits, 0) << "a way on or back";
    }
  }
  for (const std::string& name : MapNames()) EXPECT_TRUE(entered.contains(name)) << name;

  // Every area's map is reached: each room of the area-room table is a map of the world,
  // and every area number but 8 (which no area code gives) has a map.
  ReadAreaRoomTable();
  std::set<int16_t> areas;
  for (const std::string& name : MapNames())
    if (name != "099") areas.insert(AreaIndexOf(name + ".map", -1));
  for (int16_t area = 0; area <= 13; ++area) {
    if (area != 8) {
      EXPECT_TRUE(areas.contains(area)) << "area " << area;
    }
    for (const std::string& room : AreaRoomTable[size_t(area)].Rooms.Items) {
      if (!room.empty()) {
        EXPECT_TRUE(entered.contains(room)) << "room " << room;
      }
    }
  }

  // The ending's full-exploration medal: every map it lists is in the world.
  std::set<std::string> stateFiles;
  // Collects the state file name of each installed map, and the lookup passed below reports just
  // these as existing, as if the player had been everywhere. The first medal must then be earned,
  // which fails if it asks for a map that is not installed.
  for (const std::string& name : MapNames()) stateFiles.insert(MapStateFile(name, kWorkingSlot));
  GameStateType state{};
  ReportMedalsAtEnding(state, [&](const std::string& f) { return stateFiles.contains(f); });
  EXPECT_EQ(state.ReportMedals[0], 1);

  // Every enemy placed anywhere has its record, its battle picture and its map texture.
  std::set<int16_t> kinds;
  for (const std::string& name : MapNames())
    for (const EnemyPlacement& p : ReadMap(name).Enemies)
      if (p.Active == -1) kinds.insert(p.Kind);
  for (int16_t kind : kinds) {
    SCOPED_TRACE("enemy kind " + std::to_string(kind));
    ASSERT_TRUE(kind >= 0 && size_t(kind) < enemies.size());
    EXPECT_TRUE(fs::exists(kDat / "pic" / (enemies[size_t(kind)].Picture + ".bmp")));
    EXPECT_TRUE(fs::exists(kDat / "x" / "texture" / ("enemy" + std::to_string(kind) + ".bmp")));
  }
}

// An open side of a floor cell shows the cell beyond it: that cell needs a floor, or the
// view shows a hole where the map left a wall out. Meant exceptions: a cell beyond that
// holds an object (a door, stairs, a bridge, a block: the object is what the opening
// shows), a roofed cell without floor (a pit or a shaft, shown as a drop), and the void's
// maps, whose floors float in nothing.
TEST_F(InstallationLint, EveryOpeningLeadsOntoAFloor) {
  for (const std::string& name : MapNames()) {
    if (name[0] == '5') continue;
    SCOPED_TRACE(name + ".map");
    const Map m = ReadMap(name);
    const auto shown = [&m](int x, int y) {
      if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) return false;
      if (m.Cells(x, y, kFloorLayer) != kNoCell || m.Cells(x, y, kCeilingLayer) != kNoCell)
        return true;
      return std::any_of(m.Events.begin(), m.Events.end(), [x, y](const MapEventRecord& r) {
        return r.Present == -1 && r.X == x && r.Y == y;
      });
    };
    for (int y = 0; y < kMapSize; ++y)
      for (int x = 0; x < kMapSize; ++x) {
        if (m.Cells(x, y, kFloorLayer) == kNoCell) continue;
        for (int side = 0; side < 4; ++side)
          if (m.Cells(x, y, kWallLayer + side) == kNoCell) {
            EXPECT_TRUE(shown(x + kFacingX[side], y + kFacingZ[side]))
                << "(" << x << ", " << y << ") side " << side << " opens onto nothing";
          }
      }
  }
}

}  // namespace

// mkdata itself: a bad source stops it with the source named, and a player's saves and
// settings in an existing installation survive a rebuild.
class MkdataRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time apart. What an
    // earlier run left is removed first, so a test starts from an unchanged copy of the content
    // and no output. Some tests call SetUp again to get back to this point.
    root_ = fs::temp_directory_path() / ("mkdata_run_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(fs::path(TOLVANE_SOURCE_DIR) / "content", root_ / "content",
             fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }
  // Runs mkdata through the shell and returns the status from std::system, which is 0 on success;
  // on failure it is only known not to be 0. The messages go to a file in the private folder,
  // which is read back only if the caller passes a string for them.
  int Run(std::string* errors = nullptr) {
    const fs::path log = root_ / "stderr.txt";
    const std::string cmd = (fs::path(TOLVANE_BINARY_DIR) / "mkdata").string() + " " +
                            (root_ / "content").string() + " " + (root_ / "dat").string() + " 2> " +
                            log.string();
    const int rc = std::system(cmd.c_str());
    if (errors != nullptr) {
      const auto b = Bytes(log);
      *errors = std::string(b.begin(), b.end());
    }
    return rc;
  }
  void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    const auto b = Bytes(file);
    std::string text(b.begin(), b.end());
    const auto at = text.find(from);
    // Only the first match is replaced. When the text is not found the source stays as it was and
    // the failure is recorded here, which points to an outdated search text and not to mkdata.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before mkdata starts.
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path root_;
};

TEST_F(MkdataRun, KeepsAPlayersSavesAndSettings) {
  fs::create_directories(root_ / "dat" / "save");
  // Sixteen bytes is the size of config.dat, and their value differs from the design settings, so
  // a rewritten file would show in the comparison below.
  const std::vector<uint8_t> mine(16, 7);
  std::ofstream(root_ / "dat" / "config.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(mine.data()), 16);
  std::ofstream(root_ / "dat" / "save" / "save00.dlq") << "journal";
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Bytes(root_ / "dat" / "config.dat"), mine);
  EXPECT_EQ(fs::file_size(root_ / "dat" / "save" / "save00.dlq"), 7u);
}

TEST_F(MkdataRun, WritesTheDesignSettingsWhenThereAreNone) {
  ASSERT_EQ(Run(), 0);
  const ConfigRecordType r = ConfigFromBytes(Bytes(root_ / "dat" / "config.dat"));
  EXPECT_EQ(r.BackDepth, 25);
  EXPECT_EQ(r.MusicVolume, 100);
  EXPECT_EQ(r.EffectVolume, 50);
  EXPECT_EQ(r.ScreenMode + r.ShowMouse + r.FogOff + r.ShowArrows + r.SkipStartDialog, 0);
  EXPECT_TRUE(fs::is_directory(root_ / "dat" / "save"));
  EXPECT_TRUE(fs::is_empty(root_ / "dat" / "save"));
}

// One deliberate error: a source file under the content folder, the text to look for in it and the
// text that makes it wrong.
struct BadSource {
  const char* File;
  const char* From;
  const char* To;
};

TEST_F(MkdataRun, StopsOnABadSourceNamingIt) {
  const std::vector<BadSource> cases = {
      {"talk/talk.txt", "65 まいどあり。@", "65 まいどあり。"},              // no end mark
      {"tables/weapons.json", "\"Reach\": 60", "\"Reach\": 5"},              // below 10
      {"tables/enemies.json", "\"Attack\": 4,", "\"Attack\": 400,"},         // above 327
      {"maps/099.txt", "enemy 0 at 9 13 kind 0", "enemy 0 at 9 13 kind x"},  // not a number
      {"maps/000.txt", "kind 13 facing 2", "kind 36 facing 2"},              // no such model
      {"music/dolor.json", "\"D3:4 |", "\"D3:5 |"},                          // tracks differ
  };
  for (const BadSource& c : cases) {
    SCOPED_TRACE(c.File);
    // Called again for each case to bring back unchanged sources. Otherwise the errors would pile
    // up, and a later case could fail because of an earlier file.
    SetUp();
    Replace(root_ / "content" / c.File, c.From, c.To);
    std::string errors;
    EXPECT_NE(Run(&errors), 0);
    // Only the bare file name is looked for, so the message may give the path in any form.
    EXPECT_NE(errors.find(fs::path(c.File).filename().string()), std::string::npos) << errors;
  }
}

// The generated maps come out the same on every run; a hand-made source takes a map's
// place, and the stairs into it land on its arrival cell, which mkdata must know.
TEST_F(MkdataRun, GeneratesTheSameWorldAndGivesWayToHandMadeMaps) {
  const fs::path maps = root_ / "content" / "maps";
  // 024.map has a hand-made source: the generated world gives way to it.
  ASSERT_TRUE(fs::exists(maps / "024.txt"));
  ASSERT_EQ(Run(), 0);
  const fs::path built = kDat / "dat" / "map", made = root_ / "dat" / "dat" / "map";
  for (const char* name : {"001.map", "a05.map", "d14.map", "001.mape"}) {
    EXPECT_EQ(Bytes(made / name), Bytes(built / name)) << name;
  }
  EXPECT_EQ(Bytes(made / "024.map"), Bytes(built / "024.map"));
  MapCellsType cells;
  std::array<MapEventRecord, kMapEventCount> events;
  ParseMapFile(Bytes(made / "023.map"), "023.map", cells, events);
  bool lands = false;
  for (const MapEventRecord& r : events)
    for (size_t c = 0; c < r.Commands.size(); ++c)
      lands = lands || (r.Commands[c] == 0 && r.Args(c, 0) == "024.map" && r.Args(c, 1) == "9" &&
                        r.Args(c, 2) == "12");
  EXPECT_TRUE(lands) << "023.map's stairs land on 024.map's arrival cell";

  SetUp();
  fs::copy_file(maps / "012.txt", maps / "013.txt");
  std::string errors;
  EXPECT_NE(Run(&errors), 0);
  EXPECT_NE(errors.find("013.map"), std::string::npos) << errors;
}
