// Whole runs of the game driver around the title: the intro, the menu, the opening
// choice, the continue screen's cancel, quitting and closing the window.
#include <algorithm>

#include "driver_run.h"
#include "game/title_screen.h"
#include "platform/headless/input_script.h"
#include "shell/game_over.h"
#include "shell/sound.h"

namespace driver_test {
namespace {

using audio::AudioCall;

// Frames an intro presents when nothing skips it; the title's first frame after the start is
// therefore number 52.
constexpr int kIntroFrames = 51;

// The brightest pixel of the intro's "2009" (logical (144, 90), four digits).
uint16_t BrightestOfYear(const DriverRun& run) {
  uint16_t best = 0;
  // Starting at 0 and comparing with >= takes the first pixel even when it is black, so the result
  // is a pixel of the frame and not the initial 0. Red alone is compared, which is enough for grey
  // text.
  uint8_t bestGrey = 0;
  for (int y = 90; y < 104; ++y) {
    for (int x = 144; x < 176; ++x) {
      uint8_t r, g, b;
      gfx::PixelToRgb(run.Pixel(x, y), r, g, b);
      if (r >= bestGrey) bestGrey = r, best = run.Pixel(x, y);
    }
  }
  return best;
}

uint16_t Grey(uint8_t level) { return gfx::ConvertRgb(gfx::Rgb(level, level, level)); }

// Searches the whole record of the run, so a false answer means the slot has not sounded since the
// start, not just lately.
bool Played(headless::Backend& m, int slot) {
  for (const AudioCall& c : m.Recorder().CallsOf(AudioCall::kPlaySound))
    if (c.Slot == slot) return true;
  return false;
}

bool Loaded(headless::Backend& m, int slot, const std::string& file) {
  for (const AudioCall& c : m.Recorder().CallsOf(AudioCall::kLoadSound))
    if (c.Slot == slot && c.File == file) return true;
  return false;
}

// The tests queue their steps first; the game plays them in that order once RunGameToEnd or
// RunScreen starts. Expectations about the running game therefore stand inside Then, and a value
// that one step leaves for another lives in a shared_ptr.
class DriverTitle : public DriverRun {
 protected:
  // The quit item of the title, once the cursor has glided to the menu.
  void Quit() { ClickAt(60, 224); }
  // Call only after RunGameToEnd has returned, since the files get their final content at
  // shutdown.
  void ExpectShutdownFiles() {
    const std::string record = ReadRootFile("Record.txt");
    EXPECT_TRUE(record.starts_with("\"FPS AVG:")) << record;
    EXPECT_TRUE(record.ends_with("\"\r\n")) << record;
    EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 1);
    const auto index = RecordBytes(JournalIndex);
    EXPECT_EQ(ReadFile("save/savedata.dlq"), std::string(index.begin(), index.end()));
    // Hidden once at start (count -1); one shutdown shows it twice in its first pass and
    // once more in the second, which finds it shown: 2. A second shutdown would make it 3.
    EXPECT_EQ(machine->CursorCount(), 2);
  }
};

TEST_F(DriverTitle, IntroFadesTheTextThenTheTitleQuitsAndWritesTheShutdownFiles) {
  // The counter runs one ahead of the intro's own numbering, which starts at 0: intro frame 10 is
  // on the screen when Frame() is 11.
  WaitFor("intro frame 0", [this] { return Frame() == 1; });
  Then("black", [this] { EXPECT_EQ(BrightestOfYear(*this), Grey(0)); });
  WaitFor("intro frame 10", [this] { return Frame() == 11; });
  Then("grey 125", [this] { EXPECT_EQ(BrightestOfYear(*this), Grey(125)); });
  WaitFor("intro frame 20", [this] { return Frame() == 21; });
  Then("white", [this] { EXPECT_EQ(BrightestOfYear(*this), Grey(255)); });
  WaitFor("intro frame 46", [this] { return Frame() == 47; });
  Then("black again", [this] { EXPECT_EQ(BrightestOfYear(*this), Grey(0)); });
  WaitFor("title", OnTitle);
  Then("after 51 intro frames, with its music", [this] {
    EXPECT_EQ(Frame(), kIntroFrames + 1);
    EXPECT_EQ(machine->Recorder().MusicFile(), "dolor.mid");
  });
  // GlideIndex is 255 once the cursor is at rest; before that its position is still on the way to
  // the item.
  WaitFor("the glide", [] { return GlideIndex == 255; });
  Then("over the new-game item", [] {
    EXPECT_EQ(CursorX, 53.0f);
    EXPECT_EQ(CursorY, 183.0f);
  });
  // Checked while the game still runs, because the shutdown replaces these 42 bytes with 41.
  Then("the first start created the index with one byte more than it writes",
       [this] { EXPECT_EQ(ReadFile("save/savedata.dlq").size(), 42u); });
  Quit();
  EXPECT_EQ(RunGameToEnd(), 0);
  EXPECT_EQ(ReadFile("save/savedata.dlq").size(), 41u);
  ExpectShutdownFiles();
}

TEST_F(DriverTitle, AClickSkipsTheRestOfTheIntro) {
  for (int clickFrame : {0, 20}) {
    SCOPED_TRACE(clickFrame);
    // Each round is a run of its own. googletest also calls SetUp before the body and TearDown
    // after it, so both have to bear being called again.
    SetUp();
    // A scripted event names its frame outright, which lets the click fall on frame 0; with 20 the
    // title is frame 21.
    machine->AddEvents(
        headless::ParseScript(std::to_string(clickFrame) + " click left", "intro click"));
    WaitFor("title", OnTitle);
    Then("at once", [this, clickFrame] { EXPECT_EQ(Frame(), clickFrame + 1); });
    Quit();
    EXPECT_EQ(RunGameToEnd(), 0);
    TearDown();
  }
}

TEST_F(DriverTitle, ClosingTheWindowAnywhereShutsDownOnce) {
  struct Case {
    const char* Where;
    std::function<void(DriverTitle&)> Reach;
  };
  const Case cases[] = {
      {"intro", [](DriverTitle& t) { t.WaitFor("intro", [&t] { return t.Frame() == 10; }); }},
      {"title", [](DriverTitle& t) { t.WaitFor("title", OnTitle); }},
      {"opening choice",
       [](DriverTitle& t) {
         t.WaitFor("title", OnTitle);
         t.ClickAt(53, 183);
         t.WaitFor("choice", OnOpeningChoice);
       }},
      {"continue screen",
       [](DriverTitle& t) {
         t.WaitFor("title", OnTitle);
         t.ClickAt(40, 205);
         t.WaitFor("pages", OnContinueScreen);
       }},
  };
  // Closing is queued behind the way in, so it strikes on the named screen; ExpectShutdownFiles
  // then tells by the cursor count that the shutdown ran once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Where);
    SetUp();
    c.Reach(*this);
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(), 0);
    ExpectShutdownFiles();
    TearDown();
  }
}

