// Whole runs of the game driver through the town: a new game into the town menu, the
// facilities, the station's destinations and back, a resumed journal page, and Esc.
#include <algorithm>

#include "common/record_io.h"
#include "driver_run.h"
#include "world/journal.h"

namespace driver_test {
namespace {

using audio::AudioCall;

// The first frame of the town menu's loop: the regions are set and its ticker message
// has just started (it is drawn for the first time in that frame).
bool TownReady() {
  auto justStarted = [](const TickerMessage& t) {
    return t.Active == -1 && t.Age == 1 && t.Text == "錆びついた街";
  };
  // The town's line may sit in either ticker slot: after a new game it is in slot 0, while a
  // resumed dungeon page leaves its own line there and the town's goes to slot 1. The map name is
  // needed as well, because regions 0 and 4 are already set while the town wipes in after a trip.
  return DriverRun::RegionAt(0, 224, 192, 64, 16) && DriverRun::RegionAt(4, 16, 64, 64, 16) &&
         GameState.CurrentMapName == "town.map" &&
         (justStarted(TickerLines[0]) || justStarted(TickerLines[1]));
}

// The station's loop, once its cursor glide has started.
bool StationReady() { return DriverRun::RegionAt(0, 16, 16, 112, 16) && GlideIndex != 255; }

// Counts from the start of the recording, so a test that wants the calls of one step notes the
// count before it and compares the difference.
int Calls(headless::Backend& m, AudioCall::Kind kind) {
  return int(m.Recorder().CallsOf(kind).size());
}

// The helpers that click and wait only queue steps, which are played in order once RunGameToEnd
// drives the game. A value that one step hands to a later one therefore lives behind a shared
// pointer.
class DriverTown : public DriverRun {
 public:
  // Starts from the title, so it can be queued again once Esc has led back there.
  void EnterTownFromNewGame() {
    WaitFor("title", OnTitle);
    ClickAt(53, 183);
    WaitFor("choice", OnOpeningChoice);
    // The choice's entries are 16 apart from y = 104, so 104 + 16 * 1 = 120 hits the second one.
    ClickAt(160, 120);  // skip the opening
    WaitFor("town", TownReady);
  }
  // Clicks the centre of region 4: 16 + 64 / 2 = 48 and 64 + 16 / 2 = 72. It ends while the cursor
  // is still gliding, so a bare Click after it must first wait for GlideIndex 255.
  void EnterStation() {
    ClickAt(48, 72);
    WaitFor("station", StationReady);
  }
  // A click with Esc held down, so that the wipe after the screen it leaves sees Esc.
  void ClickWithEscAt(float x, float y) {
    MoveTo(x, y);
    auto at = std::make_shared<int32_t>(0);
    // Both go down in one step. Esc pressed earlier would act on the screen itself, and the
    // continue screen, for one, would be cancelled instead of taking the click.
    Then("press left with Esc down", [this, at] {
      *at = Frame();
      machine->SetButtons(true, false);
      machine->SetKey(kKeyEsc, true);
    });
    // Without a frame in between, both would be up again before the game had read them.
    WaitFor("the next frame", [this, at] { return Frame() > *at; });
    Then("release both", [this] {
      machine->SetButtons(false, false);
      machine->SetKey(kKeyEsc, false);
    });
  }
  // Searches every recorded start of music, so false means the file was not played at any time,
  // not merely that other music is playing now.
  bool PlayedMusic(const std::string& file) {
    for (const AudioCall& c : machine->Recorder().CallsOf(AudioCall::kPlayMusic))
      if (c.File == file) return true;
    return false;
  }
};

TEST_F(DriverTown, ANewGameReachesTheTownAndEscLeavesForTheTitle) {
  EnterTownFromNewGame();
  Then("the town's windows, ticker and music", [this] {
    const std::array<std::pair<int, int>, 5> windows = {
        {{224, 192}, {128, 112}, {208, 160}, {48, 160}, {16, 64}}};
    for (int i = 0; i < 5; ++i)
      EXPECT_TRUE(RegionAt(i, windows[size_t(i)].first, windows[size_t(i)].second, 64, 16)) << i;
    EXPECT_EQ(TickerLines[0].Text, "錆びついた街");
    EXPECT_EQ(machine->Recorder().MusicFile(), "viento.mid");
    EXPECT_EQ(machine->Recorder().MusicCentibels(), 600);  // 80 % of MusicVolume 100
    EXPECT_EQ(LeaveMapFlag, 0);
    // The gauges start at the real values: armour 0's durability + 1, 2 magic points.
    EXPECT_EQ(GaugeDisplay[0], GameState.ArmourDurability[0] + 1);
    EXPECT_EQ(GaugeDisplay[1], 2);
    EXPECT_EQ(GameState.Coins, 500);
  });
  auto escAt = std::make_shared<int32_t>(0);
  Press(kKeyEsc, escAt);
  WaitFor("title", OnTitle);
  Then("with its intro", [this, escAt] {
    // The intro alone takes 51 frames; a title reached without it would come within a few frames
    // of the key.
    EXPECT_GT(Frame(), *escAt + 51);
    EXPECT_EQ(machine->Recorder().MusicFile(), "dolor.mid");
  });
  ClickAt(60, 224);
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverTown, FacilitiesPlayAtSixtyPercentFramedByWipes) {
  struct Case {
    const char* Name;
    float X, Y;
    bool Quieter;
  };
  const Case cases[] = {
      {"bar", 160, 120, true},
      {"smith", 240, 168, true},
      {"shop", 80, 168, true},
      {"camp", 256, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case is a whole run of its own. The framework also calls SetUp before the test body and
    // TearDown after it, so both must bear being called twice in a row.
    SetUp();
    EnterTownFromNewGame();
    // The size of this copy is also the index of the first volume call made after the click.
    auto before = std::make_shared<std::vector<AudioCall>>();
    Then("note the volume calls",
         [this, before] { *before = machine->Recorder().CallsOf(AudioCall::kSetMusicVolume); });
    ClickAt(c.X, c.Y);
    WaitFor("inside", [this, before] {
      return machine->Recorder().CallsOf(AudioCall::kSetMusicVolume).size() > before->size() ||
             RegionAt(5, 16, 48, 144, 16);
    });
    // The town's regions come back only with the town, whose wipe reads no clicks.
    Then("forget the town's regions", [] { HotspotTable = {}; });
    // Out through the talks and screens.
    RightClickUntil("town again",
                    [] { return RegionAt(0, 224, 192, 64, 16) && RegionAt(4, 16, 64, 64, 16); });
    WaitFor("town menu", TownReady);
    Then("the volume", [this, before, c] {
      const auto after = machine->Recorder().CallsOf(AudioCall::kSetMusicVolume);
      // Guards the index below: with no new call, after[before->size()] would read past the end.
      ASSERT_GE(after.size(), before->size() + 1);
      // The facility's 60 % (-800 cB), then the town's 80 % again.
      EXPECT_EQ(after[before->size()].Centibels, c.Quieter ? -800 : 600);
      EXPECT_EQ(after.back().Centibels, 600);
    });
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(), 0);
    TearDown();
  }
}

TEST_F(DriverTown, StationDestinationsByStationCodeAndWarpPoint) {
  struct Case {
    uint8_t StationCode;
    bool Warp;
    std::vector<int> Regions;  // the active ones among 0-3
    // The y comes first here, so {24, 74} means x = 74, y = 24, while ClickAt takes x first.
    float ClickY, ClickX;
    const char* Map;
    uint8_t X, Y, Facing;
  };
  // The entries close up. With code 101, "035.map" is in region 1 at y = 40; with 111, "021.map"
  // takes that place and "035.map" moves to region 2 at y = 56. The warp point has region 3, whose
  // centre is x = 140 + 112 / 2 = 196.
  const Case cases[] = {
      {1, false, {0}, 24, 74, "000.map", 9, 2, 3},
      {11, false, {0, 1}, 40, 74, "021.map", 8, 3, 3},
      {101, false, {0, 1}, 40, 74, "035.map", 10, 3, 3},
      {111, false, {0, 1, 2}, 56, 74, "035.map", 10, 3, 3},
      {111, false, {0, 1, 2}, 40, 74, "021.map", 8, 3, 3},
      {7, true, {0, 3}, 24, 196, "021.map", 5, 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.StationCode) + (c.Warp ? " with warp" : ""));
    SetUp();
    EnterTownFromNewGame();
    // Set after the new game has set up its state and before the station shows its entries.
    Then("the story so far", [c] {
      GameState.StationCode = c.StationCode;
      if (c.Warp) {
        GameState.WarpReturnMap = "021.map";
        GameState.WarpReturnX = 5;
        GameState.WarpReturnY = 6;
        GameState.WarpReturnFacing = 2;
      }
    });
    EnterStation();
    Then("its entries", [c] {
      for (int r = 0; r < 4; ++r) {
        const bool shown = std::find(c.Regions.begin(), c.Regions.end(), r) != c.Regions.end();
        // Compared both ways, so an entry too many fails just as a missing one does.
        EXPECT_EQ(HotspotTable[size_t(r)].Active == -1, shown) << r;
      }
    });
    auto stops = std::make_shared<int>(0);
    Then("", [this, stops] { *stops = Calls(*machine, AudioCall::kStopMusic); });
    ClickAt(c.ClickX, c.ClickY);
    LeaveMapWhenExploring();
    // The map is still the current one while the town wipes in.
    WaitFor("back from the trip",
            [] { return RegionAt(4, 16, 64, 64, 16) && GameState.CurrentMapName != "town.map"; });
    Then("entered at its cell", [this, c, stops] {
      EXPECT_EQ(GameState.CurrentMapName, c.Map);
      EXPECT_EQ(GameState.PlayerTileX, c.X);
      EXPECT_EQ(GameState.PlayerTileY, c.Y);
      EXPECT_EQ(GameState.PlayerFacing, c.Facing);
      EXPECT_EQ(Calls(*machine, AudioCall::kStopMusic), *stops + 1);
      // Only the first row travels to "000.map", which brings the tutorial. A new game does not
      // clear the flag, so the 0 expected in the later rows relies on SetUp.
      EXPECT_EQ(TutorialSeen, c.StationCode == 1 && !c.Warp ? 1 : 0);
    });
    WaitFor("town", TownReady);
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(), 0);
    TearDown();
  }
}

