/*
 * Feeds simulated buttons, mouse movement and keys to the shell and checks the process-wide state
 * that comes out. A test sets the input on the headless machine, calls PollMouse,
 * ReadKeyboardState, DrawOverlay or UpdateTickerMessages itself, and then reads globals such as
 * LeftClicked, KeyState or TickerLines. Those calls are the only clock here, so their number and
 * order decide each expected value. Tests whose cases must not inherit a latch or a glide run
 * SetUp again for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shell/headless_game.h"

namespace {

using Input = test_support::HeadlessGame;

// A button going down while the latch is 0 reads 1; one that is down while the latch is set reads
// 2, even if it was only just pressed. Left is handled before right, so both going down in one
// poll give 1 and 2. The latch returns to 0 only on a poll with both buttons up, which is why
// changing from left to right within one poll gives right 2.
TEST_F(Input, ClickStatesAndTheSharedLatch) {
  struct Poll {
    bool left, right;
    uint8_t leftClicked, rightClicked;
    int32_t latch;
  };
  struct Case {
    const char* name;
    std::vector<Poll> polls;
  };
  const Case cases[] = {
      {"left press, hold, release, press",
       {{true, false, 1, 0, 1},
        {true, false, 2, 0, 1},
        {true, false, 2, 0, 1},
        {false, false, 0, 0, 0},
        {true, false, 1, 0, 1}}},
      {"right pressed while left is held", {{true, false, 1, 0, 1}, {true, true, 2, 2, 1}}},
      {"left released and right pressed in one poll",
       {{true, false, 1, 0, 1}, {false, true, 0, 2, 1}, {false, false, 0, 0, 0}}},
      {"both pressed in one poll", {{true, true, 1, 2, 1}, {true, true, 2, 2, 1}}},
      {"right alone", {{false, true, 0, 1, 1}, {false, true, 0, 2, 1}, {false, false, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    // The second case ends with the latch at 1, which without this reset would turn the next
    // case's first press into a 2.
    SetUp();
    int n = 0;
    for (const Poll& p : c.polls) {
      machine->SetButtons(p.left, p.right);
      PollMouse();
      EXPECT_EQ(LeftClicked, p.leftClicked) << c.name << ", poll " << n;
      EXPECT_EQ(RightClicked, p.rightClicked) << c.name << ", poll " << n;
      EXPECT_EQ(ButtonLatch, p.latch) << c.name << ", poll " << n;
      ++n;
    }
  }
}

// The movement is cut to 40 on each axis first, and the sum is then cut to the screen: from
// 300,230 a move of 40,40 gives 340,270, which ends at 319,239.
TEST_F(Input, MovementIsLimitedTo40AndTheCursorToTheScreen) {
  struct Case {
    float x, y;
    int32_t dx, dy;
    int32_t clampedDx, clampedDy;
    float wantX, wantY;
  };
  const Case cases[] = {
      {100, 100, 100, -100, 40, -40, 140, 60},  {100, 100, 40, -40, 40, -40, 140, 60},
      {100, 100, -41, 41, -40, 40, 60, 140},    {100, 100, 0, 0, 0, 0, 100, 100},
      {300, 230, 40, 40, 40, 40, 319, 239},     {10, 5, -40, -40, -40, -40, 0, 0},
      {10.5f, 7.25f, 1, 1, 1, 1, 11.5f, 8.25f},
  };
  for (const Case& c : cases) {
    CursorX = c.x;
    CursorY = c.y;
    machine->MoveMouse(c.dx, c.dy);
    PollMouse();
    EXPECT_EQ(MouseState.lX, c.clampedDx);
    EXPECT_EQ(MouseState.lY, c.clampedDy);
    EXPECT_EQ(CursorX, c.wantX) << c.dx;
    EXPECT_EQ(CursorY, c.wantY) << c.dy;
  }
  // An idle poll moves nothing; a cursor that is not a number goes to 0.
  CursorX = std::numeric_limits<float>::quiet_NaN();
  CursorY = 50;
  PollMouse();
  EXPECT_EQ(MouseState.lX, 0);
  EXPECT_EQ(CursorX, 0.0f);
  EXPECT_EQ(CursorY, 50.0f);
}

// The arguments are x, y, width, height and index, and 255 means that no hotspot is hit. The
// cursor is compared unrounded, so the zone of width 0 at x 200 is hit at 200 but not at 199.5 or
// 200.5.
TEST_F(Input, HotspotsInOrderWithInclusiveEdges) {
  SetHotspot(100, 50, 40, 20, 5);  // x 100..140, y 50..70
  SetHotspot(120, 60, 40, 20, 3);  // overlaps 5; the lower index wins
  SetHotspot(200, 100, 0, 10, 7);  // one column wide
  SetHotspot(0, 0, 319, 239, 33);  // beyond the tested range
  SetHotspot(10, 10, 10, 10, 9);
  HotspotTable[9].Active = 0;
  struct Case {
    float x, y;
    uint8_t hovered;
  };
  const Case cases[] = {
      {100, 50, 5},   {140, 55, 5},       {140, 70, 3},       {99, 50, 255},  {141, 60, 3},
      {100, 71, 255}, {130, 65, 3},       {160, 80, 3},       {161, 80, 255}, {200, 100, 7},
      {200, 110, 7},  {199.5f, 105, 255}, {200.5f, 105, 255}, {15, 15, 255},  {300, 200, 255},
  };
  for (const Case& c : cases) {
    CursorX = c.x;
    CursorY = c.y;
    PollMouse();
    EXPECT_EQ(HoveredHotspot, c.hovered) << c.x << "," << c.y;
  }
  ClearHotspots();
  for (int i = 0; i <= 32; ++i) EXPECT_EQ(HotspotTable[size_t(i)].Active, 0) << i;
  // Clearing stops at index 32, so this entry keeps the active mark that SetHotspot gave it.
  EXPECT_EQ(HotspotTable[33].Active, -1);
  CursorX = 130;
  CursorY = 65;
  PollMouse();
  EXPECT_EQ(HoveredHotspot, 255);
}

TEST_F(Input, LockedConfirmKeysReadAsReleasedForFiveCalls) {
  machine->SetKey(0x1C, true);
  machine->SetKey(0x39, true);
  machine->SetKey(0xC8, true);
  ReadKeyboardState();
  EXPECT_EQ(KeyState[0x1C], 0x80);
  LockConfirmKeys();
  // Both changes fall in the time when nothing is read, so they show up only in the sixth call.
  machine->SetKey(0xC8, false);
  machine->SetKey(0xD0, true);
  for (int i = 0; i < 5; ++i) {
    ReadKeyboardState();
    EXPECT_EQ(KeyState[0x1C], 0) << i;
    EXPECT_EQ(KeyState[0x39], 0) << i;
    // Not read: the other keys are as they were last read.
    EXPECT_EQ(KeyState[0xC8], 0x80) << i;
    EXPECT_EQ(KeyState[0xD0], 0) << i;
  }
  EXPECT_EQ(KeyLock, 0);
  ReadKeyboardState();
  EXPECT_EQ(KeyState[0x1C], 0x80);
  EXPECT_EQ(KeyState[0x39], 0x80);
  EXPECT_EQ(KeyState[0xC8], 0);
  EXPECT_EQ(KeyState[0xD0], 0x80);
}

// The distance is rounded, not the end point, so a start on a fraction keeps it: 10.5 + 90 ends at
// 100.5, half a pixel past the target.
TEST_F(Input, TheGlideCoversTheWholeDistanceInSixOverlays) {
  struct Case {
    float fromX, fromY;
    int16_t toX, toY;
    float endX, endY;
  };
  const Case cases[] = {
      {10, 20, 110, 20, 110, 20},   {300, 200, 0, 0, 0, 0},        {0, 0, 319, 239, 319, 239},
      {50, 50, 57, 43, 57, 43},     {10.5f, 0, 100, 0, 100.5f, 0},  // 89.5 rounds half to even: 90
      {11.5f, 0, 100, 0, 99.5f, 0},                                 // 88.5 rounds to 88
  };
  for (const Case& c : cases) {
    CursorX = c.fromX;
    CursorY = c.fromY;
    GlideCursorTo(c.toX, c.toY);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NE(GlideIndex, 255) << i;
      DrawOverlay();
    }
    EXPECT_EQ(GlideIndex, 255);
    EXPECT_EQ(CursorX, c.endX) << c.fromX << " -> " << c.toX;
    EXPECT_EQ(CursorY, c.endY) << c.fromY << " -> " << c.toY;
    DrawOverlay();
    EXPECT_EQ(CursorX, c.endX);
  }
  CursorX = 0;
  GlideCursorTo(160, 0);
  // A quarter of the 160 three times, then an eighth and two sixteenths, which add up to the
  // whole.
  const float steps[6] = {40, 40, 40, 20, 10, 10};
  for (float step : steps) {
    const float before = CursorX;
    DrawOverlay();
    EXPECT_EQ(CursorX - before, step);
  }
}

// A press is a click only once the cursor rests where the player sees it: one made while
// a glide runs, or still held when a glide starts, reads as up on both buttons until both
// are released. The zero glide of the program's start holds nothing back.
TEST_F(Input, PressesDuringAGlideOrHeldIntoItChooseNothingUntilReleased) {
  struct Step {
    bool Glide;  // GlideCursorTo just before this poll
    bool Left, Right;
    uint8_t LeftClicked, RightClicked;
  };
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
  };
  const Case cases[] = {
      {"pressed while gliding",
       {{true, true, false, 0, 0},
        {false, true, true, 0, 0},
        {false, false, true, 0, 0},
        {false, false, false, 0, 0},
        {false, true, false, 0, 0}}},  // still gliding
      {"held into a glide", {{false, true, false, 1, 0}, {true, true, false, 0, 0}}},
      {"released, then pressed at rest", {{true, false, false, 0, 0}, {false, false, false, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    // No overlay is drawn in this loop, so a glide that has started is still running at every
    // later poll.
    for (const Step& p : c.Steps) {
      if (p.Glide) GlideCursorTo(100, 100);
      machine->SetButtons(p.Left, p.Right);
      PollMouse();
      EXPECT_EQ(LeftClicked, p.LeftClicked);
      EXPECT_EQ(RightClicked, p.RightClicked);
    }
    // Six overlays bring the cursor to rest; a fresh press there is a click.
    for (int i = 0; i < 6; ++i) DrawOverlay();
    // Two of the cases end with left held, and a press counts again only after a poll with both
    // buttons up.
    machine->SetButtons(false, false);
    PollMouse();
    machine->SetButtons(true, false);
    PollMouse();
    EXPECT_EQ(LeftClicked, 1);
  }
  SetUp();
  // Set directly instead of through GlideCursorTo: an index other than 255 does not by itself hold
  // a press back.
  GlideIndex = 0;  // as at program start
  machine->SetButtons(true, false);
  PollMouse();
  EXPECT_EQ(LeftClicked, 1);
}

// The map reads the keyboard itself: the confirm key that closed a message stays unseen
// there until both confirm keys are up, however long it is held.
TEST_F(Input, ALockedConfirmKeyReadsAsUpOnTheMapUntilReleased) {
  LockConfirmKeys();
  // Eight rounds go past the five calls of the ReadKeyboardState lock, showing that this lock does
  // not run out by count.
  for (int i = 0; i < 8; ++i) {
    KeyState = {};
    KeyState[kKeyReturn] = 0x80;
    KeyState[kKeyUp] = 0x80;
    ReleaseLockedConfirmKeys();
    EXPECT_EQ(KeyState[kKeyReturn], 0) << i;
    EXPECT_EQ(KeyState[kKeyUp], 0x80) << "other keys are read as they are";
  }
  KeyState = {};
  ReleaseLockedConfirmKeys();
  EXPECT_FALSE(ConfirmKeysLocked);
  KeyState[kKeySpace] = 0x80;
  ReleaseLockedConfirmKeys();
  EXPECT_EQ(KeyState[kKeySpace], 0x80);
}

TEST_F(Input, TickerSlidesInSettlesAndEndsAtAge76) {
  ShowTickerMessage("第一層");
  // The age is the line's count before the update. The bar starts at 320 and moves 16 each time,
  // so after the 20 updates up to age 19 it is at 320 - 16 * 20 = 0. The text sets off ten updates
  // later and is then at 320 - 16 * 10 = 160.
  struct Row {
    int16_t age;
    int16_t barX, textX;
  };
  // Positions after the update at each age.
  const Row rows[] = {{0, 304, 320}, {9, 160, 320}, {19, 0, 160},     {24, 0, 80},
                      {49, 0, 55},   {54, 0, 30},   {69, -150, -210}, {75, -342, -306}};
  // Moves on only when the age of the current row comes up, so the rows must stay in ascending
  // order of age.
  size_t next = 0;
  for (int16_t age = 0; age <= 75; ++age) {
    UpdateTickerMessages();
    EXPECT_EQ(TickerLines[0].Active, -1) << age;
    if (next < std::size(rows) && rows[next].age == age) {
      EXPECT_EQ(TickerLines[0].BarX, rows[next].barX) << "age " << age;
      EXPECT_EQ(TickerLines[0].TextX, rows[next].textX) << "age " << age;
      ++next;
    }
  }
  UpdateTickerMessages();  // age 76: drawn a last time
  EXPECT_EQ(TickerLines[0].Active, 0);
  EXPECT_EQ(TickerLines[0].Age, 77);
  // The line is no longer active, so its age stops counting and the text stays where age 75 left
  // it.
  UpdateTickerMessages();
  EXPECT_EQ(TickerLines[0].Age, 77);
  EXPECT_EQ(TickerLines[0].TextX, -306);
}

TEST_F(Input, TickerDrawsABlackBarAndWhiteText) {
  // Neither black nor white, so a pixel the ticker leaves alone can be told apart, both inside its
  // rows 200 to 215 and just below them.
  std::fill(BackBuffer.Pixels.begin(), BackBuffer.Pixels.end(), 0x1234);
  ShowTickerMessage("AB");
  for (int i = 0; i < 25; ++i) UpdateTickerMessages();  // bar at 0, text at 80
  for (int32_t y = 200; y < 216; ++y)
    for (int32_t x = 0; x < 320; ++x)
      if (BackBuffer.Row(y)[x] != 0 && BackBuffer.Row(y)[x] != 0xFFFF)
        FAIL() << "not bar or text at " << x << "," << y;
  int white = 0;
  for (int32_t y = 200; y < 216; ++y)
    for (int32_t x = 0; x < 320; ++x) white += BackBuffer.Row(y)[x] == 0xFFFF;
  EXPECT_GT(white, 0);
  EXPECT_EQ(BackBuffer.Row(216)[0], 0x1234);
}

// With both lines taken, the third message replaces the second and starts over at the right edge,
// while the first runs on undisturbed.
TEST_F(Input, AThirdTickerMessageRestartsLineOne) {
  ShowTickerMessage("one");
  ShowTickerMessage("two");
  for (int i = 0; i < 10; ++i) UpdateTickerMessages();
  ShowTickerMessage("three");
  EXPECT_EQ(TickerLines[0].Text, "one");
  EXPECT_EQ(TickerLines[0].Age, 10);
  EXPECT_EQ(TickerLines[1].Text, "three");
  EXPECT_EQ(TickerLines[1].Age, 0);
  EXPECT_EQ(TickerLines[1].BarX, 320);
  ClearTickerMessages();
  EXPECT_EQ(TickerLines[0].Active, 0);
  EXPECT_EQ(TickerLines[1].Active, 0);
}

}  // namespace
