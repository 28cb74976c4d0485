// The station screen and the facility animations.
#include "game/station.h"

#include <gtest/gtest.h>

#include "shell/drawing.h"
#include "shell/headless_game.h"
#include "support/bmp_writer.h"
#include "town/facility_windows.h"

namespace {

using Event = headless::ScriptEvent;

// Codes 11, 101 and 111 add the cave, the temple or both to the snake entry. The second value of
// an entry is its result number, not its place in the list: the temple keeps 2 even when it is
// listed second.
TEST(StationEntries, ByStationCode) {
  const std::vector<StationEntry> snake = {{"蛇の道入り口", 0}};
  const std::vector<StationEntry> cave = {{"蛇の道入り口", 0}, {"隠された洞穴", 1}};
  const std::vector<StationEntry> temple = {{"蛇の道入り口", 0}, {"神殿の秘密通路", 2}};
  const std::vector<StationEntry> both = {
      {"蛇の道入り口", 0}, {"隠された洞穴", 1}, {"神殿の秘密通路", 2}};
  EXPECT_EQ(StationEntries(1), snake);
  EXPECT_EQ(StationEntries(11), cave);
  EXPECT_EQ(StationEntries(101), temple);
  EXPECT_EQ(StationEntries(111), both);
  // Neighbours of the known codes and the ends of the byte range fall back to the snake entry
  // alone.
  for (uint8_t other : {0, 2, 10, 12, 100, 110, 255}) EXPECT_EQ(StationEntries(other), snake);
}

// Runs the screens on the headless machine, with scripted input going in through At and each
// presented frame kept in frames for the pixel checks.
class Screens : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    folder->Write("pic/station.bmp", test_support::Bmp24(320, 240, [](int32_t, int32_t) {
                    return test_support::RgbTriple{40, 40, 80};
                  }));
    machine->OnFrame = [this](int32_t, const gfx::Surface& f) { frames.push_back(f); };
  }
  void At(int32_t frame, Event::Kind what, int32_t a = 0, int32_t b = 0) {
    machine->AddEvents({{frame, what, a, b, {}}});
  }
  // A logical pixel of a presented frame.
  static uint16_t Pixel(const gfx::Surface& f, int x, int y) { return f.Row(2 * y)[2 * x]; }
  // Goes through the same conversion as drawn colours, so the result can be compared directly with
  // a pixel of a frame.
  static uint16_t Colour(uint8_t r, uint8_t g, uint8_t b) {
    return gfx::ConvertRgb(gfx::Rgb(r, g, b));
  }
  std::vector<gfx::Surface> frames;
};

// Each case glides the cursor to an offset, clicks, and checks the number the screen returns: an
// entry's own number, 3 for the warp back, or 255 for leaving.
TEST_F(Screens, StationChoices) {
  struct Case {
    uint8_t code;
    const char* warpMap;
    int32_t dx, dy;  // from the glide's end at (74, 24)
    int button;      // 0 left, 1 right
    int16_t result;
  };
  const Case cases[] = {
      {1, "", 0, 0, 0, 0},
      {101, "", 0, 16, 0, 2},
      {11, "", 0, 16, 0, 1},
      {111, "", 0, 16, 0, 1},
      {111, "", 0, 32, 0, 2},
      {1, "022.map", 100, 0, 0, 3},
      {1, "", 0, 0, 1, 255},
      // Where no entry is shown a left click does nothing; the later right click leaves.
      {1, "", 100, 0, 0, 255},
      {1, "", 0, 16, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " at +" << c.dx << ",+" << c.dy);
    GameState.StationCode = c.code;
    GameState.WarpReturnMap = c.warpMap;
    // Both are global and would otherwise carry the last case's cursor position into this one.
    CursorX = CursorY = 0;
    // The frame count runs on from case to case, so the events are placed relative to it.
    const int32_t start = machine->PresentedFrames();
    // The cursor moves at most 40 pixels a poll.
    for (int32_t step = 0; step < 3; ++step) {
      // Splits the distance into three moves: 100 becomes 40, 40 and 20, while 0 gives three moves
      // of nothing. The vertical offset is at most 32 and fits in the first move.
      const int32_t dx = std::clamp(c.dx - 40 * step, 0, 40);
      At(start + 18 + step, Event::kMouseMove, dx, step == 0 ? c.dy : 0);
    }
    At(start + 22, Event::kButtonDown, c.button);
    At(start + 23, Event::kButtonUp, c.button);
    At(start + 30, Event::kButtonDown, 1);
    At(start + 31, Event::kButtonUp, 1);
    EXPECT_EQ(RunStationScreen(), c.result);
    // A shown hotspot is marked with -1, not 1; the fourth one is shown when a return map is set.
    EXPECT_EQ(HotspotTable[3].Active, c.warpMap[0] ? -1 : 0);
  }
  EXPECT_EQ(HotspotTable[3].X, 140);
  EXPECT_EQ(HotspotTable[3].Y, 16);
}

