// The page screens over the sample installation: saving and continuing, the second round
// from clear data, refused pages, and the clear-journal screen.
#include <algorithm>

#include "common/record_io.h"
#include "driver_run.h"
#include "game/continue_screen.h"
#include "shell/data_tables.h"
#include "support/golden_png.h"
#include "support/savable_state.h"
#include "town/journal_pages.h"
#include "world/areas.h"
#include "world/journal.h"
#include "world/map_state.h"

namespace driver_test {
namespace {

using audio::AudioCall;

// The recorder keeps adding calls until it is cleared, so this is a running total for the whole
// run. A caller that expects one more load has to take the count beforehand and compare. The
// comparison yields 0 or 1, so each matching call adds one.
int SoundLoads(headless::Backend& m, int slot, const std::string& file) {
  int n = 0;
  for (const AudioCall& c : m.Recorder().CallsOf(AudioCall::kLoadSound))
    n += c.Slot == slot && c.File == file;
  return n;
}

// A state the game can play, in the given map.
GameStateType PlayableState(const std::string& map) {
  // The later checks depend on these values. The four skills add up to 18, from which the level of
  // 4 is worked out. Weapon 1 at level 2 and armour 0 at level 1 give two upgrade steps and one
  // after a load.
  GameStateType g = test_support::SavableState(map);
  g.StoryStage = 2;
  g.SkillLevel = {4, 3, 5, 6};
  g.MagicPoints = 7;
  g.EquippedArmour = 0;
  g.EquippedAccessory = 99;
  g.ArmourDurability[0] = 40;
  g.WeaponLevel[1] = 2;
  g.ArmourLevel[0] = 1;
  // The value 7 differs from the 10101 and 1010 that a load puts into entries 12 to 16, so both
  // the overwritten entries and the untouched ones can be told apart.
  g.EventVars.fill(7);
  g.PlayerTileX = 8;
  g.PlayerTileY = 3;
  g.PlayerFacing = 3;
  g.AreaIndex = 1;
  g.StationCode = 11;
  g.Coins = 4321;
  g.PlayTimeSeconds = 3600;
  return g;
}

// Prepares journal files in the temporary installation and queues the clicks that use them. In the
// map state names the last digit of the extension is the slot: 5 for the working copies of the
// game in play, 0 to 3 for the copies that belong to a page.
class DriverJournal : public DriverRun {
 public:
  // The page's box on the continue screen.
  static float PageY(int page) { return float(64 + 48 * page); }

