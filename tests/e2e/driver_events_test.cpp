// Whole runs of event scripts in the sample maps: a trap stepped on, a memo and a spell
// note read, a door to the town opening a station destination, both puzzles solved, a
// door to another map and back with the maps' states kept, and the retry button.
#include <filesystem>
#include <fstream>

#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "shell/object_models.h"
#include "support/golden_png.h"
#include "world/map_files.h"
#include "world/map_state.h"
#include "world/new_game.h"

namespace driver_test {
namespace {

class DriverEvents : public DriverRun {
 public:
  // Explores `map` from (x, y) with a new game's state, wearing armour 2 with 33 left,
  // until a script leaves the map or the game ends; then `after` checks.
  void Explore(const std::string& map, uint8_t x, uint8_t y, uint8_t facing,
               const std::function<void()>& after, int32_t maxFrames = 5000) {
    ConfigRecordType config = ReadConfigFile();
    config.FogOff = 1;  // the captured views show the scene plainly
    folder->Write("config.dat", ConfigToBytes(config));
    RunScreen(
        [&] {
          InitNewGame();
          GameState.StoryStage = 1;
          GameState.EquippedArmour = 2;
          GameState.ArmourDurability[2] = 33;
          GameState.PlayerTileX = x;
          GameState.PlayerTileY = y;
          GameState.PlayerFacing = facing;
          GameState.StationCode = station_;
          GameState.CurrentMapName = previous_;
          // Title 7's bonus: no contact battles, so that these runs only follow the scripts.
          GameState.TitleState[7] = 2;
          LoadObjectModels();
          LoadMap(map);
          RunExploration();
          after();
        },
        maxFrames);
  }

  // --- the player's steps ---
  // Turns to face the side 0-3 by the shorter way.
  void Face(uint8_t side) {
    while (facing_ != side) {
      const bool left = uint8_t((facing_ + 1) % 4) == side || uint8_t((facing_ + 2) % 4) == side;
      WaitFor("still", [] { return AtRest() && FacingAtRest(); });
      Press(left ? kKeyLeft : kKeyRight);
      facing_ = uint8_t(left ? (facing_ + 1) % 4 : (facing_ + 3) % 4);
    }
    WaitFor("turned", [] { return FacingAtRest(); });
  }
  // Walks one cell at a time through the cells given, each next to the one before.
  void Walk(std::initializer_list<std::pair<int, int>> cells) {
    for (const auto& [tx, ty] : cells) {
      const int dx = tx - lastX_, dy = ty - lastY_;
      Face(uint8_t(dx < 0 ? 0 : dy < 0 ? 1 : dx > 0 ? 2 : 3));
      WaitFor("still", [] { return AtRest() && FacingAtRest(); });
      Press(kKeyUp);
      // A step-on script starts before the camera has slid there.
      WaitFor("on (" + std::to_string(tx) + ", " + std::to_string(ty) + ")", [this, tx, ty] {
        return GameState.PlayerTileX == tx && GameState.PlayerTileY == ty;
      });
      lastX_ = tx;
      lastY_ = ty;
    }
  }
  // Where the walk starts; the first call also waits until the map has been wiped in.
  void From(int x, int y, uint8_t facing) {
    lastX_ = x;
    lastY_ = y;
    facing_ = facing;
    if (settled_) return;
    settled_ = true;
    WaitFor("exploring", Exploring);
    Frames(8);  // the wipe in
  }
  // A script has taken the player to `map`: waits until its wipe has ended.
  void Arrive(const std::string& map, int x, int y, uint8_t facing) {
    WaitFor("in " + map, [map] { return GameState.CurrentMapName == map; });
    Frames(8);  // the wipe in
    From(x, y, facing);
  }
  // Lets n frames pass.
  void Frames(int32_t n) {
    auto since = std::make_shared<int32_t>(0);
    Then("", [this, since] { *since = Frame(); });
    WaitFor(std::to_string(n) + " frames", [this, since, n] { return Frame() >= *since + n; });
  }
  // Examines what stands ahead.
  void Examine() {
    WaitFor("still", [] { return AtRest() && FacingAtRest() && InputCooldown == 0; });
    Press(kKeyReturn);
  }
  // Waits for the message's next-marker, then clicks it away.
  void ReadMessage() {
    WaitFor("a message waiting", [this] { return MessageWindow() && MarkerOn(); });
    Click();
    // The next frame is the map again, or the next message typing (no marker yet).
    WaitFor("closed", [this] { return !MessageWindow() || !MarkerOn(); });
  }

