// Loading the sample installation's maps: the map-state file, the scene, the area's
// music, light, water and backdrop, the room, the ticker, broken placements; the random
// chest's rules and the area index; the auto-map and its marker.
#include "dungeon/map_loader.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/config_record.h"
#include "common/data_error.h"
#include "common/random.h"
#include "dungeon/exploration.h"
#include "dungeon/wandering_enemies.h"
#include "game/title_screen.h"
#include "shell/data_tables.h"
#include "shell/headless_game.h"
#include "shell/object_models.h"
#include "shell/view3d.h"
#include "world/areas.h"
#include "world/game_data.h"
#include "world/map_files.h"
#include "world/map_state.h"

namespace {

using test_support::TempProgramFolder;

// Copies the sample installation into a temporary folder, starts the game's systems on it and lets
// each test load maps through the real loader. A test calls Load, which places the player and then
// runs LoadMap, and reads the outcome from the globals the loader fills: MapState, MapEvents,
// MapEnemies, the frame arrays, the picture and sound slots. Saved map states pass between loads
// as files in the folder's save directory, so a test can write, damage or remove one before the
// next Load. These globals outlive a test, which is why SetUp resets them.
class LoadedMap : public test_support::HeadlessGame {
 protected:
  // The folder comes first because the configuration, the game data and the models are read from
  // it. The globals are reset last, so that nothing loaded or left by an earlier test shows in
  // them.
  void SetUp() override {
    HeadlessGame::SetUp();
    folder = std::make_unique<TempProgramFolder>("dungeon");
    folder->CopySampleInstallation();
    ConfigRecord = ReadConfigFile();
    InitDirectX();
    LoadGameData();
    LoadObjectModels();
    GameState = GameStateType{};
    GameState.CurrentMapName = "town.map";
    // The chest tests use 99 as well: with it equipped the random chest keeps its plain chance.
    GameState.EquippedAccessory = 99;
    MapState = MapStateType{};
    MapEnemies = {};
  }
  // Undoes SetUp backwards: the models go while the graphics system they were loaded under still
  // runs.
  void TearDown() override {
    ReleaseObjectModels();
    ShutdownSystem();
    HeadlessGame::TearDown();
  }
  // The position must be set before LoadMap, because loading depends on it: an enemy placed on the
  // arrival cell is left out, and the water surface is put on the player's cell. Coordinates
  // narrow to uint8_t, so they must not be negative.
  void Load(const std::string& name, int x, int y, int facing = 3) {
    GameState.PlayerTileX = uint8_t(x);
    GameState.PlayerTileY = uint8_t(y);
    GameState.PlayerFacing = uint8_t(facing);
    LoadMap(name);
  }
  // The suffix follows the whole map name, extension included: "000.map" gives "save/000.mapl5".
  std::string StatePath(const std::string& map) const {
    return folder->Dat("save/" + map + "l5").string();
  }
  std::vector<uint8_t> StateFile(const std::string& map) const {
    return ReadGameFileIfExists("\\dat\\save\\" + map + "l5");
  }
  // Compares each axis on its own with an absolute tolerance, enough for positions that are small
  // multiples of a half.
  static bool Near(const rm::Vec3& v, float x, float y, float z) {
    return std::abs(v.x - x) < 1e-4f && std::abs(v.y - y) < 1e-4f && std::abs(v.z - z) < 1e-4f;
  }
};

TEST_F(LoadedMap, TheFirstLoadWritesTheStateAndAReloadKeepsRemovedObjects) {
  Load("000.map", 9, 2);
  const std::vector<uint8_t> first = StateFile("000.map");
  // 32 object flags of two bytes make 64, and the 20 by 20 auto-map cells one byte each: 64 + 400
  // = 464.
  ASSERT_EQ(first.size(), 464u);
  const MapStateType state = ParseMapState(first, "000.mapl5");
  // The map's own objects fill records 0 to 24, so those flags start at -1 and the unused ones at
  // 0.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(state.EventObjectFlags[size_t(i)], i <= 24 ? -1 : 0) << i;
  for (uint8_t v : state.AutomapGrid.Items) EXPECT_EQ(v, 0);

  // Object 13 removed and the start seen, as a script and the auto-map would leave them.
  MapState.EventObjectFlags[13] = 0;
  // Auto-map columns run against the map's x: the start cell (9, 2) is column 19 - 9 = 10, row 2.
  MapState.AutomapGrid(10, 2) = 1;
  SaveMapState();
  Load("000.map", 9, 2);
  // The flag from the file overrides the map file's own record, and an absent object gets no
  // frame. Object 12 shows that its neighbour is not affected.
  EXPECT_EQ(MapEvents[13].Present, 0);
  EXPECT_FALSE(EventObjectFrames[13]);
  EXPECT_TRUE(EventObjectFrames[12]);
  EXPECT_EQ(MapState.AutomapGrid(10, 2), 1);
  EXPECT_EQ(StateFile("000.map"), MapStateBytes(MapState));
}

TEST_F(LoadedMap, AStateFileIsUsedWholeAndADamagedOneIsAnErrorNamingIt) {
  MapStateType saved;
  saved.EventObjectFlags.fill(-1);
  saved.EventObjectFlags[1] = 0;
  // Opposite corners, so that a shifted or shortened grid would lose at least one of the marks.
  saved.AutomapGrid(0, 0) = 1;
  saved.AutomapGrid(19, 19) = 2;
  const std::vector<uint8_t> whole = MapStateBytes(saved);
  std::vector<uint8_t> longer = whole;
  longer.resize(500, 7);  // what follows the state is not read
  std::vector<uint8_t> flipped = whole;
  // Flags are little-endian 16-bit values, so object 3's starts at 3 * 2 = 6, and the bytes 00 FD
  // read as 0xFD00.
  flipped[6] = 0x00;  // object 3's flag: 0xFD00, the -768 of a flipped byte
  flipped[7] = 0xFD;
  std::vector<uint8_t> marked = whole;
  // Past the 64 flag bytes, cell (5, 7) lies at 5 + 20 * 7 = 145, hence the offset 209 in the
  // expected message.
  marked[64 + 5 + 20 * 7] = 3;
  struct Case {
    const char* What;
    std::vector<uint8_t> File;
    const char* Error;  // nullptr: used
  };
  const Case cases[] = {
      {"whole", whole, nullptr},
      {"longer", longer, nullptr},
      {"empty", {}, "holds 0 bytes, a map state needs 464"},
      {"one byte short", std::vector<uint8_t>(whole.begin(), whole.end() - 1), "holds 463 bytes"},
      {"flipped flag", flipped, "object 3's flag is -768, not -1 or 0, at offset 6"},
      {"unknown mark", marked, "auto-map cell (5, 7) is 3, not 0, 1 or 2, at offset 209"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    folder->Write("save/000.mapl5", c.File);
    if (!c.Error) {
      Load("000.map", 9, 2);
      // Object 1 is present in the map file, so a 0 here can only come from the state file.
      EXPECT_EQ(MapEvents[1].Present, 0);
      EXPECT_EQ(MapState.AutomapGrid(0, 0), 1);
      EXPECT_EQ(MapState.AutomapGrid(19, 19), 2);
      // A state that was read is not written back in another form: the longer file keeps all its
      // 500 bytes.
      EXPECT_EQ(StateFile("000.map"), c.File);
      continue;
    }
    try {
      Load("000.map", 9, 2);
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      // Position 0 means the message begins with the file's path and the expected text; whatever
      // follows is free.
      EXPECT_EQ(std::string(e.what()).find(StatePath("000.map") + ": " + c.Error), 0u) << e.what();
    }
    EXPECT_EQ(StateFile("000.map"), c.File) << "left for the player to see";
  }
  // No file: the map's own objects, written at once.
  std::filesystem::remove(StatePath("000.map"));
  // The marks and the cleared flag of the earlier loads must not survive in memory once their file
  // is gone.
  Load("000.map", 9, 2);
  EXPECT_EQ(MapEvents[1].Present, -1);
  EXPECT_EQ(MapState.AutomapGrid(0, 0), 0);
  EXPECT_EQ(StateFile("000.map").size(), 464u);
}

TEST_F(LoadedMap, TheSceneHoldsCellsWallsObjectsAndEnemiesOnTheirCells) {
  Load("000.map", 9, 2);
  // The enemy placed on the arrival cell never appears; the others stand on their cells.
  EXPECT_EQ(MapEnemies[5].Active, 0);
  EXPECT_FALSE(EnemyFrames[5]);
  // Enemy 5 is left out because its cell is the arrival cell (9, 2); another arrival cell would
  // change this list.
  for (int i : {0, 1, 2, 3, 4, 6, 7}) {
    SCOPED_TRACE(i);
    const WanderingEnemy& e = MapEnemies[size_t(i)];
    ASSERT_EQ(e.Active, -1);
    ASSERT_TRUE(EnemyFrames[size_t(i)]);
    // One map cell is 4 scene units, and Bob counts hundredths of a unit: an enemy on (5, 3) with
    // Bob 7 stands at (20, 0.07, 12).
    EXPECT_TRUE(Near(EnemyFrames[size_t(i)].GetPosition(SceneFrame), 4.0f * e.X, e.Bob / 100.0f,
                     4.0f * e.Y));
    EXPECT_EQ(e.Speed, 1);
    // These values are held to ranges, both ends included, not to fixed numbers.
    EXPECT_TRUE(e.TurnChance >= 10 && e.TurnChance <= 34);
    EXPECT_TRUE(e.Bob >= 0 && e.Bob <= 9);
    // Directions are stored as integers ten times the table's step for the heading.
    EXPECT_EQ(e.FacingX, 10 * kFacingX[e.Heading]);
    EXPECT_EQ(e.FacingZ, 10 * kFacingZ[e.Heading]);
  }
  for (int i = 8; i < 12; ++i) EXPECT_FALSE(EnemyFrames[size_t(i)]);
  // Cells: floor and ceiling, a bridge cell with only its ceiling, nothing at all.
  ASSERT_TRUE(CellFrames(9, 2));
  EXPECT_EQ(CellFrames(9, 2).VisualCount(), 2);
  EXPECT_TRUE(Near(CellFrames(9, 2).GetPosition(SceneFrame), 36, 0, 8));
  ASSERT_TRUE(CellFrames(9, 11));
  EXPECT_EQ(CellFrames(9, 11).VisualCount(), 1);
  EXPECT_FALSE(CellFrames(0, 0));
  // The drawn archway of code 12 on (9, 4)'s side 3, the bare panel of 37 on (7, 3)'s side 0.
  ASSERT_TRUE(WallFrames(9, 4, 3));
  // A wall stands half a cell, 2 units, from its cell's centre towards its side. Cell (9, 4) is
  // centred on z = 16, so side 3 is at 18; below, cell (7, 3) is centred on x = 28, so side 0 is
  // at 26.
  EXPECT_TRUE(Near(WallFrames(9, 4, 3).GetPosition(SceneFrame), 36, 0, 18));
  ASSERT_TRUE(WallFrames(7, 3, 0));
  EXPECT_TRUE(Near(WallFrames(7, 3, 0).GetPosition(SceneFrame), 26, 0, 12));
  EXPECT_FALSE(WallFrames(9, 2, 0));
  // Objects: present ones only, on their cells, showing their kind's shared model.
  for (int i = 0; i < 32; ++i) {
    SCOPED_TRACE(i);
    const MapEventRecord& r = MapEvents[size_t(i)];
    if (i == 31) continue;  // the random chest may be there
    // An assertion that stops the test, since the checks below use the frame.
    ASSERT_EQ(bool(EventObjectFrames[size_t(i)]), r.Present == -1);
    if (r.Present != -1) continue;
    // The frame must show the very entry of ObjectMeshes, not a model of its own, so the models
    // have to outlive the scene.
    EXPECT_TRUE(EventObjectFrames[size_t(i)].ShowsVisual(ObjectMeshes[size_t(r.Kind)]));
    const float y = r.Kind == 31 ? 0.5f : 0.0f;
    EXPECT_TRUE(
        Near(EventObjectFrames[size_t(i)].GetPosition(SceneFrame), 4.0f * r.X, y, 4.0f * r.Y));
  }
  EXPECT_EQ(CurrentMusicName, "grave.mid");
  EXPECT_EQ(SkyFlag, 0);
  // The auto-map picture: 20 cells of 4 pixels each.
  EXPECT_EQ(PictureSlot[6].Width, 80);
  EXPECT_EQ(PictureSlot[8].Width, 120);
  EXPECT_EQ(PictureSlot[8].Height, 144);
}

TEST_F(LoadedMap, EachAreaHasItsMusicWaterBackdropAndRoom) {
  struct Case {
    const char* Map;
    int X, Y;
    const char* Music;  // "" stopped
    bool Water;
    // Derived from the effect volume: 50 * 60 - 5000 is -2000 for c00.map and 50 * 90 - 5000 is
    // -500 for d00.map, the louder of the two.
    int32_t WaterCentibels;
    int16_t Sky;
    bool WaterSurface;
    int16_t Area, RoomX, RoomY;
  };
  // EffectVolume 50 in the sample settings.
  const Case cases[] = {
      {"000.map", 9, 2, "grave.mid", false, 0, 0, false, 0, 0, 0},
      {"012.map", 9, 11, "grave.mid", false, 0, 0, false, 0, 2, 2},
      {"114.map", 9, 13, "cave.mid", false, 0, 0, false, 1, 4, 2},
      {"300.map", 9, 12, "templo.mid", false, 0, -1, false, 5, 0, 0},
      {"402.map", 9, 14, "sanctuary.mid", false, 0, -1, false, 6, 2, 0},
      {"500.map", 9, 12, "", false, 0, -1, false, 7, 0, 0},
      {"c00.map", 9, 14, "water.mid", true, 50 * 60 - 5000, 0, false, 12, 0, 0},
      {"d00.map", 9, 12, "water.mid", true, 50 * 90 - 5000, 0, true, 13, 0, 0},
      {"000.map", 9, 2, "grave.mid", false, 0, 0, false, 0, 0, 0},  // the water stops
  };
  // The water volumes in the table hold only for this setting.
  ASSERT_EQ(ConfigRecord.EffectVolume, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Map);
    // No row expects room 9, so a load that left the old room in place would fail below.
    GameState.PlayerRoomX = GameState.PlayerRoomY = 9;
    GameState.VisitedRooms = {};
    Load(c.Map, c.X, c.Y);
    // For 500.map only silence is required; which name CurrentMusicName then holds is not checked.
    EXPECT_EQ(machine->Recorder().MusicPlaying(), *c.Music != 0);
    if (*c.Music) {
      EXPECT_EQ(CurrentMusicName, c.Music);
    }
    // Checked on dry maps too: the last row comes straight after d00.map, so the water sound must
    // have been unloaded by then.
    EXPECT_EQ(SoundSlot[31].Loaded, c.Water);
    if (c.Water) {
      EXPECT_EQ(SoundSlot[31].FileName, "45.wav");
      EXPECT_EQ(machine->Recorder().Slot(31).Centibels, c.WaterCentibels);
      EXPECT_TRUE(machine->Recorder().Slot(31).Playing);
      EXPECT_TRUE(machine->Recorder().Slot(31).Looped);
    }
    EXPECT_EQ(SkyFlag, c.Sky);
    if (c.Sky == -1) {
      EXPECT_EQ(PictureSlot[7].Width, 320);
    }
    if (c.WaterSurface) {
      ASSERT_TRUE(EventObjectFrames[30]);
      // The surface uses object slot 30 and lies one unit above the player's arrival cell.
      EXPECT_TRUE(Near(EventObjectFrames[30].GetPosition(SceneFrame), 4.0f * c.X, 1, 4.0f * c.Y));
    }
    EXPECT_EQ(GameState.AreaIndex, c.Area);
    EXPECT_EQ(GameState.PlayerRoomX, c.RoomX);
    EXPECT_EQ(GameState.PlayerRoomY, c.RoomY);
    EXPECT_EQ(GameState.VisitedRooms[size_t(c.Area)](size_t(c.RoomX), size_t(c.RoomY)), 1);
    EXPECT_EQ(GameState.CurrentMapName, c.Map);
  }
}

// Copies of the first vaults under other names.
TEST_F(LoadedMap, StoryMapsRaiseTheStageAndTheDivineDepthsMarkTheirVariable) {
  // All three have the same contents, so differences in the outcome come from the name alone. Each
  // needs both its map and its enemy placement file.
  for (const char* name : {"024", "034", "600"}) {
    for (const char* ext : {".map", ".mape"}) {
      const std::vector<uint8_t> bytes = ReadGameFile(std::string("\\dat\\dat\\map\\000") + ext);
      folder->Write(std::string("dat/map/") + name + ext, bytes);
    }
  }
  struct Case {
    const char* Map;
    uint8_t Before, After;
  };
  // The stage is raised to 3 but never lowered: 1 and 2 become 3, while 5 stays. 600.map leaves it
  // alone and sets variable 28 instead.
  for (const Case& c : {Case{"024.map", 1, 3}, Case{"034.map", 2, 3}, Case{"024.map", 5, 5},
                        Case{"600.map", 1, 1}}) {
    SCOPED_TRACE(std::string(c.Map) + " " + std::to_string(c.Before));
    GameState.StoryStage = c.Before;
    GameState.EventVars[28] = 0;
    Load(c.Map, 9, 2);
    EXPECT_EQ(GameState.StoryStage, c.After);
    EXPECT_EQ(GameState.EventVars[28], c.Map[0] == '6' ? 1 : 0);
    EXPECT_EQ(GameState.AreaIndex, c.Map[0] == '6' ? 7 : 4);
    if (c.Map[0] == '6') {
      EXPECT_EQ(CurrentMusicName, "divined_terror.mid");
    }
  }
}

TEST_F(LoadedMap, StepsSinkWarpsRiseToTheirOwnPlaceAndEmblemsFloat) {
  MapCellsType cells;
  std::array<MapEventRecord, kMapEventCount> events;
  ParseMapFile(ReadGameFile("\\dat\\dat\\map\\000.map"), "000.map", cells, events);
  struct Placed {
    int Record;
    int16_t Kind;
    uint8_t Facing;
    float X, Y, Z;
  };
  // Record 6 stands on (7, 1), record 9 on (11, 18), record 12 on (9, 8), record 13 on (10, 16).
  const Placed placed[] = {{6, 2, 3, 28, -4, 4},
                           {9, 12, 1, 36, 4, 36},
                           {12, 31, 4, 36, 0.5f, 32},
                           {13, 27, 2, 40, 0, 64}};
  for (const Placed& p : placed) {
    events[size_t(p.Record)].Kind = p.Kind;
    events[size_t(p.Record)].Facing = p.Facing;
  }
  // Written under a name of its own, so that no saved state for 000.map can switch any of these
  // objects off.
  folder->Write("dat/map/001.map", MapFileBytes(cells, events));
  folder->Write("dat/map/001.mape", ReadGameFile("\\dat\\dat\\map\\000.mape"));
  Load("001.map", 9, 2);
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.Record);
    ASSERT_TRUE(EventObjectFrames[size_t(p.Record)]);
    EXPECT_TRUE(Near(EventObjectFrames[size_t(p.Record)].GetPosition(SceneFrame), p.X, p.Y, p.Z));
    EXPECT_TRUE(EventObjectFrames[size_t(p.Record)].ShowsVisual(ObjectMeshes[size_t(p.Kind)]));
  }
  // The spins move nothing.
  SceneFrame.Move(1.0f);
  EXPECT_TRUE(Near(EventObjectFrames[9].GetPosition(SceneFrame), 36, 4, 36));
}