TEST_F(DriverTitle, OpeningChoiceCancelledByRightClickComesBackWithoutIntro) {
  auto cancelFrame = std::make_shared<int32_t>(0);
  WaitFor("title", OnTitle);
  ClickAt(53, 183);
  WaitFor("choice", OnOpeningChoice);
  MoveTo(160, 104);
  Click(true, cancelFrame);
  WaitFor("title again", OnTitle);
  Then("no intro, cancel sound", [this, cancelFrame] {
    EXPECT_EQ(Frame(), *cancelFrame + 1);
    EXPECT_EQ(ResumeFlag, -1);
    EXPECT_TRUE(Played(*machine, 2));
    EXPECT_EQ(GameState.Coins, 500);  // the new game had been set up
  });
  Quit();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverTitle, EscInTheOpeningChoiceReturnsToTheTitleWithItsIntro) {
  auto escFrame = std::make_shared<int32_t>(0);
  WaitFor("title", OnTitle);
  Then("Esc on the title is ignored", [this] { machine->SetKey(kKeyEsc, true); });
  // The key is held until QuitToTitle shows that it was read; released sooner, it could go
  // unnoticed and the test would prove nothing.
  WaitFor("a frame with Esc down", [this] { return QuitToTitle == -1; });
  Then("Esc up", [this] {
    machine->SetKey(kKeyEsc, false);
    EXPECT_TRUE(OnTitle());
  });
  ClickAt(53, 183);
  WaitFor("choice", OnOpeningChoice);
  Press(kKeyEsc, escFrame);
  WaitFor("title again", OnTitle);
  // With Esc pressed at frame 100 the title returns at 100 + 2 + 51 = 153.
  Then("after the intro, no cancel sound", [this, escFrame] {
    // Esc is read by the frame end of the next frame; then the intro's 51 frames.
    EXPECT_EQ(Frame(), *escFrame + 2 + kIntroFrames);
    EXPECT_EQ(ResumeFlag, 0);
    EXPECT_FALSE(Played(*machine, 2));
    EXPECT_FALSE(Loaded(*machine, 30, "43.wav"));
  });
  Quit();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(DriverTitle, SkippingOrViewingTheOpeningPlaysTheChoiceSound) {
  for (int entry : {0, 1}) {
    SCOPED_TRACE(entry);
    SetUp();
    WaitFor("title", OnTitle);
    ClickAt(53, 183);
    WaitFor("choice", OnOpeningChoice);
    // The two choices lie 16 apart: entry 0 at y 104 views the opening, entry 1 at y 120 skips it.
    ClickAt(160, float(104 + 16 * entry));
    // The opening draws no regions of its own: the choice's stay set while it plays.
    WaitFor("choice made", [this] { return !OnOpeningChoice() || Loaded(*machine, 30, "43.wav"); });
    Then("sound 43 in the scratch slot", [this, entry] {
      EXPECT_TRUE(Loaded(*machine, 30, "43.wav"));
      EXPECT_TRUE(Played(*machine, 30));
      // Viewing stops the title music for the opening.
      EXPECT_EQ(machine->Recorder().CallsOf(AudioCall::kStopMusic).size() > 0, entry == 0);
    });
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(), 0);
    TearDown();
  }
}