  // --- what the game shows ---
  bool MessageWindow() const {
    return Pixel(0, 192) == gfx::ConvertRgb(gfx::Rgb(224, 224, 224)) &&
           Pixel(319, 239) == gfx::ConvertRgb(gfx::Rgb(224, 224, 224)) &&
           Pixel(1, 193) == gfx::ConvertRgb(gfx::Rgb(128, 128, 128));
  }
  bool MarkerOn() const {
    for (int y = 230; y < 238; ++y)
      for (int x = 302; x < 318; ++x)
        if (Pixel(x, y) != 0) return true;
    return false;
  }
  static bool AtRest() {
    return CameraPosX == 4.0f * GameState.PlayerTileX && CameraPosZ == 4.0f * GameState.PlayerTileY;
  }
  static bool FacingAtRest() {
    const int f = GameState.PlayerFacing;
    return CameraFacingX == 10 * kFacingX[f] && CameraFacingZ == 10 * kFacingZ[f];
  }
  // The plates' state: 1 raised, 0 sunk, row by row.
  static std::string Plates() {
    std::string s;
    for (int n = 1; n <= 25; ++n) s += MapEvents[size_t(n)].WalkOver == 0 ? '0' : '1';
    return s;
  }

  bool settled_ = false;
  uint8_t station_ = 1;
  std::string previous_ = "town.map";

