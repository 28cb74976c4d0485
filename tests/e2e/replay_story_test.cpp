// The story scenes run by the replay tool from scripts, each continuing a journal page
// planted in the installation from the title: the obelisk's ride to the void, the final
// confrontation lost and won, the merchant's conversation and Esc inside an animation.
//
// The scripts in tests/e2e/scripts/ were recorded from players on the screen (the
// StoryRecord tests below, disabled in ordinary runs): the replay tool starts its clock
// where the test backend does, so a recorded run replays the same blind. After a change
// that moves frames, record them again, one at a time, with
//   build/tests/test_e2e --gtest_also_run_disabled_tests --gtest_filter=StoryRecord.*
// then look at the captures and regenerate the goldens of ReplayStory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/boss_battle.h"
#include "driver_run.h"
#include "platform/gfx/surface.h"
#include "replay_tool.h"
#include "shell/view3d.h"
#include "story_pages.h"
#include "support/golden_png.h"
#include "sword_player.h"
#include "world/journal.h"

namespace driver_test {
namespace {

using audio::AudioCall;

fs::path ScriptFile(const std::string& name) {
  return fs::path(TOLVANE_SOURCE_DIR) / "tests/e2e/scripts" / ("story_" + name + ".txt");
}

// --- the pages the runs continue ---

// On the void's heart, whose entry script starts the final confrontation.
GameStateType FinalPage(bool armed) {
  GameStateType g = LatePage("503.map", 9, 13, 1);
  if (!armed) return g;
  GameState = g;  // the swordsman's outfit is set on the running state
  SwordPlayer::Swordsman();
  g = GameState;
  g.SkillLevel = {99, 99, 1, 99};  // as high as a page holds
  g.StoryStage = 5;
  g.ShieldState[11] = 1;
  g.ArmourState[10] = 3;  // sold
  g.EventVars[28] = 1;
  g.EventVars[29] = 0;
  return g;
}
// Before the merchant's desk, in armour.
GameStateType MerchantPage() {
  GameStateType g = LatePage("600.map", 9, 8, 1);
  g.EquippedArmour = 15;
  return g;
}

bool White(const gfx::Surface& f) {
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x)
      if (f.Row(y)[x] != 0xFFFF) return false;
  return true;
}

bool BossBattleStarted() { return BossBattleState.BattleStartTime != 0; }

// --- the players who recorded the scripts ---

class StoryRecord : public SwordPlayer {
 public:
  void SetUp() override {
    SwordPlayer::SetUp();
    machine->Record();
  }
  // From the title onto page 0.
  void Continue(const GameStateType& page) {
    Plant(*folder, page);
    WaitFor("title", OnTitle);
    ClickAt(40, 205);
    WaitFor("pages", OnContinueScreen);
    ClickAt(160, 64);
  }
  void Capture(const std::string& name) { machine->Note("capture " + name + ".png"); }
  // The bag, the notebook in its corner, the journal tab, the page.
  void SaveOnPage(int page) {
    RightClickUntil("the bag",
                    [] { return RegionAt(0, 16, 48, 32, 16) && RegionAt(1, 48, 48, 32, 16); });
    ClickAt(72, 120);
    WaitFor("the notebook", [] { return RegionAt(0, 16, 16, 32, 32); });
    ClickAt(128, 32);
    WaitFor("the journal tab", [] { return RegionAt(8, 16, 152, 160, 32); });
    ClickAt(88, float(72 + 32 * page));
    WaitFor("written", [page] { return JournalIndex.CurrentJournalPage == page; });
  }
  // Waits `frames` frames.
  void Pause(int frames) {
    auto left = std::make_shared<int>(frames);
    WaitFor("a pause", [left] { return --*left < 0; });
  }
  // Clicks through the obelisk's lines and takes the first choice of both questions,
  // until the camera rises.
  void TouchTheObelisk() {
    WaitFor("exploring", [] { return Exploring() && GameState.CurrentMapName == "421.map"; });
    Pause(30);  // the map's first frames take no examine yet
    Press(0x1C);
    MoveTo(96, 216);
    ClickUntil("the rise", [] { return CameraFrame.GetPosition(SceneFrame).y > 0.1f; });
  }
  // Ends the program and writes the script, its lines in frame order.
  void Write(const std::string& name, const std::string& what) {
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(40000), 0);
    std::vector<std::string> lines = machine->Recorded();
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
      return std::stoi(a) < std::stoi(b);
    });
    std::ofstream out(ScriptFile(name));
    out << "# " << what << "\n# Recorded by StoryRecord (tests/e2e/replay_story_test.cpp).\n";
    for (const std::string& line : lines) out << line << "\n";
  }
};

TEST_F(StoryRecord, DISABLED_Obelisk) {
  Continue(ObeliskPage(8, 9, 2));
  TouchTheObelisk();
  WaitFor("mid-dive", [] { return std::fabs(CameraFrame.GetPosition(SceneFrame).y - 5) < 1e-4f; });
  Then("", [this] { Capture("dive"); });
  WaitFor("the void", [] { return Exploring() && GameState.CurrentMapName == "500.map"; });
  Pause(10);
  Then("", [this] { Capture("void"); });
  SaveOnPage(1);
  Write("obelisk", "The obelisk taken facing east from page 0 (421.map, (8, 9)), saved on page 1.");
}