TEST_F(DriverTitle, ContinueScreenCancelledComesBackWithoutIntro) {
  for (bool byEsc : {false, true}) {
    SCOPED_TRACE(byEsc ? "Esc" : "right click");
    SetUp();
    auto cancelFrame = std::make_shared<int32_t>(0);
    WaitFor("title", OnTitle);
    ClickAt(40, 205);
    WaitFor("pages", OnContinueScreen);
    ClickAt(160, 64);  // an empty page: nothing happens
    // Lets a frame pass, so the game has had the click before the next step looks for its effect.
    WaitFor("a frame later", [] { return true; });
    Then("still there", [this] {
      EXPECT_TRUE(OnContinueScreen());
      EXPECT_FALSE(Loaded(*machine, 30, "42.wav"));
    });
    if (byEsc)
      Press(kKeyEsc, cancelFrame);
    else
      Click(true, cancelFrame);
    WaitFor("title again", OnTitle);
    Then("no intro", [this, cancelFrame, byEsc] {
      // Esc takes effect in the frame end after the key went down.
      EXPECT_EQ(Frame(), *cancelFrame + (byEsc ? 2 : 1));
      EXPECT_EQ(ResumeFlag, -1);
      EXPECT_EQ(Played(*machine, 2), !byEsc);
    });
    Quit();
    EXPECT_EQ(RunGameToEnd(), 0);
    TearDown();
  }
}

}  // namespace
}  // namespace driver_test