TEST_F(DriverTown, BackFromTheStationStaysInTown) {
  EnterTownFromNewGame();
  EnterStation();
  auto stops = std::make_shared<int>(0);
  Then("", [this, stops] { *stops = Calls(*machine, AudioCall::kStopMusic); });
  // A click counts once the cursor has come to rest.
  WaitFor("at rest", [] { return GlideIndex == 255; });
  Click(true);
  WaitFor("town", TownReady);
  Then("nothing entered", [this, stops] {
    // A departure stops the music once, so an unchanged count shows that no trip began.
    EXPECT_EQ(Calls(*machine, AudioCall::kStopMusic), *stops);
    EXPECT_EQ(TutorialSeen, 0);
  });
  // The tutorial comes with the first trip only, and a second new game keeps it seen.
  EnterStation();
  ClickAt(74, 24);
  LeaveMapWhenExploring();
  WaitFor("town", TownReady);
  Then("seen", [] { EXPECT_EQ(TutorialSeen, 1); });
  Press(kKeyEsc);
  EnterTownFromNewGame();
  Then("still seen", [] { EXPECT_EQ(TutorialSeen, 1); });
  CloseWindow();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverTown, EscInTheTutorialReturnsToTheTitleWithoutEnteringTheFirstMap) {
  EnterTownFromNewGame();
  EnterStation();
  ClickWithEscAt(74, 24);
  WaitFor("title", OnTitle);
  Then("only the tutorial map was entered", [] {
    // The flag is already 1 although the tutorial was broken off, so it does not wait for the
    // tutorial's end.
    EXPECT_EQ(GameState.CurrentMapName, "099.map");
    EXPECT_EQ(TutorialSeen, 1);
  });
  ClickAt(60, 224);
  EXPECT_EQ(RunGameToEnd(), 0);
}