TEST_F(LoadedMap, TheTickerNamesANewAreaOnly) {
  struct Case {
    const char* From;
    const char* To;
    bool Ticker;
  };
  const Case cases[] = {
      {"016.map", "000.map", false},
      {"016.map", "114.map", true},
      {"town.map", "300.map", true},
      {"", "000.map", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.From) + " -> " + c.To);
    ClearTickerMessages();
    GameState.CurrentMapName = c.From;
    Load(c.To, 9, 12);
    // A ticker needs both a change of area and a name for the new one. 016.map to 000.map stays
    // within area 0 and shows nothing, while an empty previous map counts as another area.
    EXPECT_EQ(TickerLines[0].Active == -1,
              c.Ticker && !LocationNameOf(std::string(1, c.To[0])).empty());
    if (c.Ticker) {
      EXPECT_EQ(TickerLines[0].Text, LocationNameOf(std::string(1, c.To[0])));
    }
  }
}

TEST_F(LoadedMap, BrokenPlacementsAndObjectsEndTheLoadNamingTheMap) {
  struct Case {
    const char* What;
    EnemyPlacement Placement;
    int16_t ObjectKind;
  };
  // A placement reads x, y, enemy kind, active flag. The last row's enemy is inactive, so only the
  // object kind 36 can end that load.
  const Case cases[] = {
      {"an enemy off the grid", {25, 3, 0, -1}, 13},
      {"an enemy kind without a record", {5, 5, 500, -1}, 13},
      {"an object kind outside 0-35", {5, 5, 0, 0}, 36},
  };
  // Starts from the sample's 000.map and changes two things: the kind of object 13, which is
  // present there, and enemy slot 3.
  auto writeMap = [this](int16_t objectKind, const EnemyPlacement& placement) {
    MapCellsType cells;
    std::array<MapEventRecord, kMapEventCount> events;
    ParseMapFile(ReadGameFile("\\dat\\dat\\map\\000.map"), "000.map", cells, events);
    events[13].Kind = objectKind;
    folder->Write("dat/map/001.map", MapFileBytes(cells, events));
    EnemyPlacementList enemies{};
    enemies[3] = placement;
    folder->Write("dat/map/001.mape", EnemyPlacementBytes(enemies));
  };
  // An empty slot is never looked at, whatever it holds; nor is a removed object.
  writeMap(13, {-1, 30, 500, 0});
  EXPECT_NO_THROW(Load("001.map", 9, 2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    writeMap(c.ObjectKind, c.Placement);
    try {
      Load("001.map", 9, 2);
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      // Only the map's name is required; the rest of the wording is free.
      EXPECT_NE(std::string(e.what()).find("001.map"), std::string::npos) << e.what();
    }
  }
}

TEST_F(LoadedMap, TheAutomapMarksVisitedCellsAndExitsAndDrawsTheMarker) {
  Load("000.map", 9, 2);
  // Distinct marker cells in picture slot 0.
  for (int f = 0; f < 4; ++f)
    FillRectOnSlot(0, uint8_t(40 * f), 200, 40, int16_t(16 + 4 * f), 76, 4, 4);
  struct Case {
    int X, Y, F;
    int ScreenX, ScreenY;
  };
  // The auto-map's corner is at (232, 160) with 4 pixels a cell and x mirrored: (9, 2) gives 232 +
  // 4 * 10 = 272 and 160 + 4 * 2 = 168. The first two rows are opposite corners of the grid.
  const Case cases[] = {{19, 0, 0, 232, 160}, {0, 19, 1, 308, 236}, {9, 2, 3, 272, 168}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + ", " + std::to_string(c.Y));
    MapState.AutomapGrid.Items.fill(0);
    // Repaints the picture from the emptied grid; clearing the grid alone would leave the last
    // case's pixels behind.
    RedrawAutomap();
    GameState.PlayerTileX = uint8_t(c.X);
    GameState.PlayerTileY = uint8_t(c.Y);
    GameState.PlayerFacing = uint8_t(c.F);
    UpdateAutomap();
    // Checked in the saved bytes, which fixes the file's layout as well: (9, 2) is byte 64 + 10 +
    // 40 = 114.
    EXPECT_EQ(MapStateBytes(MapState)[size_t(64 + (19 - c.X) + 20 * c.Y)], 1);
    EXPECT_EQ(PictureSlot[6].Row(4 * c.Y)[4 * (19 - c.X)], ConvertRgbToPixel(0x00E86000));
    EXPECT_EQ(BackBuffer.Row(c.ScreenY)[c.ScreenX], PictureSlot[0].Row(76)[16 + 4 * c.F]);
    // The far corner of the 4 by 4 marker; with the near corner above, it shows a whole cell was
    // copied from the player's facing.
    EXPECT_EQ(BackBuffer.Row(c.ScreenY + 3)[c.ScreenX + 3], PictureSlot[0].Row(79)[19 + 4 * c.F]);
  }
}

