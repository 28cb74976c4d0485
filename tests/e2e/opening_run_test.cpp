// The opening of a new game and the ending with its report, over the sample installation.
#include <algorithm>

#include "driver_run.h"
#include "game/continue_screen.h"
#include "support/golden_png.h"
#include "support/savable_state.h"
#include "town/opening.h"
#include "world/journal.h"
#include "world/talk_text.h"

namespace driver_test {
namespace {

using audio::AudioCall;

// Plays the opening and the ending as queued steps: each test lists waits, clicks and checks, and
// RunGameToEnd or RunScreen then runs the game that meets them. Read is the usual step for a story
// text, waiting for it, checking background and portrait, and clicking it away, so a chain of Read
// calls also fixes the order of the texts. Picture slot 1 holds the background and slot 3 the
// portrait or a memo. EndingRun adds visited maps and a finished game's state, from which the
// report derives its medals.
class StoryRun : public DriverRun {
 public:
  // The message window of the presented frame holds talk text `entry` whole (the blinking
  // marker's corner aside).
  bool ShowsTalk(int16_t entry) const {
    const gfx::Surface kept = BackBuffer;
    DrawTalkPanel(entry);
    bool same = true;
    for (int y = 192; y < 240 && same; ++y)
      for (int x = 0; x < 300 && same; ++x) same = Pixel(x, y) == BackBuffer.Row(y)[x];
    BackBuffer = kept;
    return same;
  }
  // Slot `slot` holds the picture file.
  bool Holds(int slot, const std::string& file) const {
    return gfx::LoadBmp(folder->Dat("pic/" + file)).Pixels == PictureSlot[size_t(slot)].Pixels;
  }
  // The presented frame shows slot 1 as the background (at a point the window leaves free).
  bool BackgroundShown() const { return Pixel(250, 40) == PictureSlot[1].Row(40)[250]; }
  int SoundCount(int slot) const {
    int n = 0;
    for (const AudioCall& c : machine->Recorder().CallsOf(AudioCall::kPlaySound))
      n += c.Slot == slot;
    return n;
  }
  bool PlayedMusic(const std::string& file) const {
    for (const AudioCall& c : machine->Recorder().CallsOf(AudioCall::kPlayMusic))
      if (c.File == file) return true;
    return false;
  }
  // Reads talk `entry` to its end and clicks it away, checking its background picture
  // ("" black) and the portrait slot 3 holds.
  void Read(int16_t entry, const std::string& background, const std::string& portrait) {
    // Waiting for the whole text puts the closing click after the typing, and makes the checks see
    // this entry's scene and not the one before.
    WaitFor("talk " + std::to_string(entry), [this, entry] { return ShowsTalk(entry); });
    Then("scene of " + std::to_string(entry), [this, entry, background, portrait] {
      SCOPED_TRACE(entry);
      EXPECT_TRUE(BackgroundShown());
      // BackgroundShown has just matched the frame with slot 1 at this point, so a 0 in the slot
      // means that the screen is black there too.
      if (background.empty())
        EXPECT_EQ(PictureSlot[1].Row(40)[250], 0);
      else
        EXPECT_TRUE(Holds(1, background));
      EXPECT_TRUE(Holds(3, portrait));
    });
    Click();
  }
};

bool TownReady() {
  return DriverRun::RegionAt(0, 224, 192, 64, 16) && GameState.CurrentMapName == "town.map";
}

TEST_F(StoryRun, TheOpeningInOrderThenTheTown) {
  WaitFor("title", OnTitle);
  ClickAt(53, 183);
  WaitFor("choice", OnOpeningChoice);
  ClickAt(160, 104);  // view the opening
  Read(97, "", "dummy_m.bmp");
  Read(95, "", "dummy_m.bmp");
  Read(80, "op.bmp", "dummy_m.bmp");
  Read(81, "op.bmp", "dummy_m.bmp");
  WaitFor("talk 82", [this] { return ShowsTalk(82); });
  Then("the speaker over the opening picture", [this] {
    EXPECT_TRUE(Holds(3, "op_m.bmp"));
    golden::ExpectMatchesGolden(Picture(), "e2e/opening_82.png");
  });
  Click();
  // The memo takes slot 3, where the speaker's portrait was. The Read of text 83 expects op_m.bmp
  // there again, so the portrait has to be loaded anew after the memo.
  WaitFor("memo 0", [this] { return Holds(3, "memo0.bmp"); });
  Then("full screen, after sound 29", [this] {
    EXPECT_EQ(SoundCount(29), 1);
    golden::ExpectMatchesGolden(Picture(), "e2e/opening_memo.png");
  });
  Click();
  for (int16_t entry : {83, 84, 85, 86, 87}) Read(entry, "op.bmp", "op_m.bmp");
  Read(88, "op.bmp", "dummy_m.bmp");
  Read(89, "op.bmp", "dummy_m.bmp");
  WaitFor("town", TownReady);
  Then("with its music", [this] { EXPECT_EQ(machine->Recorder().MusicFile(), "viento.mid"); });
  CloseWindow();
  EXPECT_EQ(RunGameToEnd(8000), 0);
}

TEST_F(StoryRun, EscDuringTheOpeningReturnsToTheTitle) {
  WaitFor("title", OnTitle);
  ClickAt(53, 183);
  WaitFor("choice", OnOpeningChoice);
  ClickAt(160, 104);
  Read(97, "", "dummy_m.bmp");
  WaitFor("talk 95", [this] { return ShowsTalk(95); });
  Press(kKeyEsc);
  WaitFor("title", OnTitle);
  Then("without the town", [this] {
    EXPECT_FALSE(PlayedMusic("viento.mid"));
    EXPECT_NE(GameState.CurrentMapName, "town.map");
  });
  CloseWindow();
  EXPECT_EQ(RunGameToEnd(), 0);
}

class EndingRun : public StoryRun {
 public:
  // The base set-up comes first because the map files go into its folder. The second number of a
  // pair is the last map, counted from 0: '6' with 0 gives just 600.mapl5, 'b' with 9 gives b00 to
  // b09, and the whole list makes 173 files.
  void SetUp() override {
    StoryRun::SetUp();
    // Every listed map entered, some files written in other case.
    const std::pair<char, int> areas[] = {{'0', 36}, {'1', 14}, {'2', 20}, {'3', 20},
                                          {'4', 21}, {'5', 2},  {'6', 0},  {'9', 11},
                                          {'A', 11}, {'b', 9},  {'c', 3},  {'D', 14}};
    for (auto [area, last] : areas)
      for (int n = 0; n <= last; ++n)
        folder->Write("save/" + std::string(1, area) + char('0' + n / 10) + char('0' + n % 10) +
                          (area == 'D' ? ".MAPL5" : ".mapl5"),
                      MapStateBytes(test_support::SeenMapState(n)));
  }
  // The state is that of a game about to end. Medal entry 6 starts at 2 because it is a count,
  // which the ending has to raise to 3. The cursor's place matters as well: the report's pixel
  // comparison leaves out the area around (160, 20).
  static void PlantState() {
    GameState = test_support::SavableState("d14.map");
    GameState.StoryStage = 5;
    GameState.SkillLevel = {20, 10, 10, 10};
    GameState.ShieldState[11] = 1;
    GameState.ArmourState[10] = 3;  // sold
    for (int s = 0; s < 16; ++s) GameState.SpellKnown[size_t(s)] = 1;
    GameState.ReportMedals[6] = 2;
    LoadPictureToSurface(1, "town.bmp", 0, 0, 320, 240);
    CursorX = 160;
    CursorY = 20;
  }
  // Clicks through the staff roll (right clicks speed it up, a left click ends it) until
  // the clear results show.
  void ThroughTheStaffRoll() {
    // The condition also does the clicking. Of four calls, the first holds one button, the third
    // the other, and the two between release both, so that each press is a new one. The buttons
    // are let go before it reports success, or a held one could act on the results screen.
    auto n = std::make_shared<int>(0);
    WaitFor("clear results", [this, n] {
      if (RegionAt(30, 240, 16, 32, 16) && GameState.StoryStage == 6) {
        machine->SetButtons(false, false);
        return true;
      }
      const int phase = (*n)++ % 4;
      machine->SetButtons(phase == 2, phase == 0);
      return false;
    });
  }
  bool OnClearJournal() const { return RegionAt(8, 16, 152, 160, 32) && GameState.StoryStage == 6; }
};

TEST_F(EndingRun, TextsReportStaffRollResultsAndTheClearPage) {
  Read(90, "town.bmp", "dummy_m.bmp");  // the screen blacked behind it never shows
  Read(91, "pic04.bmp", "dummy_m.bmp");
  Read(92, "pic05.bmp", "dummy_m.bmp");
  Read(93, "pic06.bmp", "dummy_m.bmp");
  for (int16_t entry : {94, 95, 96}) Read(entry, "", "dummy_m.bmp");
  // The stamp sheet may be loaded while the last black scene is still on screen, so the wait also
  // asks that the frame no longer shows slot 1.
  WaitFor("report", [this] { return Holds(8, "report1.bmp") && BackgroundShown() == false; });
  Then("medals 0, 2 and 5 over the sheet", [this] {
    EXPECT_EQ(GameState.ReportMedals, (std::array<int16_t, 11>{1, 0, 1, 0, 0, 1, 3, 0, 0, 0, 0}));
    EXPECT_EQ(SoundCount(6), 1);
    const gfx::Surface& sheet = PictureSlot[7];
    const gfx::Surface& stamps = PictureSlot[8];
    auto fromStamps = [](int y) {
      for (int m : {0, 2, 5}) {
        const ReportStrip r = MedalStrip(m);
        if (y >= r.Top && y < r.Top + r.Rows) return true;
      }
      return y >= kReportFooter.Top;
    };
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        if (x >= 150 && x < 180 && y < 50) continue;  // the cursor
        const uint16_t s = stamps.Row(y)[x];
        // An opaque stamp pixel covers the sheet, but just in the strips of the earned medals and
        // from the footer down. A strip for a medal not earned has to show the bare sheet.
        const uint16_t want = fromStamps(y) && s != TransparentColour ? s : sheet.Row(y)[x];
        wrong += Pixel(x, y) != want;
      }
    // Differences are counted and checked once, so a wrong picture gives one failure instead of
    // thousands.
    EXPECT_EQ(wrong, 0);
    golden::ExpectMatchesGolden(Picture(), "e2e/ending_report.png");
  });
  Click(true);
  ThroughTheStaffRoll();
  MoveTo(250, 20);
  Click();
  WaitFor("clear journal", [this] { return OnClearJournal(); });
  ClickAt(88, 72);  // page 0, empty
  WaitFor("written", [this] { return !ReadFile("save/save00.dlq").empty(); });
  Click(true);
  // A second round from the clear page holds weapon 0 for medal 5.
  WaitFor("pages", OnContinueScreen);
  ClickAt(160, 64);
  WaitFor("choice", OnOpeningChoice);
  ClickAt(160, 120);  // skip the opening
  // One run covers both the ending and the continue screen, since the steps queued above go on
  // from the clear page straight into the second round.
  RunScreen(
      [this] {
        PlantState();
        ShowEndingReport();
        EXPECT_EQ(QuitToTitle, -1);
        const std::string page = ReadFile("save/save00.dlq");
        const GameStateType clear =
            ParseGameState(std::vector<uint8_t>(page.begin(), page.end()), "save00");
        EXPECT_EQ(clear.StoryStage, 6);
        EXPECT_EQ(clear.ReportMedals, GameState.ReportMedals);
        EXPECT_EQ(clear.CurrentMapName, "800.map");

        // The ending leaves -1 here, which has to be cleared before the continue screen runs.
        QuitToTitle = 0;
        ASSERT_EQ(RunContinueScreen(), 0);
        // The second round begins the story again at stage 0 but keeps the medals of the clear
        // page.
        EXPECT_EQ(GameState.StoryStage, 0);
        EXPECT_EQ(GameState.ReportMedals[5], 1);
        const auto& cells = GameState.BagGrid.Items;
        EXPECT_NE(std::find(cells.begin(), cells.end(), 0), cells.end()) << "weapon 0";
      },
      12000);
}

TEST_F(EndingRun, EscAtTheSecondTextSkipsTheReportButNotTheMedals) {
  Read(90, "town.bmp", "dummy_m.bmp");  // the screen blacked behind it never shows
  WaitFor("talk 91", [this] { return ShowsTalk(91); });
  Press(kKeyEsc);
  // Nothing is clicked until the results: neither the report nor the roll waits.
  WaitFor("clear results",
          [this] { return RegionAt(30, 240, 16, 32, 16) && GameState.StoryStage == 6; });
  Then("medals and count", [] {
    // The same medals as after the full report: the expected values do not depend on its being
    // shown.
    EXPECT_EQ(GameState.ReportMedals, (std::array<int16_t, 11>{1, 0, 1, 0, 0, 1, 3, 0, 0, 0, 0}));
  });
  ClickAt(250, 20);
  RunScreen([this] {
    PlantState();
    ShowEndingReport();
    EXPECT_EQ(QuitToTitle, -1);
    // After Esc no clear page is written, and sound 6, played once with the report, is not heard.
    EXPECT_TRUE(ReadFile("save/save00.dlq").empty());
    EXPECT_EQ(SoundCount(6), 0);
  });
}

}  // namespace
}  // namespace driver_test