// A page saved in "021.map", the page last used.
void WriteDungeonPage(test_support::TempProgramFolder& folder) {
  GameStateType g;
  g.CurrentMapName = "021.map";
  g.StoryStage = 1;
  g.SkillLevel = {2, 2, 2, 2};
  g.BagExtent = 3;
  g.BagGrid.Items.fill(-1);
  g.BagGrid(3, 3) = 999;
  // 99 stands for nothing equipped.
  g.EquippedWeapon = g.EquippedShield = g.EquippedAccessory = 99;
  g.EquippedArmour = 2;
  g.ArmourDurability[2] = 33;
  g.MagicPoints = 3;
  g.PlayerTileX = 4;
  g.PlayerTileY = 5;
  g.PlayerFacing = 1;
  folder.Write("save/save01.dlq", GameStateFileBytes(g));
  JournalIndexType index;
  // Entry 1 of these arrays, CurrentJournalPage and the name save01.dlq all speak of the same page
  // and must be changed together.
  index.JournalPageChapters = {255, 1, 255, 255, 255};
  index.JournalPageLocations = {255, 0, 255, 255, 255};
  index.JournalPageLevels = {0, 2, 0, 0, 0};
  index.CurrentJournalPage = 1;
  folder.Write("save/savedata.dlq", RecordBytes(index));
}