  // Copies by iterator range, so zero bytes in the text reach the file as they are.
  void Put(const std::string& name, const std::string& text) const {
    folder->Write("save/" + name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  static std::string State(int seen) { return test_support::SeenMapStateFile(seen); }
  bool Has(const std::string& name) const { return fs::exists(folder->Dat("save/" + name)); }
  std::string Get(const std::string& name) const { return ReadFile("save/" + name); }

  // A page file and its index entry, as a save would have left them.
  void WritePage(int page, const std::vector<uint8_t>& file, const GameStateType& g) {
    // Drops the first ten characters of the page's path, the length of "\dat\save\", and keeps the
    // bare file name. A path with a prefix of another length would be cut in the wrong place.
    folder->Write("save/" + std::string(JournalPageFile(page)).substr(10), file);
    index_.JournalPageChapters[size_t(page)] = g.StoryStage;
    index_.JournalPageLevels[size_t(page)] = JournalLevelOf(g);
    index_.JournalPageLocations[size_t(page)] = LocationCodeOf(g.CurrentMapName);
  }
  // File and index entry come from the same state here. The longer form lets a test store bytes
  // that do not match the entry, such as a file cut short.
  void WritePage(int page, const GameStateType& g) { WritePage(page, GameStateFileBytes(g), g); }
  // The entries made by WritePage stay in memory until this writes them, so call it after the last
  // WritePage. A currentPage of 4 names none of the pages 0 to 3.
  void WriteIndex(uint8_t currentPage) {
    index_.CurrentJournalPage = currentPage;
    folder->Write("save/savedata.dlq", RecordBytes(index_));
  }
  // Only queues the steps; they run at the frames the screen presents. Call it before
  // RunContinueScreen, which would otherwise have no player to end it. Page 2, for example, is
  // clicked at (160, 160).
  void ChoosePage(int page) {
    WaitFor("pages", OnContinueScreen);
    ClickAt(160, PageY(page));
  }

  // Chapter and location 255 stand for a page with nothing saved. Tests that write no index file
  // never use this record on disk.
  JournalIndexType index_ = [] {
    JournalIndexType i;
    i.JournalPageChapters.fill(255);
    i.JournalPageLocations.fill(255);
    i.CurrentJournalPage = 4;
    return i;
  }();
};

TEST_F(DriverJournal, SavedInADungeonThenContinuedMirrorsTheMapStatesBothWays) {
  RunScreen([this] {
    GameState = PlayableState("021.map");
    // Copied by value before the first load, because loading a page changes the tables in place.
    const WeaponRecord baseWeapon = WeaponTable[1];
    const ArmourRecord baseArmour = ArmourTable[0];
    Put("021.mapl5", State(1));
    Put("035.mapl5", State(2));
    Put("000.mapl2", State(3));  // an older game's
    // The save stores the state of the map the player is in first.
    MapState = MapStateType{};
    // One marked cell makes the live state differ from a blank one. Page 2 must then receive this
    // state and not the State(1) file already lying in the working slot.
    MapState.AutomapGrid(3, 4) = 1;
    const std::vector<uint8_t> stateBytes = MapStateBytes(MapState);
    const std::string seen021(stateBytes.begin(), stateBytes.end());
    SaveJournalPage(2);
    EXPECT_EQ(Get("021.mapl2"), seen021);
    EXPECT_EQ(Get("035.mapl2"), State(2));
    EXPECT_FALSE(Has("000.mapl2"));
    EXPECT_EQ(JournalIndex.JournalPageLocations[2], 0);
    EXPECT_EQ(JournalIndex.JournalPageLevels[2], 4);  // 18 / 4 = 4.5, to even
    // Taken after the save, so whatever the save itself sets in GameState is part of the expected
    // result.
    const GameStateType saved = GameState;

    // Play goes on after the save.
    GameState.Coins = 1;
    // From here the working slot drifts from the page in each way a load has to undo: one file
    // changed, one added and one removed.
    GameState.CurrentMapName = "a10.map";
    Put("021.mapl5", State(4));
    Put("a10.mapl5", State(5));
    fs::remove(folder->Dat("save/035.mapl5"));
    Put("099.mapl5", State(6));

    for (int load = 0; load < 2; ++load) {
      SCOPED_TRACE(load);
      ChoosePage(2);  // the cursor glides onto the page last used
      const int loadsBefore = SoundLoads(*machine, 30, "42.wav");
      // Reset on each pass, so the 1 expected below must come from this load.
      TutorialSeen = 0;
      ASSERT_EQ(RunContinueScreen(), 0);
      GameStateType expected = saved;
      for (int i : {12, 14, 16}) expected.EventVars[i] = 10101;
      for (int i : {13, 15}) expected.EventVars[i] = 1010;
      EXPECT_EQ(GameState, expected);
      EXPECT_EQ(Get("021.mapl5"), seen021);
      EXPECT_EQ(Get("035.mapl5"), State(2));
      EXPECT_FALSE(Has("a10.mapl5"));
      EXPECT_EQ(Get("099.mapl5"), State(6));  // only ever deleted
      EXPECT_EQ(ResumeFlag, -1);              // the driver re-enters "021.map"
      EXPECT_EQ(TutorialSeen, 1);
      EXPECT_EQ(JournalIndex.CurrentJournalPage, 2);
      EXPECT_EQ(SoundLoads(*machine, 30, "42.wav"), loadsBefore + 1);
      // The second load starts again from the stored values.
      EXPECT_EQ(WeaponTable[1].Attack, baseWeapon.Attack + 2 * baseWeapon.UpgradeStep);
      EXPECT_EQ(ArmourTable[0].MaxDurability, baseArmour.MaxDurability + baseArmour.UpgradeStep);
    }
  });
}

TEST_F(DriverJournal, APageSavedInTownDoesNotResume) {
  WritePage(0, PlayableState("town.map"));
  WriteIndex(4);
  RunScreen([this] {
    ChoosePage(0);
    ResumeFlag = -1;  // cleared on entry
    ASSERT_EQ(RunContinueScreen(), 0);
    EXPECT_EQ(ResumeFlag, 0);
    EXPECT_EQ(GameState.CurrentMapName, "town.map");
  });
}

TEST_F(DriverJournal, AClearDataPageStartsASecondRound) {
  GameStateType clear = PlayableState("800.map");
  clear.StoryStage = 6;
  clear.CursorShape = 5;
  clear.TitleState[4] = 2;
  clear.ReportMedals[5] = 1;
  clear.WeaponLevel[3] = 2;
  WritePage(1, clear);
  WriteIndex(1);
  Put("800.mapl1", State(8));
  Put("021.mapl5", State(2));
  RunScreen([this] {
    ChoosePage(1);
    WaitFor("the opening choice", OnOpeningChoice);
    ClickAt(160, 120);  // skip
    ASSERT_EQ(RunContinueScreen(), 0);
    EXPECT_EQ(GameState.CurrentMapName, "town.map");
    EXPECT_EQ(GameState.StoryStage, 0);
    EXPECT_EQ(GameState.CursorShape, 0);
    EXPECT_EQ(GameState.TitleState[4], 1);
    EXPECT_EQ(GameState.WeaponLevel[3], 2);
    EXPECT_EQ(GameState.Coins, 500);
    // The reward sword beside the starting one.
    EXPECT_EQ(std::count(GameState.BagGrid.Items.begin(), GameState.BagGrid.Items.end(), 0), 1);
    EXPECT_EQ(ResumeFlag, 0);
    EXPECT_EQ(JournalIndex.CurrentJournalPage, 4);
    EXPECT_FALSE(Has("021.mapl5"));
    EXPECT_FALSE(Has("800.mapl5"));
    EXPECT_EQ(Get("800.mapl1"), State(8));
    EXPECT_EQ(SoundLoads(*machine, 30, "43.wav"), 1);
  });
}

TEST_F(DriverJournal, DamagedPagesAreRefusedAndChangeNothing) {
  GameStateType broken = PlayableState("035.map");
  broken.BagExtent = 9;
  WritePage(1, broken);
  WritePage(2, PlayableState("021.map"));
  // Bytes 10 and 11 are the sixth two-byte flag, object 5. Low byte first, 00 FD is 0xFD00, which
  // as a signed 16-bit number is 64768 - 65536 = -768, the value the message must name.
  std::string flipped = State(4);  // a page whose map state lost a door
  flipped[10] = '\x00';
  flipped[11] = '\xFD';
  Put("021.mapl2", flipped);
  std::vector<uint8_t> cut = GameStateFileBytes(PlayableState("021.map"));
  cut.resize(400);
  // The index entry is that of the whole state, so only the file shows the damage.
  WritePage(3, cut, PlayableState("021.map"));
  WriteIndex(4);
  Put("035.mapl1", State(1));
  Put("021.mapl5", State(2));
  RunScreen([this] {
    GameState = PlayableState("town.map");
    GameState.Coins = 1234;
    const GameStateType before = GameState;
    // index_ is what WriteIndex put on disk, so it serves as the expected index after the
    // refusals.
    const JournalIndexType indexBefore = index_;
    TutorialSeen = 0;
    testing::internal::CaptureStderr();
    for (int page = 1; page <= 3; ++page) {
      ClickAt(160, PageY(page));
      WaitFor("a frame", [] { return true; });
      Then("refused", [this, page] {
        EXPECT_TRUE(OnContinueScreen());
        EXPECT_EQ(TickerLines[page == 1 ? 0 : 1].Text, kJournalDamagedText);
      });
      if (page == 1) {
        // A fixed age makes the picture repeatable. Steps run in order, so the click on page 2
        // also waits until it has been taken.
        WaitFor("the ticker text", [] { return TickerLines[0].Age == 40; });
        Then("on screen",
             [this] { golden::ExpectMatchesGolden(Picture(), "e2e/driver_refused_page.png"); });
      }
    }
    Click(true);
    EXPECT_EQ(RunContinueScreen(), 255);
    // Each named by the path really tried, once.
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string save = folder->Dat("save/").string();
    for (const std::string& named :
         {save + "save01.dlq: BagExtent is 9", save + "021.mapl2: object 5's flag is -768",
          save + "save03.dlq: "}) {
      EXPECT_NE(said.find("cannot be loaded: " + named), std::string::npos) << said;
      // First and last position agree only if the text occurs once. If it were missing both would
      // be npos, which the check before this one rules out.
      EXPECT_EQ(said.find(named), said.rfind(named)) << said;
    }
    EXPECT_EQ(said.find("\\dat\\save"), std::string::npos) << said;
    GameStateType expected = before;
    expected.PlayTimeSeconds = GameState.PlayTimeSeconds;  // the clock ran meanwhile
    EXPECT_EQ(GameState, expected);
    EXPECT_EQ(JournalIndex, indexBefore);
    EXPECT_EQ(TutorialSeen, 0);
    EXPECT_EQ(ResumeFlag, 0);
    // Page 2's own file is good and only its map state is bad, so this shows that nothing is
    // copied before the map states have been checked.
    EXPECT_EQ(Get("021.mapl5"), State(2));
    EXPECT_FALSE(Has("035.mapl5"));
    EXPECT_EQ(SoundLoads(*machine, 30, "42.wav"), 0);
  });
}

// A full disk or a read-only save folder is no fault of the page: the player is told the
// journal could not be written, and the working slot is as it was.
TEST_F(DriverJournal, AWorkingSlotThatCannotBeWrittenIsNoDamagedPage) {
  WritePage(0, PlayableState("021.map"));
  WriteIndex(0);
  // The page has states for two maps and only the place of 035 is blocked. The final check that
  // 021 still holds State(3) covers a copy that fails partway.
  Put("021.mapl0", State(1));
  Put("035.mapl0", State(2));
  Put("021.mapl5", State(3));
  fs::create_directory(folder->Dat("save/035.mapl5"));  // cannot be replaced by a file
  RunScreen([this] {
    TutorialSeen = 0;
    ClickAt(160, PageY(0));
    WaitFor("a frame", [] { return true; });
    Then("refused", [this] {
      EXPECT_TRUE(OnContinueScreen());
      EXPECT_EQ(TickerLines[0].Text, kJournalWriteFailedText);
    });
    Click(true);
    EXPECT_EQ(RunContinueScreen(), 255);
    EXPECT_EQ(TutorialSeen, 0);
    EXPECT_EQ(Get("021.mapl5"), State(3));
  });
}

TEST_F(DriverJournal, ClearJournalScreenWritesAtOnceOrAfterTheQuestion) {
  GameStateType older = PlayableState("021.map");
  WritePage(0, older);
  WritePage(1, older);
  WriteIndex(0);
  const std::string olderPage = Get("save01.dlq");
  RunScreen([this, olderPage] {
    GameState = PlayableState("800.map");
    GameState.StoryStage = 6;
    // Page 1 is at y 104 and page 2 at 136. Hotspots 5 to 8 are pages 0 to 3, and hotspot 9 is
    // active only while the question is open.
    auto pageOf = [](int k) { return float(72 + 32 * k); };
    // Stage 6 and location 8 come from the clear state; the older pages have stage 2 and location
    // 0. The level is 0 here, although the same skills give 4 on an ordinary save. Steps hold this
    // lambda by reference, which works because they run inside RunClearJournalScreen, before it
    // goes out of scope.
    auto written = [this](int k) {
      return JournalIndex.JournalPageChapters[size_t(k)] == 6 &&
             JournalIndex.JournalPageLocations[size_t(k)] == 8 &&
             JournalIndex.JournalPageLevels[size_t(k)] == 0;
    };
    WaitFor("pages", [] { return HotspotTable[8].Active == -1; });
    ClickAt(96, pageOf(2));  // an empty page: written at once
    WaitFor("written", [&written] { return written(2); });
    Then("with the pen sound", [this] {
      EXPECT_EQ(SoundLoads(*machine, 30, "37.wav"), 1);
      EXPECT_EQ(JournalIndex.CurrentJournalPage, 2);
    });
    ClickAt(96, pageOf(1));  // a used page that is not the current one: asked first
    WaitFor("the question", [] { return HotspotTable[9].Active == -1; });
    Then("the pages are asleep", [this, olderPage] {
      for (int k = 5; k <= 8; ++k) EXPECT_EQ(HotspotTable[size_t(k)].Active, 0);
      EXPECT_EQ(Get("save01.dlq"), olderPage);
    });
    Click();  // the cursor opens the question over "キャンセル"
    WaitFor("answered", [] { return HotspotTable[9].Active == 0; });
    Then("kept", [this, olderPage, &written] {
      EXPECT_FALSE(written(1));
      EXPECT_EQ(Get("save01.dlq"), olderPage);
      EXPECT_EQ(HotspotTable[6].Active, -1);
    });
    ClickAt(96, pageOf(1));
    WaitFor("the question again", [] { return HotspotTable[9].Active == -1; });
    // The question opens around the clicked page, with overwriting 16 pixels above the cursor: y
    // 88 for page 1.
    MoveTo(96, pageOf(1) - 16);
    Click();  // "上書き"
    WaitFor("overwritten", [&written] { return written(1); });
    Then("the screen stays", [this] {
      // A total for the run: one load for page 2 and one for page 1, none for the cancelled
      // question.
      EXPECT_EQ(SoundLoads(*machine, 30, "37.wav"), 2);
      EXPECT_EQ(JournalIndex.CurrentJournalPage, 1);
      EXPECT_EQ(HotspotTable[5].Active, -1);
    });
    Click(true);
    RunClearJournalScreen();
    // Page 0 still has its older entry and page 3 is still empty.
    EXPECT_FALSE(written(0));
    EXPECT_FALSE(written(3));
  });
}

}  // namespace
}  // namespace driver_test