TEST_F(StoryRecord, DISABLED_EscDuringTheRise) {
  Continue(ObeliskPage(9, 10, 1));
  TouchTheObelisk();
  WaitFor("risen", [] { return CameraFrame.GetPosition(SceneFrame).y > 2.0f; });
  Then("", [this] { Capture("rise"); });
  Press(0x01);
  WaitFor("title", OnTitle);
  Pause(60);
  Then("", [this] { Capture("title"); });
  Write("esc", "Esc while the camera rises before the obelisk: back to the title.");
}

TEST_F(StoryRecord, DISABLED_FinalLost) {
  Continue(FinalPage(false));
  // Messages go by; the battle is left alone until it is lost.
  Repeat("click through", [this] {
    if (GameState.CurrentMapName == "421.map") {
      machine->SetButtons(false, false);
      return true;
    }
    held_ = !BossBattleStarted() && !held_;
    machine->SetButtons(held_, false);
    return false;
  });
  // The message typed out and waiting: its lines stand still (the marker below them
  // blinks, the view behind may turn).
  auto still = std::make_shared<int>(0);
  auto last = std::make_shared<std::vector<uint16_t>>();
  WaitFor("the message typed", [this, still, last] {
    std::vector<uint16_t> lines;
    for (int y = 2 * 194; y < 2 * 226; ++y)
      lines.insert(lines.end(), Picture().Row(y), Picture().Row(y) + 640);
    *still = lines == *last ? *still + 1 : 0;
    *last = lines;
    return *still == 5;
  });
  Then("", [this] { Capture("thrown"); });
  Click();
  WaitFor("exploring", [] { return Exploring() && GameState.CurrentMapName == "421.map"; });
  SaveOnPage(1);
  Write("final_lost", "The final confrontation lost without armour, saved on page 1 after it.");
}

TEST_F(StoryRecord, DISABLED_FinalWon) {
  Continue(FinalPage(true));
  int flashes = 0, phase = 0;
  bool fought = false, reported = false;
  int32_t rollFrom = 0;
  Repeat("fight and click through", [&] {
    const gfx::Surface& frame = Picture();
    if (fought && victory() && White(frame)) Capture("flash" + std::to_string(++flashes));
    if (!reported && flashes == 4 && [this] {
          for (const AudioCall& c : machine->Recorder().Calls())
            if (c.What == AudioCall::kPlaySound && c.Slot == 6) return true;
          return false;
        }()) {
      reported = true;
      Capture("report");
    }
    if (reported && rollFrom == 0 && machine->Recorder().MusicFile() == "dolor.mid")
      rollFrom = Frame();
    if (rollFrom != 0 && Frame() == rollFrom + 420) Capture("roll");
    if (RegionAt(30, 240, 16, 32, 16) && GameState.StoryStage == 6) {
      machine->SetButtons(false, false);
      return true;
    }
    fought = fought || BossBattleStarted();
    if (fought && flashes == 0) {
      SwingFrame();
    } else if (!fought) {
      held_ = !held_;
      machine->SetButtons(held_, false);
    } else if (rollFrom == 0 || Frame() > rollFrom + 420) {
      // Right clicks hurry the roll on, a left click ends it.
      const int p = phase++ % 4;
      machine->SetButtons(p == 2, p == 0);
    }
    return false;
  });
  ClickAt(250, 20);
  WaitFor("clear journal",
          [] { return RegionAt(8, 16, 152, 160, 32) && GameState.StoryStage == 6; });
  ClickAt(88, 72 + 32);
  WaitFor("written", [this] { return fs::exists(folder->Dat("save/save01.dlq")); });
  Click(true);
  WaitFor("title", OnTitle);
  Write("final_won", "The final confrontation won with the sword; the clear data on page 1.");
}

TEST_F(StoryRecord, DISABLED_Merchant) {
  Continue(MerchantPage());
  WaitFor("exploring", [] { return Exploring() && GameState.CurrentMapName == "600.map"; });
  MoveTo(20, 120);  // the cursor off the face
  Pause(30);
  Press(0x1C);
  bool changed = false, pictured = false;
  int32_t lastZero = -1;  // the last frame showing cell 0
  Repeat("talk", [&] {
    if (BossBattleStarted()) return true;
    const gfx::Surface& frame = Picture();
    const int cell = FaceCell(frame, PictureSlot[3]);
    if (cell == 0) lastZero = Frame();
    if (!changed && cell == 1 && lastZero == Frame() - 1) {
      // Two frames a cell: the change began two frames ago.
      changed = true;
      for (int k = 0; k < 9; ++k)
        machine->Note("capture face" + std::to_string(k) + ".png", Frame() - 2 + k);
    }
    if (!pictured && changed && cell == -1 && PictureSlot[1].Width == 320 &&
        frame.Row(100)[100] == PictureSlot[1].Row(50)[50] &&
        frame.Row(300)[500] == PictureSlot[1].Row(150)[250]) {
      pictured = true;
      Capture("picture");
    }
    held_ = !held_;
    machine->SetButtons(held_, false);
    return false;
  });
  Then("", [this] { machine->SetButtons(false, false); });
  Press(0x01);  // out of the fight, to the title
  WaitFor("title", OnTitle);
  Write("merchant", "The merchant's conversation, left by Esc in the fight after it.");
}

