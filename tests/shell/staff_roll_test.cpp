// The staff roll: every frame shows consecutive rows of the picture, and a right click at
// the very end does not reach below its last row.
#include "shell/staff_roll.h"

#include <gtest/gtest.h>

#include <map>

#include "shell/drawing.h"
#include "shell/headless_game.h"
#include "support/bmp_writer.h"

namespace {

// Row y of the roll: red y mod 32 and green y / 32 in RGB565 steps, never black.
test_support::RgbTriple RollColour(int32_t y) {
  return {uint8_t((y % 32) * 255 / 31), uint8_t((y / 32) * 255 / 63), 100};
}

// The roll row shown at logical row y of a presented (doubled) frame; -1 for none.
int RollRowAt(const gfx::Surface& frame, int y) {
  static const std::map<uint16_t, int> rows = [] {
    std::map<uint16_t, int> m;
    for (int32_t row = 0; row < 900; ++row) {
      const auto c = RollColour(row);
      m[gfx::ConvertRgb(gfx::Rgb(c[0], c[1], c[2]))] = row;
    }
    return m;
  }();
  const auto it = rows.find(frame.Row(2 * y)[0]);
  return it == rows.end() ? -1 : it->second;
}

class StaffRoll : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    folder->Write("pic/roll.bmp",
                  test_support::Bmp24(320, 900, [](int32_t, int32_t y) { return RollColour(y); }));
  }
};

TEST(StaffRollRows, SourceNeverPassesTheLastFullScreen) {
  std::map<uint16_t, int> distinct;
  for (int32_t row = 0; row < 900; ++row) {
    const auto c = RollColour(row);
    distinct[gfx::ConvertRgb(gfx::Rgb(c[0], c[1], c[2]))] = row;
  }
  ASSERT_EQ(distinct.size(), 900u);  // the fixture tells every row apart
  EXPECT_EQ(StaffRollSourceTop(0.0f), 0.0f);
  EXPECT_EQ(StaffRollSourceTop(659.9f), 659.9f);
  EXPECT_EQ(StaffRollSourceTop(660.0f), 660.0f);
  EXPECT_EQ(StaffRollSourceTop(665.0f), 660.0f);
}

// Right clicks hurry the roll on; at the end one more right click, then Esc, then "EXIT".
TEST_F(StaffRoll, RightClickAtTheEndStillShowsTheLastRows) {
  enum Phase { kHurry, kToEnd, kAfterEnd, kResults };
  Phase phase = kHurry;
  int afterEnd = 0, results = 0;
  bool rightDown = false;
  machine->OnFrame = [&](int32_t frame, const gfx::Surface& picture) {
    const int top = RollRowAt(picture, 0), bottom = RollRowAt(picture, 239);
    if (phase != kResults && top >= 0) {
      ASSERT_EQ(bottom, top + 239) << "frame " << frame;
      ASSERT_LE(bottom, 899);
    }
    switch (phase) {
      case kHurry:
        rightDown = !rightDown;
        machine->SetButtons(false, rightDown);
        if (top >= 600) {
          machine->SetButtons(false, false);
          phase = kToEnd;
        }
        break;
      case kToEnd:
        if (top == 660) {
          machine->SetButtons(false, true);  // carries p past 660 for one frame
          phase = kAfterEnd;
        }
        break;
      case kAfterEnd:
        machine->SetButtons(false, false);
        EXPECT_EQ(top, 660) << "frame " << frame;
        if (++afterEnd == 6) {
          machine->SetKey(0x01, true);
          phase = kResults;
        }
        break;
      case kResults:
        // The results stay open with QuitToTitle set; move onto "EXIT" and click.
        ++results;
        if (results <= 6) machine->MoveMouse(40, 0);
        if (results == 7) machine->MoveMouse(10, 20);
        if (results == 9) machine->SetButtons(true, false);
        break;
    }
  };
  RunStaffRoll();
  EXPECT_EQ(phase, kResults);
  EXPECT_GE(results, 9);
  EXPECT_EQ(GameState.StoryStage, 6);
  EXPECT_EQ(GameState.CurrentMapName, "800.map");
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(CurrentMusicName, "");  // "dolor.mid" stopped at the end
}

}  // namespace