namespace driver_test {
namespace {

TEST_F(DriverTitle, GameOverRedThenTheDarkeningFramesThenTheLastUntilAClick) {
  struct Case {
    const char* What;
    int16_t QuitBefore;
    int ClickAfter;  // frames; 0 none
    // Frames the screen presents in all: 41 red, 8 darkening steps of 3 and 51 for the last part
    // make 116. A click in the 70th cuts the last part at its fifth frame, since 70 - 65 = 5.
    int Frames;
  };
  const Case cases[] = {
      {"watched to the end", 0, 0, 41 + 8 * 3 + 51},
      {"clicked in the last part", 0, 70, 70},
      {"Esc already down", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetUp();
    // With Esc already down no frame is presented, so a queued wait would never be met.
    if (c.Frames > 0) {
      auto presented = std::make_shared<int>(0);
      WaitFor("the first red frame", [] { return true; });
      Then("pure red", [this, presented] {
        *presented = Frame();
        EXPECT_EQ(Pixel(0, 0), gfx::ConvertRgb(gfx::Rgb(255, 0, 0)));
        EXPECT_EQ(Pixel(319, 239), gfx::ConvertRgb(gfx::Rgb(255, 0, 0)));
      });
      // 41 red frames and two whole steps of 3 come before the third step, so it begins 47 frames
      // after the first red one.
      WaitFor("the third darkening frame",
              [this, presented] { return Frame() == *presented + 41 + 6; });
      Then("RGB(191, 0, 0) around the picture",
           [this] { EXPECT_EQ(Pixel(0, 0), gfx::ConvertRgb(gfx::Rgb(191, 0, 0))); });
      if (c.ClickAfter) {
        // The first red frame counts as frame 1, so the 70th lies 69 after it; the one clicked in
        // must be the last shown.
        WaitFor("the last part",
                [this, c, presented] { return Frame() == *presented + c.ClickAfter - 1; });
        Then("black", [this] { EXPECT_EQ(Pixel(0, 0), gfx::ConvertRgb(gfx::Rgb(0, 0, 0))); });
        Click();
      }
    }
    RunScreen([this, c] {
      const int32_t before = machine->PresentedFrames();
      QuitToTitle = c.QuitBefore;
      // Something has to be playing, or the empty music name afterwards would prove nothing.
      PlayMusic("dolor.mid");
      ShowGameOver();
      // Holds whether the screen was watched, clicked away or left by Esc.
      EXPECT_EQ(QuitToTitle, -1);
      EXPECT_EQ(machine->PresentedFrames() - before, c.Frames);
      EXPECT_EQ(CurrentMusicName, "");
      QuitToTitle = 0;
    });
    TearDown();
  }
}

}  // namespace
}  // namespace driver_test

namespace driver_test {
namespace {

// A button held from the lost battle, then a burst of clicks through the game over, the
// title's intro and its cursor glide: the glide crosses "new game" on its way, but a
// click counts only once the cursor is at rest, so the player is left on the title.
TEST_F(DriverTitle, ClicksDuringTheGlideAfterAGameOverChooseNothing) {
  Then("held from the battle", [this] { machine->SetButtons(true, false); });
  WaitFor("the last part of the game over", [this] { return Frame() > 41 + 24 + 2; });
  auto down = std::make_shared<bool>(true);
  auto glided = std::make_shared<bool>(false);
  Repeat("a burst of clicks", [this, down, glided] {
    if (OnTitle() && GlideIndex != 255) *glided = true;
    if (*glided && GlideIndex == 255) {
      machine->SetButtons(false, false);
      return true;
    }
    *down = !*down;
    machine->SetButtons(*down, false);
    return false;
  });
  WaitFor("a while at rest", [this] { return Frame() > 41 + 24 + 51 + 51 + 6 + 20; });
  Then("still on the title", [] { EXPECT_TRUE(OnTitle()); });
  ClickAt(60, 224);  // quit, chosen at rest
  uint8_t chosen = 255;
  RunScreen([&chosen] {
    PlayMusic("dolor.mid");
    ShowGameOver();
    chosen = RunTitleScreen();
  });
  EXPECT_EQ(chosen, 2);
}

}  // namespace
}  // namespace driver_test
