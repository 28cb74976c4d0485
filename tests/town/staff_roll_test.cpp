// The staff roll: every frame shows consecutive rows of the picture, and a right click at
// the very end does not reach below its last row.
#include "town/staff_roll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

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

// Left clicks all along: the roll rises in from the bottom, top row first, then scrolls
// from its first row to its last full screen before a left click is taken.
TEST_F(StaffRoll, LeftClicksWaitForTheEndOfTheRiseAndTheScroll) {
  std::vector<int> rise;                    // the roll rows shown at the bottom, a frame each
  std::vector<int> scroll;                  // the roll row at the top, a frame each
  int32_t wrong = -1;                       // the first frame that shows anything else
  bool scrolling = false, results = false;  // the scroll starts the music
  int resultsFrames = 0;
  machine->OnFrame = [&](int32_t frame, const gfx::Surface& picture) {
    const int top = RollRowAt(picture, 0);
    scrolling = scrolling || CurrentMusicName == "dolor.mid";
    if (!scrolling) {
      // The rising roll: its first rows at the bottom, black above them.
      int shown = 0;
      while (shown < 240 && RollRowAt(picture, 239 - shown) >= 0) ++shown;
      for (int y = 0; y < 240 && wrong < 0; ++y) {
        const int want = y < 240 - shown ? -1 : y - (240 - shown);
        if (RollRowAt(picture, y) != want || (want < 0 && picture.Row(2 * y)[0] != 0))
          wrong = frame;
      }
      rise.push_back(shown);
    } else if (!results && top >= 0) {
      if (RollRowAt(picture, 239) != top + 239 && wrong < 0) wrong = frame;
      scroll.push_back(top);
    } else {
      results = true;
    }
    if (!results) {
      machine->SetButtons(frame % 2 == 1, false);
      if (frame > 6000) machine->SetKey(0x01, true);  // a roll that never ends
      return;
    }
    // The results: onto "EXIT" and click it, then right clicks leave the clear journal.
    ++resultsFrames;
    const float dx = 250 - CursorX, dy = 24 - CursorY;
    if (std::fabs(dx) > 1 || std::fabs(dy) > 1) {
      machine->SetButtons(false, false);
      machine->MoveMouse(int32_t(std::clamp(dx, -40.0f, 40.0f)),
                         int32_t(std::clamp(dy, -40.0f, 40.0f)));
      return;
    }
    machine->SetButtons(resultsFrames % 4 == 1, resultsFrames % 4 == 3);
  };
  RunStaffRoll();
  EXPECT_EQ(wrong, -1) << "a frame that shows the roll out of place";
  ASSERT_FALSE(rise.empty());
  EXPECT_EQ(rise.front(), 0);
  for (size_t i = 1; i < rise.size(); ++i) {
    ASSERT_GE(rise[i], rise[i - 1]) << i;
    ASSERT_LE(rise[i], rise[i - 1] + 1) << i;
  }
  EXPECT_GE(rise.back(), 238);
  // A third of a row a frame over 240 rows: about 728 frames.
  EXPECT_NEAR(double(rise.size()), 728.0, 3.0);
  ASSERT_FALSE(scroll.empty());
  EXPECT_EQ(scroll.front(), 0);
  EXPECT_EQ(scroll.back(), 660);
  EXPECT_NEAR(double(std::count_if(scroll.begin(), scroll.end(), [](int r) { return r < 660; })),
              2000.0, 3.0);
  EXPECT_EQ(GameState.StoryStage, 6);
  EXPECT_EQ(QuitToTitle, -1);
}

}  // namespace