TEST_F(Screens, StationEscCancels) {
  GameState.StationCode = 111;
  At(15, Event::kKeyDown, 0x01);
  EXPECT_EQ(RunStationScreen(), 255);
  // Frames 0 to 15 make 16, so nothing more is presented once the key arrives at frame 15.
  EXPECT_EQ(frames.size(), 16u);
}

TEST_F(Screens, KeeperPortraitOpensAndClosesLikeABlind) {
  // The picture is 144 rows high, which makes 18 strips of 8 rows; the checks below take the
  // first, a middle and the last one.
  CreatePictureSurface(3, 96, 144);
  FillRectOnSlot(3, 255, 0, 0, 0, 0, 96, 144);
  const uint16_t red = Colour(255, 0, 0);
  // Rows of each 8-row strip shown in frames 0-3.
  auto shownRows = [&](const gfx::Surface& f, int strip) {
    // Builds a bit mask in which bit r stands for row r of the strip, so 0x03 means that just the
    // top two rows are red. One column is sampled, at x 60, with the picture's top at y 64.
    int rows = 0;
    for (int r = 0; r < 8; ++r) rows += Pixel(f, 60, 64 + 8 * strip + r) == red ? 1 << r : 0;
    return rows;
  };
  AnimateKeeperPicture(1);
  ASSERT_EQ(frames.size(), 4u);
  const int opening[] = {0x00, 0x03, 0x0F, 0x3F};  // the first 2i rows
  for (int i = 0; i < 4; ++i)
    for (int strip : {0, 9, 17}) EXPECT_EQ(shownRows(frames[size_t(i)], strip), opening[i]);

  frames.clear();
  AnimateKeeperPicture(0);
  // Closing uncovers from the top: 0xFC has lost rows 0 and 1, so the rows that opened first also
  // go first.
  const int closing[] = {0xFF, 0xFC, 0xF0, 0xC0};  // the last 8 - 2i rows
  for (int i = 0; i < 4; ++i)
    for (int strip : {0, 9, 17}) EXPECT_EQ(shownRows(frames[size_t(i)], strip), closing[i]);
}

TEST_F(Screens, WindowsPopOpenFromTheMiddle) {
  ClearHotspots();
  SetHotspot(100, 100, 64, 16, 0);
  SetHotspot(10, 10, 40, 40, 34);  // beyond the polled regions, still drawn
  const uint16_t rim = Colour(224, 224, 224);
  AnimateWindowsOpen(0, -1);
  ASSERT_EQ(frames.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const gfx::Surface& f = frames[size_t(i)];
    // The window grows around row 108: rows 106 to 109 in frame 0, and 100 to 115, its full 16
    // rows, in frame 3. The pixels just outside must not have the rim colour yet.
    const int top = 106 - 2 * i, bottom = top + 4 * (i + 1) - 1;  // 4, 8, 12, 16 high
    EXPECT_NE(Pixel(f, 130, top - 1), rim) << "frame " << i;
    EXPECT_EQ(Pixel(f, 130, top), rim) << "frame " << i;
    EXPECT_EQ(Pixel(f, 130, bottom), rim) << "frame " << i;
    EXPECT_NE(Pixel(f, 130, bottom + 1), rim) << "frame " << i;
    // The top edge of the taller window also climbs two rows a frame, from 16 to its final 10.
    EXPECT_EQ(Pixel(f, 20, 16 - 2 * i), rim) << "frame " << i;
    EXPECT_NE(Pixel(f, 160, 192), rim) << "no message window";
  }
  frames.clear();
  // With 100 in place of -1 the message window is drawn too, and its rim is there from the first
  // frame.
  AnimateWindowsOpen(0, 100);
  EXPECT_EQ(Pixel(frames[0], 160, 192), rim);
}

}  // namespace