// --- the replays ---

class ReplayStory : public ::testing::Test {
 protected:
  void Replay(const std::string& name, const GameStateType& page) {
    folder_.CopySampleInstallation();
    Plant(folder_, page);
    ASSERT_EQ(test_support::RunReplayTool(folder_.Root(), ScriptFile(name), 40000,
                                          {"--out", folder_.Root().string()}),
              0);
  }
  gfx::Surface Frame(const std::string& name) const {
    return gfx::LoadPng(folder_.Root() / (name + ".png"));
  }
  void ExpectGolden(const std::string& name, const std::string& golden) const {
    SCOPED_TRACE(name);
    const gfx::Surface picture = Frame(name);
    ASSERT_EQ(picture.Width, 640);
    golden::ExpectMatchesGolden(picture, "e2e/replay_story_" + golden + ".png");
  }
  GameStateType Page(int page) const { return ReadSavedPage(folder_, page); }

  test_support::TempProgramFolder folder_{"replay_story"};
};

// Taken facing east from (8, 9): the dive toward +x, then the void's landing cell.
TEST_F(ReplayStory, TheObeliskCarriesThePlayerToTheVoid) {
  Replay("obelisk", ObeliskPage(8, 9, 2));
  ExpectGolden("dive", "obelisk_dive");
  ExpectGolden("void", "obelisk_void");
  const GameStateType g = Page(1);
  EXPECT_EQ(g.CurrentMapName, "500.map");
  EXPECT_EQ(g.PlayerTileX, 10);
  EXPECT_EQ(g.PlayerTileY, 18);
  EXPECT_EQ(g.PlayerFacing, 1);
  EXPECT_GE(g.StoryStage, 5);
}

// Esc while the camera rises: the title, nothing of the ride done.
TEST_F(ReplayStory, EscDuringTheRiseReturnsToTheTitle) {
  Replay("esc", ObeliskPage(9, 10, 1));
  ExpectGolden("rise", "esc_rise");
  ExpectGolden("title", "esc_title");
  EXPECT_FALSE(fs::exists(folder_.Dat("save/500.mapl5")));
  EXPECT_EQ(Page(0), ObeliskPage(9, 10, 1));
}

// Lost without armour: thrown back before the obelisk with its message, nothing worn
// out, no game over.
TEST_F(ReplayStory, TheFinalBattleLostThrowsThePlayerBack) {
  const GameStateType before = FinalPage(false);
  Replay("final_lost", before);
  ExpectGolden("thrown", "final_lost");
  const GameStateType g = Page(1);
  EXPECT_EQ(g.ArmourDurability, before.ArmourDurability);
  EXPECT_EQ(g.EquippedArmour, 99);
  EXPECT_EQ(g.CurrentMapName, "421.map");
  EXPECT_EQ(g.PlayerTileX, 9);
  EXPECT_EQ(g.PlayerTileY, 10);
  EXPECT_EQ(g.PlayerFacing, 1);
  EXPECT_EQ(g.StoryStage, before.StoryStage);
}

// Won with the sword: four white flashes, the report of the medals, the staff roll, and
// the clear data written on a page.
TEST_F(ReplayStory, TheFinalBattleWonEndsTheStory) {
  const GameStateType before = FinalPage(true);
  Replay("final_won", before);
  for (int flash = 1; flash <= 4; ++flash)
    EXPECT_TRUE(White(Frame("flash" + std::to_string(flash)))) << flash;
  ExpectGolden("report", "final_won_report");
  ExpectGolden("roll", "final_won_roll");
  const GameStateType g = Page(1);
  EXPECT_EQ(g.StoryStage, 6);
  EXPECT_EQ(g.CurrentMapName, "800.map");
  EXPECT_EQ(g.KillCount, before.KillCount + 1);
  EXPECT_EQ(g.ReportMedals, (std::array<int16_t, 11>{0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}));
}

// The merchant's face changes through cells 0, 0, 1, 1, 2, 2, 3, 3, 4; the island's
// history is told over full-screen pictures.
TEST_F(ReplayStory, TheMerchantsConversation) {
  Replay("merchant", MerchantPage());
  const gfx::Surface faces = gfx::LoadBmp(folder_.Dat("pic/gatto.bmp"));
  std::vector<int> cells;
  for (int k = 0; k < 9; ++k) cells.push_back(FaceCell(Frame("face" + std::to_string(k)), faces));
  EXPECT_EQ(cells, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4}));
  ExpectGolden("face8", "merchant_face");
  ExpectGolden("picture", "merchant_picture");
}

}  // namespace
}  // namespace driver_test
