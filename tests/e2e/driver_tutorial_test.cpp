// Whole runs of the tutorial map on the sample installation: a new game's first trip
// through the help messages, the false wall, the tutorial enemy and the end object into
// the vaults, the second trip going straight there, and Esc.
#include <functional>
#include <memory>

#include "battle/tutorial_battle.h"
#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/tutorial_map.h"
#include "dungeon/wandering_enemies.h"
#include "platform/gfx/surface.h"
#include "support/golden_png.h"
#include "world/map_files.h"

namespace driver_test {
namespace {

bool InTown() {
  return DriverRun::RegionAt(4, 16, 64, 64, 16) && GameState.CurrentMapName == "town.map";
}

class DriverTutorial : public DriverRun {
 public:
  void WriteShowArrows(int16_t showArrows) {
    ConfigRecordType c = ReadConfigFile();
    c.ShowArrows = showArrows;
    folder->Write("config.dat", ConfigToBytes(c));
  }
  void TripToTheFirstDestination() {
    WaitFor("town", [] { return InTown() && GlideIndex == 255; });
    ClickAt(48, 72);
    WaitFor("station", [] { return RegionAt(0, 16, 16, 112, 16) && GlideIndex != 255; });
    WaitFor("glide", [] { return GlideIndex == 255; });
    Click();
  }
  void NewGameFirstTrip() {
    WaitFor("title", OnTitle);
    ClickAt(53, 183);
    WaitFor("choice", OnOpeningChoice);
    ClickAt(160, 120);
    TripToTheFirstDestination();
    WaitFor("the tutorial", [] { return GameState.CurrentMapName == "099.map" && Exploring(); });
  }
  // Clicks the help message (or script message) away until the condition holds.
  void Read(const std::string& what, std::function<bool()> done) {
    ClickUntil(what, std::move(done));
  }
  // Walks with Up held until row y is reached, then lets go and waits for the camera.
  void WalkTo(int y) {
    Then("up held", [this] { machine->SetKey(kKeyUp, true); });
    WaitFor("row " + std::to_string(y), [y] { return GameState.PlayerTileY == y; });
    Then("up let go", [this] { machine->SetKey(kKeyUp, false); });
  }
  // Lets the typed window finish, then compares the frame.
  void GoldenAfter(int frames, const std::string& file) {
    auto from = std::make_shared<int32_t>(0);
    Then("", [this, from] { *from = Frame(); });
    WaitFor("typed", [this, from, frames] { return Frame() >= *from + frames; });
    Then("frame " + file, [this, file] { golden::ExpectMatchesGolden(Picture(), "e2e/" + file); });
  }
};

TEST_F(DriverTutorial, TheFirstTripRunsTheTutorialThenTheVaultsAndTheSecondGoesStraightThere) {
  WriteShowArrows(1);
  NewGameFirstTrip();
  GoldenAfter(160, "tutorial_message0_arrows.png");
  Then("message 0 at the start cell", [] {
    EXPECT_EQ(TutorialMapStep, 0);
    EXPECT_EQ(GameState.PlayerTileX, 9);
    EXPECT_EQ(GameState.PlayerTileY, 2);
    EXPECT_EQ(GameState.PlayerFacing, 3);
    // Every enemy faces -z on this map.
    EXPECT_EQ(MapEnemies[0].Heading, 1);
    EXPECT_EQ(MapEnemies[0].FacingZ, -10);
  });
  Read("message 0", [] { return TutorialMapStep == 1; });
  WalkTo(4);
  Read("message 1", [] { return TutorialMapStep == 2; });
  WalkTo(8);
  Read("message 2", [] { return TutorialMapStep == 3; });
  GoldenAfter(3, "tutorial_false_wall.png");
  // The false wall ahead: the pointer pulses at the examine button.
  auto seen = std::make_shared<std::vector<uint16_t>>();
  WaitFor("pointer", [this, seen] {
    seen->push_back(Pixel(96, 156));
    return seen->size() == 18;
  });
  Then("15 to 240 in steps of 15, then 0", [seen] {
    const auto grey = [&](size_t k) {
      uint8_t r = 0, g = 0, b = 0;
      gfx::PixelToRgb((*seen)[k], r, g, b);
      EXPECT_EQ(r, b) << k;
      return int(g);
    };
    // 18 frames hold one 0; the rest follow from it, to the display's precision.
    size_t zero = 0;
    while (zero < seen->size() && grey(zero) != 0) ++zero;
    ASSERT_LT(zero, seen->size());
    for (size_t k = 0; k < seen->size(); ++k) {
      const int want = int((((k + 17 - zero) % 17)) * 15);
      EXPECT_NEAR(grey(k), want, 5) << k;
    }
  });
  Press(kKeyReturn);
  // The cool-down starts once the script is over.
  Read("the false wall's script",
       [] { return MapEvents[0].Present == 0 && TutorialInputCooldown > 0; });
  WalkTo(12);
  Read("message 3", [] { return TutorialMapStep == 4; });
  Then("the enemy is there", [] { EXPECT_EQ(MapEnemies[0].Active, -1); });
  WalkTo(13);
  WaitFor("the tutorial battle", [] { return CurrentMusicName == "terror.mid"; });
  Then("the lesson skipped, the enemy beaten", [] {
    TutorialBattleStep = 11;
    const BattleStateType& b = TutorialBattleState;
    TutorialBattleState.EnemyHP = 1;
    TutorialSpawnPlayerShot(b.EnemyX + b.EnemyWidth / 2 - 16, b.EnemyY + b.EnemyHeight / 2 - 16, 0,
                            0, 0, 1, 0, 200, 0, 0, 0);
  });
  auto cooldown = std::make_shared<int16_t>(-1);
  Read("the results", [cooldown] {
    if (MapEnemies[0].Active != 0) return false;
    if (*cooldown == -1) *cooldown = TutorialInputCooldown;
    return true;
  });
  Then("the enemy gone, input ignored for 5 frames", [cooldown] {
    EXPECT_EQ(GameState.KillCount, 1);
    EXPECT_GE(*cooldown, 4);
    EXPECT_LE(*cooldown, 5);
    EXPECT_EQ(TutorialBattleStep, 11);
  });
  WalkTo(16);
  Read("message 4", [] { return TutorialMapStep == 5; });
  // Both help pictures, and the pointer at the end object.
  GoldenAfter(3, "tutorial_last_room.png");
  Press(kKeyReturn);
  WaitFor("the vaults", [] { return GameState.CurrentMapName == "000.map" && Exploring(); });
  Then("at the vaults' arrival", [] {
    EXPECT_EQ(TutorialDone, -1);
    EXPECT_EQ(GameState.PlayerTileX, 9);
    EXPECT_EQ(GameState.PlayerTileY, 2);
    EXPECT_EQ(GameState.PlayerFacing, 3);
    EXPECT_EQ(TutorialSeen, 1);
  });
  Then("back to the town", [] { LeaveMapFlag = -1; });
  Then("", [] { TutorialMapStep = 77; });
  TripToTheFirstDestination();
  WaitFor("the vaults again", [] { return GameState.CurrentMapName == "000.map" && Exploring(); });
  Then("no tutorial", [] { EXPECT_EQ(TutorialMapStep, 77); });
  CloseWindow();
  EXPECT_EQ(RunGameToEnd(20000), 0);
}

TEST_F(DriverTutorial, WithoutArrowsMessageZeroNamesTheKeypad) {
  WriteShowArrows(0);
  NewGameFirstTrip();
  GoldenAfter(160, "tutorial_message0_keys.png");
  Read("message 0", [] { return TutorialMapStep == 1; });
  CloseWindow();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverTutorial, EscInTheTutorialReturnsToTheTitle) {
  NewGameFirstTrip();
  Read("message 0", [] { return TutorialMapStep == 1; });
  Press(kKeyEsc);
  WaitFor("title", OnTitle);
  Then("the vaults never entered", [] {
    EXPECT_EQ(GameState.CurrentMapName, "099.map");
    EXPECT_EQ(TutorialDone, 0);
  });
  ClickAt(60, 224);
  EXPECT_EQ(RunGameToEnd(), 0);
}

}  // namespace
}  // namespace driver_test

