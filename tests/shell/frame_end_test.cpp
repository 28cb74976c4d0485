/*
 * Checks the work done at the end of a frame: pacing, rate and average, far clip, play time,
 * keyboard reading and showing the picture. The tests move a simulated clock, set keys or
 * settings, call PresentFrame and read the resulting globals. Timing carries over between frames
 * through LastFrameTime, PlayTimeTick and FrameCount, so the first frame after set-up behaves
 * differently and the timing tests present one before they measure.
 */
#include <gtest/gtest.h>

#include "common/paths.h"
#include "shell/headless_game.h"

namespace {

using FrameEnd = test_support::HeadlessGame;

TEST_F(FrameEnd, TheFirstFrameMeasuresAgainstZeroAndDoesNotWait) {
  const int32_t start = machine->Clock();
  PresentFrame();
  EXPECT_EQ(machine->Clock(), start);
  // The frame is measured from tick 0, which is more than a second back, so the whole-number rate
  // comes to 0.
  EXPECT_EQ(CurrentFps, 0);
  EXPECT_EQ(AverageFps, 0.0f);
  EXPECT_EQ(FrameCount, 1);
  EXPECT_EQ(LastFrameTime, start);
  EXPECT_EQ(machine->PresentedFrames(), 1);
}

// Each frame's own work takes `work` ms; the cap stretches short frames to 33 ms.
TEST_F(FrameEnd, FrameLengthDecidesRateAndBackClip) {
  struct Case {
    int32_t work;
    int32_t frame;  // ms from one frame end to the next
    uint8_t fps;
    float farClip;  // where it settles
  };
  // The rate is 1000 / length with the fraction dropped: 33 ms gives 30 and 41 ms gives 24. At 25
  // frames a second the clip still rises to its top; at 24 it falls to 15.
  const Case cases[] = {
      {0, 33, 30, 20.0f},  {20, 33, 30, 20.0f}, {33, 33, 30, 20.0f},
      {40, 40, 25, 20.0f}, {41, 41, 24, 15.0f}, {100, 100, 10, 15.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    // Starts between the two limits, so the clip has to move in either case; the 60 frames give it
    // time to settle.
    FarClip = 17.0f;
    PresentFrame();
    for (int i = 0; i < 60; ++i) {
      const int32_t before = machine->Clock();
      machine->Advance(c.work);
      PresentFrame();
      EXPECT_EQ(machine->Clock() - before, c.frame) << c.work;
      EXPECT_EQ(CurrentFps, c.fps) << c.work;
      EXPECT_GE(FarClip, 15.0f) << c.work;
      EXPECT_LE(FarClip, 20.0f) << c.work;
    }
    EXPECT_EQ(FarClip, c.farClip) << c.work;
  }
}

TEST_F(FrameEnd, BackClipTopFollowsBackDepth) {
  for (int16_t depth : {int16_t(10), int16_t(25)}) {
    SetUp();
    ConfigRecord.BackDepth = depth;
    FarClip = 15.0f;
    PresentFrame();
    // With a depth of 25 the clip has to climb from 15 to 35, so this loop is much longer than the
    // one above.
    for (int i = 0; i < 400; ++i) PresentFrame();
    EXPECT_EQ(FarClip, float(depth) + 10.0f);
  }
}

TEST_F(FrameEnd, TheClockPassingItsTopKeepsFramesPaced) {
  auto backend =
      std::make_unique<headless::Backend>(std::vector<headless::ScriptEvent>{}, 2147483647 - 100);
  // The plain pointer must be taken before the next line moves the backend away and leaves the
  // local one empty.
  machine = backend.get();
  host::UseBackend(std::move(backend));
  PresentFrame();
  const int32_t seconds = GameState.PlayTimeSeconds;
  // The clock starts 100 ms below the 32-bit maximum, so the fourth 33 ms frame, at 132 ms,
  // carries it past the top to negative values.
  for (int i = 0; i < 40; ++i) {
    PresentFrame();
    EXPECT_EQ(CurrentFps, 30) << i;
  }
  EXPECT_LT(machine->Clock(), 0);  // wrapped
  EXPECT_EQ(FrameCount, 41);
  // 40 frames of 33 ms are 1320 ms, enough for one more second only.
  EXPECT_EQ(GameState.PlayTimeSeconds, seconds + 1);
  const int32_t before = machine->Clock();
  WaitMs(50);
  EXPECT_EQ(machine->Clock() - before, 50);
}

TEST_F(FrameEnd, AverageIsTheMeanOfEveryFramesRate) {
  PresentFrame();                              // 0
  for (int i = 0; i < 3; ++i) PresentFrame();  // 30 each
  EXPECT_EQ(FrameCount, 4);
  // The first frame's 0 counts as well: (0 + 30 + 30 + 30) / 4 = 22.5.
  EXPECT_FLOAT_EQ(AverageFps, 22.5f);
}

TEST_F(FrameEnd, AtMostOnePlayTimeSecondPerFrame) {
  PresentFrame();  // the clock is far past tick 0
  EXPECT_EQ(GameState.PlayTimeSeconds, 1);
  EXPECT_EQ(PlayTimeTick, machine->Clock());
  for (int i = 0; i < 30; ++i) PresentFrame();  // 990 ms
  EXPECT_EQ(GameState.PlayTimeSeconds, 1);
  PresentFrame();  // 1023 ms since the counted frame
  EXPECT_EQ(GameState.PlayTimeSeconds, 2);
  // The tick moves to the present clock and not just 1000 ms on, so the extra 23 ms are dropped.
  EXPECT_EQ(PlayTimeTick, machine->Clock());
  machine->Advance(5000);
  PresentFrame();
  // Five seconds passed within one frame, yet only one is added.
  EXPECT_EQ(GameState.PlayTimeSeconds, 3);
  // Waiting without frames adds nothing.
  WaitMs(3000);
  EXPECT_EQ(GameState.PlayTimeSeconds, 3);
}

TEST_F(FrameEnd, EscSetsQuitToTitleAndIsNotReadAgainWhileItIsSet) {
  machine->SetKey(0x01, true);
  machine->SetKey(0x39, true);
  PresentFrame();
  EXPECT_EQ(QuitToTitle, -1);
  // The byte is cleared although the key is still held, while the other key's byte stays set.
  EXPECT_EQ(KeyState[0x01], 0);
  EXPECT_EQ(KeyState[0x39], 0x80);
  // While QuitToTitle is -1 the keyboard is left alone.
  machine->SetKey(0x39, false);
  machine->SetKey(0x1C, true);
  PresentFrame();
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(KeyState[0x01], 0);
  // Still set although that key was released, which proves that the keyboard was not read in this
  // frame.
  EXPECT_EQ(KeyState[0x39], 0x80);
  EXPECT_EQ(KeyState[0x1C], 0);
  // The title clears it; a held Esc sets it again on the next frame.
  QuitToTitle = 0;
  PresentFrame();
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(KeyState[0x01], 0);
  EXPECT_EQ(KeyState[0x39], 0);
  EXPECT_EQ(KeyState[0x1C], 0x80);
}

TEST_F(FrameEnd, AnEscByteLeftInKeyStateCountsEvenWhenNotRead) {
  QuitToTitle = -1;
  // Set by hand, because with QuitToTitle at -1 the keyboard is not read; the byte must be cleared
  // all the same.
  KeyState[0x01] = 0x80;
  PresentFrame();
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(KeyState[0x01], 0);
}

// Numbers the pixels from 1. The last would be 76800, so the cast wraps and values repeat late in
// the picture, but neighbours still differ and a shifted image is noticed.
uint16_t LogicalPixel(int32_t x, int32_t y) { return uint16_t(1 + x + 320 * y); }

void DrawPattern() {
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x)
      BackBuffer.Row(y)[x] = x < 320 && y < 240 ? LogicalPixel(x, y) : 0xFFFF;
}

TEST_F(FrameEnd, UnscaledModeShowsTheScreenAt160By140OnBlack) {
  ConfigRecord.ScreenMode = 1;
  DrawPattern();
  PresentFrame();
  const gfx::Surface& shown = machine->LastFrame();
  ASSERT_EQ(shown.Width, 640);
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      // The picture ends at column 479 and row 379, which leaves 140 black rows above it and 100
      // below.
      const bool inside = x >= 160 && x < 480 && y >= 140 && y < 380;
      const uint16_t want = inside ? LogicalPixel(x - 160, y - 140) : 0;
      ASSERT_EQ(shown.Row(y)[x], want) << x << "," << y;
    }
  }
}

