// Whole runs of the exploration loop: a new game's first trip into the vaults, walking,
// turning and strafing with keys and buttons, refused and accepted moves, the examine
// button, the auto-map, backdrops, twinkles and water of other areas, and Esc.
#include <functional>

#include "common/record_io.h"
#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/wandering_enemies.h"
#include "support/golden_png.h"
#include "world/journal.h"
#include "world/map_files.h"
#include "world/map_state.h"

namespace driver_test {
namespace {

class DriverExplore : public DriverRun {
 public:
  // A journal page saved in a map, the page last used, so that continuing re-enters it.
  void WriteMapPage(const std::string& map, uint8_t x, uint8_t y, uint8_t facing,
                    const std::function<void(GameStateType&)>& tweak = {}) {
    GameStateType g;
    g.CurrentMapName = map;
    g.StoryStage = 1;
    g.SkillLevel = {2, 2, 2, 2};
    g.BagExtent = 3;
    g.BagGrid.Items.fill(-1);
    g.EquippedWeapon = g.EquippedShield = g.EquippedAccessory = 99;
    g.EquippedArmour = 2;
    g.ArmourDurability[2] = 33;
    g.MagicPoints = 3;
    g.PlayerTileX = x;
    g.PlayerTileY = y;
    g.PlayerFacing = facing;
    // Title 7's bonus: no contact battles, so that these runs only explore.
    g.TitleState[7] = 2;
    if (tweak) tweak(g);
    folder->Write("save/save01.dlq", GameStateFileBytes(g));
    JournalIndexType index;
    index.JournalPageChapters = {255, 1, 255, 255, 255};
    index.JournalPageLocations = {255, 0, 255, 255, 255};
    index.JournalPageLevels = {0, 2, 0, 0, 0};
    index.CurrentJournalPage = 1;
    folder->Write("save/savedata.dlq", RecordBytes(index));
  }
  void WriteConfig(int16_t showArrows, int16_t fogOff) {
    ConfigRecordType c = ReadConfigFile();
    c.ShowArrows = showArrows;
    c.FogOff = fogOff;
    folder->Write("config.dat", ConfigToBytes(c));
  }
  // Continues the page into its map and waits until the wipe has revealed the view.
  void ContinueIntoMap() {
    ContinueFromTitle();
    SettleInMap();
  }
  void ContinueFromTitle() {
    WaitFor("title", OnTitle);
    WaitFor("glide", [] { return GlideIndex == 255; });
    Click();
    WaitFor("pages", OnContinueScreen);
    ClickAt(160, 112);
  }
  void SettleInMap() {
    auto since = std::make_shared<int32_t>(0);
    WaitFor("exploring", Exploring);
    Then("", [this, since] { *since = Frame(); });
    WaitFor("the wipe has ended", [this, since] { return Frame() >= *since + 8; });
  }
  void EnterFirstMapFromNewGame() {
    WaitFor("title", OnTitle);
    ClickAt(53, 183);
    WaitFor("choice", OnOpeningChoice);
    ClickAt(160, 120);
    WaitFor("town",
            [] { return RegionAt(4, 16, 64, 64, 16) && GameState.CurrentMapName == "town.map"; });
    // The tutorial map that a first trip runs first has runs of its own.
    Then("no contact battles, the tutorial seen", [] {
      GameState.TitleState[7] = 2;
      TutorialSeen = 1;
    });
    ClickAt(48, 72);
    WaitFor("station", [] { return RegionAt(0, 16, 16, 112, 16) && GlideIndex != 255; });
    WaitFor("glide", [] { return GlideIndex == 255; });
    Click();
    SettleInMap();
  }
  // Holds a key down for one frame's poll.
  void Key(uint8_t scanCode) { Press(scanCode); }
  // Sets a key in the same frame as the next step.
  void Hold(uint8_t scanCode, bool down) {
    Then(down ? "key held" : "key let go",
         [this, scanCode, down] { machine->SetKey(scanCode, down); });
  }
  void QuitByEsc() {
    Press(kKeyEsc);
    WaitFor("title", OnTitle);
    ClickAt(60, 224);
  }
};

bool AtRest() {
  return CameraPosX == 4.0f * GameState.PlayerTileX && CameraPosZ == 4.0f * GameState.PlayerTileY;
}

bool FacingAtRest() {
  const int f = GameState.PlayerFacing;
  return CameraFacingX == 10 * kFacingX[f] && CameraFacingZ == 10 * kFacingZ[f];
}

TEST_F(DriverExplore, ANewGamesFirstTripLandsInTheVaultsAndWalks) {
  EnterFirstMapFromNewGame();
  Then("at the arrival cell", [] {
    EXPECT_EQ(GameState.CurrentMapName, "000.map");
    EXPECT_EQ(GameState.PlayerTileX, 9);
    EXPECT_EQ(GameState.PlayerTileY, 2);
    EXPECT_EQ(GameState.PlayerFacing, 3);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(FacingAtRest());
    // The enemy placed on the arrival cell never appears.
    EXPECT_EQ(MapEnemies[5].Active, 0);
    EXPECT_EQ(MapEnemies[0].Active, -1);
  });
  // Holding Up walks one cell every 8 frames.
  auto from = std::make_shared<int32_t>(0);
  Hold(kKeyUp, true);
  WaitFor("first step", [] { return GameState.PlayerTileY == 3; });
  Then("", [this, from] { *from = Frame(); });
  WaitFor("second step", [] { return GameState.PlayerTileY == 4; });
  Then("8 frames a cell", [this, from] {
    EXPECT_EQ(Frame() - *from, 8);
    // The next step is taken in the frame the camera arrives.
    EXPECT_EQ(CameraPosZ, 12.0f);
  });
  // Through the drawn archway of code 12 on the hall's south side.
  WaitFor("through the archway", [] { return GameState.PlayerTileY == 5; });
  Then("code 12", [] { EXPECT_EQ(MapCells(9, 4, kWallLayer + 3), 12); });
  Hold(kKeyUp, false);
  WaitFor("arrived", AtRest);
  Then("the cells walked are on the auto-map", [] {
    for (int y = 2; y <= 5; ++y) EXPECT_EQ(MapState.AutomapGrid(size_t(19 - 9), size_t(y)), 1) << y;
    EXPECT_EQ(MapState.AutomapGrid(size_t(19 - 9), 1), 2);  // the stairs: an exit
  });
  QuitByEsc();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverExplore, TurnsTakeTenFramesAndMayStartDuringASlide) {
  WriteMapPage("000.map", 9, 2, 3);
  ContinueIntoMap();
  auto at = std::make_shared<int32_t>(0);
  Then("", [this, at] { *at = Frame(); });
  Key(kKeyLeft);
  WaitFor("turned", [] { return GameState.PlayerFacing == 0; });
  Then("", [this, at] { *at = Frame(); });
  WaitFor("camera turned", FacingAtRest);
  Then("10 frames", [this, at] { EXPECT_EQ(Frame() - *at, 10); });
  // Facing 0 now: a step towards (8, 2), and a right turn during the slide.
  Key(kKeyUp);
  WaitFor("stepping", [] { return GameState.PlayerTileX == 8; });
  Key(kKeyRight);
  WaitFor("turned back", [] { return GameState.PlayerFacing == 3; });
  Then("while still sliding", [] { EXPECT_FALSE(AtRest()); });
  // A second turn waits until the first has finished.
  Key(kKeyRight);
  Then("refused mid-turn", [] { EXPECT_EQ(GameState.PlayerFacing, 3); });
  WaitFor("at rest", [] { return AtRest() && FacingAtRest(); });
  // Shift with Left strafes: facing 3, strafe left goes to x - 1 across side 0.
  Hold(kKeyLeftShift, true);
  Key(kKeyLeft);
  Hold(kKeyLeftShift, false);
  WaitFor("strafed", [] { return GameState.PlayerTileX == 7; });
  Then("facing kept", [] { EXPECT_EQ(GameState.PlayerFacing, 3); });
  QuitByEsc();
  EXPECT_EQ(RunGameToEnd(), 0);
}

// The west corridor's one-sided wall: a wall of code 0 on (3, 7)'s side 3 only.
TEST_F(DriverExplore, AOneSidedWallLetsThePlayerPassOneWayOnly) {
  WriteMapPage("000.map", 3, 8, 1);
  ContinueIntoMap();
  Then("the walls", [] {
    EXPECT_EQ(MapCells(3, 7, kWallLayer + 3), 0);
    EXPECT_EQ(MapCells(3, 8, kWallLayer + 1), kNoCell);
  });
  Key(kKeyUp);
  WaitFor("through", [] { return GameState.PlayerTileY == 7 && AtRest(); });
  Key(kKeyLeft);
  WaitFor("turned", [] { return GameState.PlayerFacing == 2 && FacingAtRest(); });
  Key(kKeyLeft);
  WaitFor("turned round", [] { return GameState.PlayerFacing == 3 && FacingAtRest(); });
  Key(kKeyUp);
  auto wait = std::make_shared<int32_t>(0);
  Then("", [this, wait] { *wait = Frame(); });
  WaitFor("a while", [this, wait] { return Frame() > *wait + 10; });
  Then("refused by the wall", [] { EXPECT_EQ(GameState.PlayerTileY, 7); });
  QuitByEsc();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverExplore, ArrowButtonsWalkAndTheExamineButtonShowsOnlyBeforeSomethingExaminable) {
  WriteConfig(1, 0);
  WriteMapPage("000.map", 9, 2, 3);
  ContinueIntoMap();
  Then("the six arrows, no examine button facing the hall", [] {
    for (int r : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(HotspotTable[size_t(r)].Active, -1) << r;
    EXPECT_EQ(HotspotTable[4].Active, 0);
    EXPECT_EQ(HotspotTable[7].Active, 0);
  });
  ClickAt(160, 192);  // forward
  WaitFor("stepped", [] { return GameState.PlayerTileY == 3; });
  WaitFor("at rest", AtRest);
  ClickAt(160, 224);  // back
  WaitFor("stepped back", [] { return GameState.PlayerTileY == 2; });
  WaitFor("at rest", AtRest);
  ClickAt(128, 208);  // turn left twice: facing 1, the stairs ahead
  WaitFor("turned", [] { return GameState.PlayerFacing == 0 && FacingAtRest(); });
  ClickAt(128, 208);
  WaitFor("facing the stairs", [] { return GameState.PlayerFacing == 1 && FacingAtRest(); });
  Then("the examine button", [this] {
    EXPECT_EQ(HotspotTable[4].Active, -1);
    golden::ExpectMatchesGolden(Picture(), "e2e/explore_buttons.png");
  });
  // Their script would lead to the town; here it only ends.
  Then("a script that does nothing", [] { MapEvents[0].Commands.fill(20); });
  ClickAt(96, 176);  // examine the stairs
  WaitFor("examined", [] { return InputCooldown == 5; });
  Then("the hover is dropped", [] { EXPECT_EQ(HoveredHotspot, 255); });
  ClickAt(192, 176);  // strafe right: facing 1, towards x - 1
  WaitFor("strafed", [] { return GameState.PlayerTileX == 8; });
  Then("nothing to examine", [] { EXPECT_EQ(HotspotTable[4].Active, 0); });
  QuitByEsc();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverExplore, AWanderingEnemyWalksIntoView) {
  // The west corridor, looking north from its south end: the enemy of (3, 8) walks away
  // up the corridor, one cell every 40 frames, bobbing.
  WriteConfig(0, 1);
  WriteMapPage("000.map", 3, 9, 1);
  ContinueIntoMap();
  WaitFor("the enemy ahead", [] {
    const WanderingEnemy& e = MapEnemies[0];
    return e.Active == -1 && e.X == 3 && e.Y == 7 && e.PosZ10 == 280.0f;
  });
  Then("it shows, two cells ahead", [this] {
    EXPECT_EQ(GameState.PlayerTileY, 9);
    golden::ExpectMatchesGolden(Picture(), "e2e/explore_enemy.png");
  });
  QuitByEsc();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverExplore, TheRetryButtonOfAPuzzleRoomPutsThePlayerBackAndRunsItsEntryAgain) {
  for (int16_t stage : {int16_t(0), int16_t(908)}) {
    SCOPED_TRACE(stage);
    SetUp();
    // A puzzle room with the temple court's cells.
    for (const char* ext : {".map", ".mape"}) {
      const std::string from = ReadFile(std::string("dat/map/300") + ext);
      folder->Write(std::string("dat/map/316") + ext,
                    std::vector<uint8_t>(from.begin(), from.end()));
    }
    WriteMapPage("316.map", 9, 11, 1, [stage](GameStateType& g) {
      g.EventVars[18] = stage;
      g.EventVars[19] = 4;
    });
    ContinueIntoMap();
    Then("the retry button", [] {
      EXPECT_TRUE(RegionAt(7, 40, 200, 64, 16));
      EXPECT_EQ(HotspotTable[4].Active, 0);
      for (int r : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(HotspotTable[size_t(r)].Active, 0) << r;
    });
    ClickAt(70, 208);
    WaitFor("put back", [] { return GameState.PlayerTileY != 11; });
    Then("on its start cell, facing as before", [this, stage] {
      EXPECT_EQ(GameState.PlayerTileX, 9);
      EXPECT_EQ(GameState.PlayerTileY, stage == 908 ? 8 : 16);
      EXPECT_EQ(GameState.PlayerFacing, 1);
      EXPECT_TRUE(AtRest());
      EXPECT_EQ(GameState.EventVars[19], 0);
      EXPECT_EQ(machine->Recorder().Slot(30).File, "34.wav");
    });
    QuitByEsc();
    EXPECT_EQ(RunGameToEnd(), 0);
    TearDown();
  }
}

struct AreaView {
  const char* Map;
  uint8_t X, Y, Facing;
  const char* Golden;
};

TEST_F(DriverExplore, OtherAreasShowTheirBackdropTwinklesAndWater) {
  for (const AreaView& v : {AreaView{"300.map", 9, 12, 1, "e2e/explore_sky.png"},
                            AreaView{"402.map", 9, 14, 1, "e2e/explore_night.png"},
                            AreaView{"500.map", 9, 12, 1, "e2e/explore_twinkles.png"},
                            AreaView{"d00.map", 9, 12, 1, "e2e/explore_water.png"}}) {
    SCOPED_TRACE(v.Map);
    SetUp();
    WriteConfig(0, 1);
    WriteMapPage(v.Map, v.X, v.Y, v.Facing);
    ContinueIntoMap();
    auto since = std::make_shared<int32_t>(0);
    Then("", [this, since] { *since = Frame(); });
    // Long enough for the twinkles to have restarted at random places.
    WaitFor("a while", [this, since] { return Frame() >= *since + 40; });
    Then("the view", [this, v] {
      EXPECT_EQ(GameState.CurrentMapName, v.Map);
      EXPECT_EQ(SkyFlag, v.Map[0] == 'd' ? 0 : -1);
      golden::ExpectMatchesGolden(Picture(), v.Golden);
    });
    QuitByEsc();
    EXPECT_EQ(RunGameToEnd(), 0);
    TearDown();
  }
}

}  // namespace
}  // namespace driver_test

namespace driver_test {
namespace {

// What a new player sees with the shipped settings (the fog on): the hall's far wall and
// the way out of it are there to see, not lost in white. The fog is measured as view
// depth from the eye, 3.5 behind the camera: the hall's south wall stands 10 units ahead
// of the camera, 13.5 from the eye, where the fog (a cell to eight cells) mixes
// (13.5 - 4) / 28 white into the wall's colour.
TEST_F(DriverExplore, TheShippedFogShowsTheHallOfTheFirstVaultsFromTheEye) {
  std::array<uint8_t, 2> green{};
  for (int16_t fogOff : {int16_t(1), int16_t(0)}) {
    SCOPED_TRACE(fogOff);
    SetUp();
    WriteConfig(0, fogOff);
    WriteMapPage("000.map", 9, 2, 3);
    ContinueIntoMap();
    Then("the view", [this, fogOff, &green] {
      golden::ExpectMatchesGolden(
          Picture(), fogOff == 0 ? "e2e/explore_arrival_fog.png" : "e2e/explore_arrival_nofog.png");
      uint8_t r = 0, b = 0;
      gfx::PixelToRgb(Pixel(40, 110), r, green[size_t(fogOff == 0)], b);
    });
    QuitByEsc();
    EXPECT_EQ(RunGameToEnd(), 0);
    TearDown();
  }
  const double share = (13.5 - 4.0) / 28.0;
  EXPECT_NEAR(green[1], green[0] + share * (255 - green[0]), 5.0) << int(green[0]);
}

// An examined exit leaves the cool-down at 5 when its script leaves the map; the next map
// explored (here the page continued again from the title) starts without it.
TEST_F(DriverExplore, TheCoolDownOfAnExitDoesNotFollowToTheNextMap) {
  WriteConfig(1, 1);
  WriteMapPage("000.map", 9, 2, 1);
  ContinueIntoMap();
  Press(kKeyReturn);  // the stairs to the town
  ClickUntil("the town",
             [] { return RegionAt(4, 16, 64, 64, 16) && GameState.CurrentMapName == "town.map"; });
  Then("left with the cool-down", [] { EXPECT_EQ(InputCooldown, 5); });
  Press(kKeyEsc);
  ContinueFromTitle();
  WaitFor("exploring", Exploring);
  Then("none on arrival", [] {
    EXPECT_EQ(GameState.CurrentMapName, "000.map");
    EXPECT_EQ(InputCooldown, 0);
  });
  QuitByEsc();
  EXPECT_EQ(RunGameToEnd(), 0);
}

// The button that chose the page is still held when the map comes up: held over the
// forward arrow it walks nowhere; let go and pressed again, it walks.
TEST_F(DriverExplore, AButtonHeldFromTheContinueScreenWalksNowhere) {
  WriteConfig(1, 1);
  WriteMapPage("000.map", 9, 2, 3);
  WaitFor("title", OnTitle);
  WaitFor("glide", [] { return GlideIndex == 255; });
  Click();
  WaitFor("pages", OnContinueScreen);
  MoveTo(160, 112);
  Then("pressed and held", [this] { machine->SetButtons(true, false); });
  SettleInMap();
  MoveTo(160, 192);  // onto the forward arrow, the button still down
  auto since = std::make_shared<int32_t>(0);
  Then("", [this, since] { *since = Frame(); });
  WaitFor("a while", [this, since] { return Frame() >= *since + 20; });
  Then("not walked", [this] {
    EXPECT_EQ(GameState.PlayerTileY, 2);
    machine->SetButtons(false, false);
  });
  WaitFor("let go", [] { return ButtonLatch == 0; });
  Click();
  WaitFor("walked", [] { return GameState.PlayerTileY == 3; });
  QuitByEsc();
  EXPECT_EQ(RunGameToEnd(), 0);
}

// Continued on the arrival cell, walked onto the poison-needle trap, its message clicked
// away: after a pause one Up walks on.
TEST_F(DriverExplore, OneUpWalksOnAfterATrapsMessageIsClickedAway) {
  WriteConfig(0, 0);
  WriteMapPage("000.map", 9, 2, 3);
  ContinueIntoMap();
  const auto step = [this](uint8_t key, std::function<bool()> done) {
    WaitFor("still", [] { return AtRest() && FacingAtRest(); });
    Key(key);
    WaitFor("done", std::move(done));
  };
  for (int y = 3; y <= 6; ++y) step(kKeyUp, [y] { return GameState.PlayerTileY == y; });
  step(kKeyRight, [] { return GameState.PlayerFacing == 2; });
  for (int x = 10; x <= 15; ++x) step(kKeyUp, [x] { return GameState.PlayerTileX == x; });
  step(kKeyLeft, [] { return GameState.PlayerFacing == 3; });
  step(kKeyUp, [] { return GameState.PlayerTileY == 7; });
  step(kKeyUp, [] { return GameState.PlayerTileY == 8; });
  auto at = std::make_shared<int32_t>(0);
  WaitFor("the message typed", [this, at] {
    if (*at == 0) *at = Frame();
    return Frame() >= *at + 40;
  });
  Click();
  WaitFor("the trap gone", [] { return MapEvents[5].Present == 0; });
  Then("", [this, at] { *at = Frame(); });
  WaitFor("1.5 s", [this, at] { return Frame() >= *at + 45; });
  Then("at rest on the trap's cell", [] {
    EXPECT_TRUE(AtRest() && FacingAtRest());
    EXPECT_EQ(GameState.PlayerTileY, 8);
  });
  Key(kKeyUp);
  Then("walked", [] { EXPECT_EQ(GameState.PlayerTileY, 9); });
  QuitByEsc();
  EXPECT_EQ(RunGameToEnd(), 0);
}

}  // namespace
}  // namespace driver_test
