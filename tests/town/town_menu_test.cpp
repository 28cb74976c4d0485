// The town menu: its regions, location, ticker, music and title bonuses.
#include "town/town_menu.h"

#include <gtest/gtest.h>

#include "shell/drawing.h"
#include "shell/headless_game.h"
#include "shell/sound.h"
#include "support/bmp_writer.h"
#include "support/tiny_midi.h"

namespace {

using Event = headless::ScriptEvent;

class TownMenu : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    folder->Write("sound/viento.mid", test_support::TinyMidi());
    folder->Write("pic/town.bmp", test_support::Bmp24(320, 240, [](int32_t, int32_t) {
                    return test_support::RgbTriple{90, 70, 50};
                  }));
    GameState.EquippedArmour = 99;
    ConfigRecord.MusicVolume = 100;
    LoadSound("1.wav", 1);
  }
  void At(int32_t frame, Event::Kind what, int32_t a = 0, int32_t b = 0) {
    machine->AddEvents({{frame, what, a, b, {}}});
  }
  // Moves the cursor from (0, 0) to (x, y) over frames from `frame` on, 40 pixels a poll.
  int32_t MoveTo(int32_t frame, int32_t x, int32_t y) {
    while (x > 0 || y > 0) {
      At(frame++, Event::kMouseMove, std::min(x, 40), std::min(y, 40));
      x -= std::min(x, 40);
      y -= std::min(y, 40);
    }
    return frame;
  }
  void Click(int32_t frame, int button) {
    At(frame, Event::kButtonDown, button);
    At(frame + 1, Event::kButtonUp, button);
  }
};

TEST_F(TownMenu, EachRegionReturnsItsFacility) {
  struct Case {
    int32_t x, y;
    int16_t result;
  };
  const Case cases[] = {{230, 200, 0}, {150, 115, 1}, {220, 165, 2}, {60, 165, 3}, {20, 70, 4}};
  for (const Case& c : cases) {
    CursorX = CursorY = 0;
    const int32_t start = machine->PresentedFrames();
    Click(MoveTo(start + 12, c.x, c.y) + 1, 0);
    machine->Recorder().ClearCalls();
    EXPECT_EQ(RunTownMenu(), c.result) << c.x << ", " << c.y;
    const auto plays = machine->Recorder().CallsOf(audio::AudioCall::kPlaySound);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].Slot, 1);
  }
}

TEST_F(TownMenu, EntersTheTownWithTickerAndMusic) {
  GameState.CurrentMapName = "000.map";
  LeaveMapFlag = -1;
  At(20, Event::kKeyDown, 0x01);
  EXPECT_EQ(RunTownMenu(), 0);
  EXPECT_EQ(GameState.CurrentMapName, "town.map");
  EXPECT_EQ(LeaveMapFlag, 0);
  EXPECT_EQ(TickerLines[0].Text, "錆びついた街");
  EXPECT_EQ(TickerLines[0].Active, 0);  // cut off on leaving
  EXPECT_EQ(CurrentMusicName, "viento.mid");
  EXPECT_EQ(machine->Recorder().MusicCentibels(), 600);  // 80 % of full volume
  // The five windows: 6 frames of wipe and 4 of windows opening come first.
  EXPECT_EQ(machine->PresentedFrames(), 21);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(HotspotTable[size_t(i)].Active, -1);
  EXPECT_EQ(HotspotTable[5].Active, 0);
}

TEST_F(TownMenu, ClickOutsideDoesNothingAndTheBagComesBackWithoutAnimation) {
  // Empty ground, a left click there, a right click (the bag), then the bar.
  int32_t f = MoveTo(12, 150, 40);
  Click(f + 1, 0);
  Click(f + 4, 1);
  Click(f + 7, 1);           // the bag closes again
  f = MoveTo(f + 9, 0, 75);  // down onto the bar at (150, 115)
  Click(f + 1, 0);
  EXPECT_EQ(RunTownMenu(), 1);
  EXPECT_EQ(machine->PresentedFrames(), f + 1);
}

TEST_F(TownMenu, TitleBonusesOnEntry) {
  struct Case {
    uint8_t merchant, collector;
    uint8_t stock;
    int32_t coins;
  };
  const Case cases[] = {{2, 0, 99, 120}, {1, 2, 4, 99999}, {0, 1, 4, 120}, {2, 2, 99, 99999}};
  for (const Case& c : cases) {
    GameState.ConsumableStock.fill(4);
    GameState.Coins = 120;
    GameState.TitleState[8] = c.merchant;
    GameState.TitleState[11] = c.collector;
    At(machine->PresentedFrames() + 12, Event::kKeyDown, 0x01);
    At(machine->PresentedFrames() + 13, Event::kKeyUp, 0x01);
    RunTownMenu();
    QuitToTitle = 0;
    for (uint8_t n : GameState.ConsumableStock) EXPECT_EQ(n, c.stock);
    EXPECT_EQ(GameState.Coins, c.coins);
  }
}

}  // namespace