TEST_F(FrameEnd, OtherModesStretchEveryPixelToTwoByTwo) {
  // Values other than 1, even a negative one, select the stretched picture.
  for (int16_t mode : {int16_t(0), int16_t(2), int16_t(-1)}) {
    SetUp();
    ConfigRecord.ScreenMode = mode;
    DrawPattern();
    PresentFrame();
    const gfx::Surface& shown = machine->LastFrame();
    ASSERT_EQ(shown.Width, 640);
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x)
        ASSERT_EQ(shown.Row(y)[x], LogicalPixel(x / 2, y / 2)) << mode << ": " << x << "," << y;
  }
}

TEST_F(FrameEnd, WaitMsSleepsTheWholeTimeAndHandlesTheCloseRequest) {
  SetUpSystem();
  const int32_t start = machine->Clock();
  WaitMs(0);
  WaitMs(-20);
  // A zero or negative wait returns without moving the clock.
  EXPECT_EQ(machine->Clock(), start);
  WaitMs(95);
  EXPECT_EQ(machine->Clock(), start + 95);
  machine->RequestClose();
  EXPECT_THROW(WaitMs(50), headless::ProgramEnded);
  // The record exists, so the shutdown ran before the exception left the wait.
  EXPECT_TRUE(GameFileExists("\\Record.txt"));
}

}  // namespace