 private:
  uint8_t facing_ = 0;
  int lastX_ = 0, lastY_ = 0;
};

TEST_F(DriverEvents, SteppingOnATrap) {
  struct Case {
    int16_t durability;
    bool gameOver;
  };
  for (const Case c : {Case{33, false}, Case{6, true}}) {
    SCOPED_TRACE(c.durability);
    SetUp();
    settled_ = false;
    From(15, 7, 3);
    Then("armour", [c] { GameState.ArmourDurability[2] = c.durability; });
    Walk({{15, 8}});
    if (!c.gameOver) {
      ReadMessage();
      Then("the trap is gone", [] {
        EXPECT_EQ(GameState.ArmourDurability[2], 27);
        EXPECT_EQ(MapEvents[5].Present, 0);
        EXPECT_EQ(MapState.EventObjectFlags[5], 0);
      });
      Then("leave", [] { LeaveMapFlag = -1; });
    }
    Explore("000.map", 15, 7, 3, [c] {
      EXPECT_EQ(QuitToTitle == -1, c.gameOver);
      EXPECT_EQ(GameState.ArmourDurability[2], c.durability - 6);
    });
    TearDown();
  }
}

TEST_F(DriverEvents, ReadingAMemoAndASpellNote) {
  From(3, 13, 3);
  Examine();
  ReadMessage();
  ReadMessage();
  Then("the memo", [] { EXPECT_EQ(GameState.MemoFound[1], 1); });
  Walk({{4, 13},
        {5, 13},
        {5, 14},
        {5, 15},
        {5, 16},
        {5, 17},
        {6, 17},
        {7, 17},
        {8, 17},
        {9, 17},
        {10, 17}});
  Face(1);
  Examine();
  ReadMessage();
  ReadMessage();
  Then("the note", [] {
    EXPECT_EQ(GameState.SpellKnown[12], 1);
    LeaveMapFlag = -1;
  });
  Explore("000.map", 3, 13, 3, [] {
    EXPECT_EQ(GameState.MemoFound[1], 1);
    EXPECT_EQ(GameState.SpellKnown[12], 1);
  });
}

TEST_F(DriverEvents, LeavingForTheTownOpensTheNextStationDestination) {
  previous_ = "town.map";
  station_ = 1;
  From(8, 2, 1);
  Examine();
  ReadMessage();
  Explore("021.map", 8, 2, 1, [] {
    EXPECT_EQ(LeaveMapFlag, -1);
    EXPECT_EQ(QuitToTitle, 0);
    EXPECT_EQ(GameState.StationCode, 11);
    EXPECT_EQ(GameState.CurrentMapName, "021.map") << "the driver names the town";
  });
}

// The plates from the ledge to the north landing, the blocks, the chest, and back.
TEST_F(DriverEvents, BothPuzzlesSolvedAndTheMapsKeepTheirState) {
  From(9, 17, 1);
  Then("the starting layout", [this] {
    golden::ExpectMatchesGolden(Picture(), "e2e/events_plates.png");
    EXPECT_EQ(Plates(),
              "10101"
              "01010"
              "10101"
              "01010"
              "10101");
    EXPECT_EQ(HotspotTable[7].Active, -1) << "the retry button";
  });
  Walk({{9, 16},  {9, 15},  {8, 15},  {7, 15},  {7, 14}, {8, 14}, {8, 15}, {9, 15},
        {10, 15}, {11, 15}, {11, 14}, {10, 14}, {9, 14}, {9, 13}, {8, 13}, {8, 12},
        {9, 12},  {9, 11},  {8, 11},  {8, 10},  {9, 10}, {9, 9},  {9, 8}});
  ReadMessage();  // the landing
  Then("the checkpoint", [] {
    EXPECT_EQ(GameState.EventVars[18], 908);
    EXPECT_EQ(MapEvents[26].Present, 0);
  });
  Face(1);
  Examine();
  ReadMessage();
  Arrive("315.map", 9, 14, 1);
  Then("arrived", [] {
    // A random chest might stand where the walk goes.
    MapEvents[31].Present = 0;
    EXPECT_EQ(GameState.PlayerTileX, 9);
    EXPECT_EQ(GameState.PlayerTileY, 14);
    EXPECT_EQ(GameState.PlayerFacing, 1);
    EXPECT_EQ(MapEvents[2].X, 11);
  });
  // Block 2 west twice from the east lever of row 9, block 3 east twice, block 4 once.
  Walk({{10, 14}, {11, 14}, {12, 14}, {13, 14}, {13, 13}, {13, 12}, {13, 11}, {13, 10}, {13, 9}});
  Face(0);
  Examine();
  WaitFor("slid", [] { return MapEvents[2].X == 10 && AtRest(); });
  Examine();
  WaitFor("slid", [] { return MapEvents[2].X == 9; });
  Examine();  // it stops at 9
  Walk({{13, 8}, {12, 8}, {11, 8}, {10, 8}, {9, 8}, {8, 8}, {7, 8}, {7, 9}, {7, 10}});
  Face(2);
  Examine();
  WaitFor("slid", [] { return MapEvents[3].X == 10; });
  Examine();
  WaitFor("slid", [] { return MapEvents[3].X == 11; });
  Walk({{7, 11}});
  Face(2);
  Examine();
  WaitFor("solved", [] { return GameState.EventVars[11] == 1; });
  Then("the chest is out", [this] {
    golden::ExpectMatchesGolden(Picture(), "e2e/events_blocks_solved.png");
    EXPECT_EQ(MapEvents[2].X, 9);
    EXPECT_EQ(MapEvents[3].X, 11);
    EXPECT_EQ(MapEvents[4].X, 10);
    EXPECT_EQ(MapEvents[11].X, 10);
    EXPECT_EQ(MapEvents[11].Y, 7);
  });
  Walk({{7, 10}, {7, 9}, {7, 8}, {8, 8}, {9, 8}, {10, 8}});
  Face(1);
  Examine();
  ReadMessage();
  // The coins' own message, read to its end.
  ClickUntil("taken", [] { return MapEvents[11].Present == 0; });
  // Back to the plates by the door of (9, 15), and again here.
  Walk({{11, 8},
        {12, 8},
        {13, 8},
        {13, 9},
        {13, 10},
        {13, 11},
        {13, 12},
        {13, 13},
        {12, 13},
        {11, 13},
        {10, 13},
        {9, 13},
        {9, 14}});
  Face(3);
  Examine();
  ReadMessage();
  Arrive("316.map", 9, 8, 3);
  Then("its state kept", [] {
    EXPECT_EQ(GameState.PlayerTileX, 9);
    EXPECT_EQ(GameState.PlayerTileY, 8);
    EXPECT_EQ(MapEvents[26].Present, 0) << "the checkpoint was used";
    // The layout stored at the landing: the way across stays open.
    EXPECT_EQ(MapEvents[3].WalkOver, -1);
  });
  Face(1);
  Examine();
  ReadMessage();
  Arrive("315.map", 9, 14, 1);
  Then("solved and the chest gone", [] {
    EXPECT_EQ(MapEvents[2].X, 9);
    EXPECT_EQ(MapEvents[3].X, 11);
    EXPECT_EQ(MapEvents[4].X, 10);
    EXPECT_EQ(MapEvents[11].Present, 0);
    EXPECT_EQ(MapState.EventObjectFlags[11], 0);
    LeaveMapFlag = -1;
  });
  Explore(
      "316.map", 9, 17, 1, [] { EXPECT_EQ(QuitToTitle, 0); }, 20000);
}

TEST_F(DriverEvents, TheRetryButtonPutsThePlatesBack) {
  From(9, 17, 1);
  Walk({{9, 16}, {9, 15}, {9, 14}});
  WaitFor("still", [] { return AtRest(); });
  Then("plate 23 turned its neighbours", [] {
    EXPECT_EQ(Plates(),
              "10101"
              "01010"
              "10101"
              "01110"
              "11111");
  });
  ClickAt(60, 208);
  WaitFor("back at the ledge", [] { return GameState.PlayerTileY == 16 && AtRest(); });
  Then("the stored layout again", [] {
    EXPECT_EQ(Plates(),
              "10101"
              "01010"
              "10101"
              "01010"
              "10101");
    EXPECT_EQ(GameState.EventVars[19], 0);
    EXPECT_EQ(GameState.PlayerTileX, 9);
    EXPECT_EQ(GameState.PlayerFacing, 1);
    GameState.EventVars[18] = 908;
  });
  Frames(8);  // the wipe in
  ClickAt(60, 208);
  WaitFor("at the landing", [] { return GameState.PlayerTileY == 8 && AtRest(); });
  ReadMessage();  // the landing's own step-on script
  Then("leave", [] {
    EXPECT_EQ(MapEvents[26].Present, 0);
    LeaveMapFlag = -1;
  });
  Explore("316.map", 9, 17, 1, [] {});
}

// The stairs of the generated vaults: down from 001.map onto the stairs back in 002.map,
// whose room the area map marks, and up again.
struct Stairs {
  int StandX, StandY;
  uint8_t Side;  // from the stand towards the stairs
  int LandX, LandY;
};
Stairs StairsTo(const std::string& from, const std::string& to) {
  MapCellsType cells;
  std::array<MapEventRecord, kMapEventCount> events;
  const std::filesystem::path file =
      std::filesystem::path(TOLVANE_BINARY_DIR) / "dat" / "dat" / "map" / (from + ".map");
  std::ifstream in(file, std::ios::binary);
  ParseMapFile({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
               file.string(), cells, events);
  for (const MapEventRecord& r : events)
    for (size_t c = 0; c < r.Commands.size(); ++c)
      if (r.Present == -1 && r.Commands[c] == 0 && r.Args(c, 0) == to + ".map")
        return {r.X + kFacingX[r.Facing], r.Y + kFacingZ[r.Facing], uint8_t((r.Facing + 2) % 4),
                std::stoi(r.Args(c, 1)), std::stoi(r.Args(c, 2))};
  ADD_FAILURE() << from << ".map has no stairs to " << to;
  return {};
}

TEST_F(DriverEvents, GeneratedStairsLeadToTheNextMapAndBack) {
  const Stairs down = StairsTo("001", "002"), up = StairsTo("002", "001");
  ASSERT_EQ(std::make_pair(down.LandX, down.LandY), std::make_pair(up.StandX, up.StandY));
  ASSERT_EQ(std::make_pair(up.LandX, up.LandY), std::make_pair(down.StandX, down.StandY));
  From(down.StandX, down.StandY, down.Side);
  Examine();
  Arrive("002.map", up.StandX, up.StandY, down.Side);
  Then("arrived", [this, up] {
    EXPECT_EQ(GameState.PlayerTileX, up.StandX);
    EXPECT_EQ(GameState.PlayerTileY, up.StandY);
    EXPECT_EQ(GameState.AreaIndex, 0);
    EXPECT_EQ(GameState.PlayerRoomX, 2);
    EXPECT_EQ(GameState.PlayerRoomY, 0);
    EXPECT_EQ(GameState.VisitedRooms[0](2, 0), 1);
  });
  Face(up.Side);
  Then("facing the stairs up",
       [this] { golden::ExpectMatchesGolden(Picture(), "e2e/events_generated_stairs.png"); });
  Examine();
  Arrive("001.map", down.StandX, down.StandY, up.Side);
  Then("back", [down] {
    EXPECT_EQ(GameState.PlayerTileX, down.StandX);
    EXPECT_EQ(GameState.PlayerTileY, down.StandY);
    LeaveMapFlag = -1;
  });
  Explore("001.map", uint8_t(down.StandX), uint8_t(down.StandY), down.Side, [] {});
}

// The middle vaults' stairs to the library keep their seal, saying so, until the twin
// serpents are won; then they lead down.
TEST_F(DriverEvents, SealedStairsOpenOnceTheirBossIsWon) {
  const Stairs down = StairsTo("019", "200");
  From(down.StandX, down.StandY, down.Side);
  Examine();
  ReadMessage();
  Frames(10);
  Then("still before the seal", [down] {
    EXPECT_EQ(GameState.CurrentMapName, "019.map");
    EXPECT_EQ(GameState.PlayerTileX, down.StandX);
    EXPECT_EQ(GameState.PlayerTileY, down.StandY);
    GameState.EventVars[26] = 1;  // as the serpents' scene leaves it
  });
  Examine();
  Arrive("200.map", down.LandX, down.LandY, down.Side);
  Then("below", [] { LeaveMapFlag = -1; });
  Explore("019.map", uint8_t(down.StandX), uint8_t(down.StandY), down.Side,
          [] { EXPECT_EQ(GameState.CurrentMapName, "200.map"); });
}

}  // namespace
}  // namespace driver_test