TEST_F(LoadedMap, ExitMarksGoToTheFirstNearbyObjectWithAMapChange) {
  struct Case {
    const char* What;
    std::function<void()> Arrange;
    uint8_t Mark;  // on (9, 1), the stairs' cell
  };
  const Case cases[] = {
      {"the stairs", [] {}, 2},
      {"only command 20 is a map change",
       [] {
         // Command code 0 is the map change and 20 serves as filler. Only slots 0 to 19 are
         // searched, so a 0 in slot 20 is not seen.
         MapEvents[0].Commands.fill(20);
         MapEvents[0].Commands[20] = 0;
       },
       0},
      {"command 19",
       [] {
         // Slot 19 is the last one searched.
         MapEvents[0].Commands.fill(20);
         MapEvents[0].Commands[19] = 0;
       },
       2},
      {"a removed exit", [] { MapEvents[0].Present = 0; }, 0},
      {"another exit further on in index order",
       [] {
         MapEvents[0].Present = 0;
         MapEvents[7].Commands[0] = 0;
         MapEvents[7].X = 9;
         MapEvents[7].Y = 1;
       },
       2},
      {"a nearer object in index order hides it",
       [] {
         // Both objects are one step from the player. Record 5 comes first by index and has no map
         // change, so the search ends there and record 7 is not reached.
         MapEvents[0].Present = 0;
         MapEvents[5].Commands.fill(20);
         MapEvents[5].X = 8;
         MapEvents[5].Y = 2;
         MapEvents[7].Commands[0] = 0;
         MapEvents[7].X = 9;
         MapEvents[7].Y = 1;
       },
       0},
      // The stairs, pushed off the grid, still end the search: the exit after them in
      // index order gets no mark, and nothing is written off the grid.
      {"an object pushed off the grid ends the search unmarked",
       [] {
         MapEvents[0].Y = -1;  // beside (9, 0)
         MapEvents[7].Commands[0] = 0;
         MapEvents[7].X = 9;
         MapEvents[7].Y = 1;
         GameState.PlayerTileY = 0;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Reloading restores the objects the previous case rearranged. It relies on the state file
    // being removed at the loop's end; otherwise the old flags and marks would be read back.
    Load("000.map", 9, 2);
    c.Arrange();
    UpdateAutomap();
    EXPECT_EQ(MapState.AutomapGrid(10, 1), c.Mark);
    // Standing on the marked cell keeps the mark.
    if (c.Mark == 2) {
      // Cell (10, 1) starts at pixel row 4, column 40. Exits have a colour of their own, unlike
      // visited cells.
      EXPECT_EQ(PictureSlot[6].Row(4)[40], ConvertRgbToPixel(0x0000E8E8));
      GameState.PlayerTileY = 1;
      UpdateAutomap();
      EXPECT_EQ(MapState.AutomapGrid(10, 1), 2);
    }
    std::filesystem::remove(StatePath("000.map"));
  }
}

// --- the chest and the area index, on a map held in memory ---

class Chest : public testing::Test {
 protected:
  void SetUp() override {
    // With no floor anywhere, a chest can only land on cells a test opens.
    MapCells.Bytes.fill(kNoCell);
    MapEvents = {};
    // Puts all records on (0, 0), clear of the cells the tests open, since even a removed object's
    // cell is taken.
    for (MapEventRecord& r : MapEvents) r.X = r.Y = 0;
    GameState = GameStateType{};
    GameState.EquippedAccessory = 99;
    // One test changes accessory effects in this shared table, so TearDown puts it back.
    saved_ = AccessoryTable;
  }
  void TearDown() override { AccessoryTable = saved_; }
  // Tries seeds from 1 until the first draw fits, and returns 0 when none does. It leaves the
  // generator advanced, so callers seed again before using the result.
  static uint32_t SeedWhere(const std::function<bool(float)>& first) {
    for (uint32_t seed = 1; seed < 100000; ++seed) {
      Randomize(seed);
      if (first(Rnd())) return seed;
    }
    return 0;
  }
  // Runs the call once, takes the next value, then replays the seed until that value turns up.
  // After four draws the next value is the fifth, found at n = 4. It can count up to 9 draws and
  // gives -1 beyond; the sequence's first values must differ from one another. The call's effects
  // remain for the test to inspect.
  static int DrawsMadeBy(uint32_t seed, const std::function<void()>& call) {
    Randomize(seed);
    call();
    const float next = Rnd();
    Randomize(seed);
    for (int n = 0; n < 10; ++n)
      if (Rnd() == next) return n;
    return -1;
  }
  AccessoryTableType saved_;
};

TEST_F(Chest, MapsWithoutAChestDrawNothingAndTheReliquaryDrawsOnce) {
  // Floor on the whole chest square, so a missing chest cannot be due to a missing place.
  for (int x = 6; x <= 14; ++x)
    for (int y = 6; y <= 14; ++y) MapCells(x, y, kFloorLayer) = 0;
  const uint32_t hit = SeedWhere([](float r) { return r < 0.25f; });
  for (const char* name : {"114.map", "d14.map", "d13.map", "099.map", "220.map", "320.map",
                           "421.map", "500.map", "504.map", "503.map", "600.map", "611.map"}) {
    SCOPED_TRACE(name);
    // Zero draws means these maps are turned away before the chance is rolled, leaving the random
    // sequence untouched.
    EXPECT_EQ(DrawsMadeBy(hit, [name] { RollRandomChest(name); }), 0);
    EXPECT_EQ(MapEvents[31].Present, 0);
  }
  // Here the winning roll is used up, yet no chest appears.
  EXPECT_EQ(DrawsMadeBy(hit, [] { RollRandomChest("012.map"); }), 1);
  EXPECT_EQ(MapEvents[31].Present, 0);
  const uint32_t miss = SeedWhere([](float r) { return r >= 0.25f; });
  EXPECT_EQ(DrawsMadeBy(miss, [] { RollRandomChest("000.map"); }), 1);
  EXPECT_EQ(MapEvents[31].Present, 0);
}

TEST_F(Chest, TheChestTakesAFreeCellWithItsDrawsInOrder) {
  // Floor on three cells of the chest square: the player's, a removed object's, a free one.
  MapCells(7, 7, kFloorLayer) = 0;
  MapCells(8, 9, kFloorLayer) = 0;
  MapCells(12, 13, kFloorLayer) = 0;
  MapCells(3, 3, kFloorLayer) = 0;  // outside the square
  GameState.PlayerTileX = 7;
  GameState.PlayerTileY = 7;
  // Record 30 is not present but still keeps its cell from being chosen, which leaves (12, 13)
  // alone.
  MapEvents[30].X = 8;
  MapEvents[30].Y = 9;
  MapEvents[31].Trigger = 0;
  // The roll fills in the record without resetting it, so an argument it does not set must
  // survive.
  MapEvents[31].Args(3, 2) = "kept";
  const uint32_t seed = SeedWhere([](float r) { return r < 0.25f; });
  Randomize(seed);
  Rnd();
  Rnd();  // the only candidate is picked whatever the draw
  // Replays the order of draws: chance, cell, facing, coins. The two initialisers run left to
  // right, so the order of the names matters.
  const float facing = Rnd(), coins = Rnd();
  EXPECT_EQ(DrawsMadeBy(seed, [] { RollRandomChest("000.map"); }), 4);
  const MapEventRecord& c = MapEvents[31];
  EXPECT_EQ(c.Present, -1);
  EXPECT_EQ(c.X, 12);
  EXPECT_EQ(c.Y, 13);
  EXPECT_EQ(c.Kind, 13);
  EXPECT_EQ(c.WalkOver, 0);
  EXPECT_EQ(c.Facing, int(facing * 4.0));
  EXPECT_EQ(c.Commands[0], 15);
  // Tens from 50 upwards: a draw of 0.5 gives int(7.5) = 7, then (7 + 5) * 10 = 120.
  EXPECT_EQ(c.Args(0, 0), std::to_string((int(coins * 15.0f) + 5) * 10));
  EXPECT_EQ(c.Commands[1], 8);
  // The chest's own record index, passed to its second command.
  EXPECT_EQ(c.Args(1, 0), "31");
  for (int i = 2; i < 25; ++i) EXPECT_EQ(c.Commands[size_t(i)], 20) << i;
  EXPECT_EQ(c.Args(3, 2), "kept");
  // The highest r gives 190 coins, never 200.
  EXPECT_EQ((int(RndFromBits(0xFFFFFFFFu) * 15.0f) + 5) * 10, 190);
}

TEST_F(Chest, NoCandidateLeavesRecord31AsItWas) {
  MapCells(7, 7, kFloorLayer) = 0;
  GameState.PlayerTileX = 7;
  GameState.PlayerTileY = 7;
  const MapEventRecord before = MapEvents[31];
  const uint32_t seed = SeedWhere([](float r) { return r < 0.25f; });
  // Only the chance is drawn: with the player on the sole floor cell there is nothing to pick, so
  // the cell, facing and coin draws are skipped.
  EXPECT_EQ(DrawsMadeBy(seed, [] { RollRandomChest("000.map"); }), 1);
  EXPECT_EQ(MapEvents[31], before);
}

TEST_F(Chest, TheFinderAccessoryDoublesTheChance) {
  MapCells(10, 10, kFloorLayer) = 0;
  AccessoryTable[4].Effect = 11;
  // This first draw fails at the plain chance of 0.25 and succeeds at the doubled 0.5, so the
  // outcome shows which one was used.
  const uint32_t seed = SeedWhere([](float r) { return r >= 0.25f && r < 0.5f; });
  for (uint8_t accessory : {uint8_t(99), uint8_t(3), uint8_t(4)}) {
    SCOPED_TRACE(int(accessory));
    // Clears the chest a previous round may have placed.
    MapEvents[31] = MapEventRecord{};
    GameState.EquippedAccessory = accessory;
    AccessoryTable[3].Effect = 0;
    Randomize(seed);
    RollRandomChest("000.map");
    EXPECT_EQ(MapEvents[31].Present, accessory == 4 ? -1 : 0);
  }
}

TEST(AreaIndex, ByTheAreaCodeAndTheVaultsNumber) {
  struct Case {
    const char* Map;
    int16_t Index;
  };
  // Area 0 is split by number: up to 012 gives 0, 013 to 023 gives 2, and 024 onwards gives 4.
  // Codes 5 and 6 share index 7, and letters carry on from 10. Names without an area of their own,
  // the empty one included, give 8, the value passed in.
  const Case cases[] = {{"000.map", 0},  {"012.map", 0},  {"013.map", 2},  {"023.map", 2},
                        {"024.map", 4},  {"099.map", 4},  {"114.map", 1},  {"200.map", 3},
                        {"300.map", 5},  {"402.map", 6},  {"500.map", 7},  {"611.map", 7},
                        {"900.map", 9},  {"a10.map", 10}, {"b00.map", 11}, {"c00.map", 12},
                        {"d14.map", 13}, {"700.map", 8},  {"800.map", 8},  {"town.map", 8},
                        {"", 8}};
  for (const Case& c : cases) EXPECT_EQ(AreaIndexOf(c.Map, 8), c.Index) << c.Map;
}

}  // namespace