namespace driver_test {
namespace {

// The Return that blasts through the help about the hidden passage is still held when the
// map is back: it examines the false wall only once it has been let go and pressed again.
TEST_F(DriverTutorial, TheReturnThatClosedAHelpMessageDoesNotExamineTooUntilReleased) {
  NewGameFirstTrip();
  Read("message 0", [] { return TutorialMapStep == 1; });
  WalkTo(4);
  Read("message 1", [] { return TutorialMapStep == 2; });
  WalkTo(8);
  Then("return held", [this] { machine->SetKey(kKeyReturn, true); });
  WaitFor("message 2 read", [] { return TutorialMapStep == 3; });
  auto from = std::make_shared<int32_t>(0);
  Then("", [this, from] { *from = Frame(); });
  // Long enough for the wall's whole script, messages and all, had it been examined.
  WaitFor("a while", [this, from] { return Frame() >= *from + 120; });
  Then("the wall is not examined", [] {
    EXPECT_EQ(MapEvents[0].Present, -1);
    EXPECT_EQ(TutorialInputCooldown, 0);
  });
  Then("return let go", [this, from] {
    machine->SetKey(kKeyReturn, false);
    *from = Frame();
  });
  WaitFor("seen up", [this, from] { return Frame() >= *from + 2; });
  Press(kKeyReturn);
  Read("the false wall's script", [] { return MapEvents[0].Present == 0; });
  Press(kKeyEsc);
  WaitFor("title", OnTitle);
  ClickAt(60, 224);
  EXPECT_EQ(RunGameToEnd(), 0);
}

}  // namespace
}  // namespace driver_test