TEST_F(DriverTown, AResumedDungeonPageReentersItsMapBeforeTheTown) {
  WriteDungeonPage(*folder);
  WaitFor("title", OnTitle);
  Then("the cursor goes to the continue item", [] {});
  WaitFor("glide", [] { return GlideIndex == 255; });
  // With a page in use the cursor glides here and not to the new-game item at (53, 183), so the
  // bare Click below opens the continue screen.
  Then("over continue", [] {
    EXPECT_EQ(CursorX, 40.0f);
    EXPECT_EQ(CursorY, 205.0f);
  });
  Click();
  WaitFor("pages", OnContinueScreen);
  ClickAt(160, 112);
  LeaveMapWhenExploring();
  // TownReady would be too late here: by then the map name is "town.map". The regions alone are
  // enough to catch the wipe, while the dungeon's values still stand.
  WaitFor("back in town", [] { return RegionAt(4, 16, 64, 64, 16); });
  Then("the dungeon map was entered first", [] {
    EXPECT_EQ(GameState.CurrentMapName, "021.map");
    EXPECT_EQ(GameState.PlayerTileX, 4);
    EXPECT_EQ(TickerLines[0].Text, "蛇の道");
    EXPECT_EQ(ResumeFlag, 0);
    // The gauge shows durability + 1, here 33 + 1.
    EXPECT_EQ(GaugeDisplay[0], 34);
    EXPECT_EQ(GaugeDisplay[1], 3);
  });
  WaitFor("town", TownReady);
  Then("its ticker follows", [] { EXPECT_EQ(TickerLines[1].Text, "錆びついた街"); });
  CloseWindow();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverTown, EscInAResumedDungeonReturnsToTheTitleWithoutTheTown) {
  WriteDungeonPage(*folder);
  WaitFor("title", OnTitle);
  WaitFor("glide", [] { return GlideIndex == 255; });
  Click();
  WaitFor("pages", OnContinueScreen);
  // Esc must be down only from the click on; see ClickWithEscAt.
  ClickWithEscAt(160, 112);
  WaitFor("title", OnTitle);
  Then("no town menu on the way", [this] {
    EXPECT_EQ(GameState.CurrentMapName, "021.map");
    // "viento.mid" is the town's music, so its absence from the whole run shows that the town menu
    // did not open.
    EXPECT_FALSE(PlayedMusic("viento.mid"));
  });
  ClickAt(60, 224);
  EXPECT_EQ(RunGameToEnd(), 0);
}

}  // namespace
}  // namespace driver_test
