// The message window over the 3D view, the choice prompts and the object slide.
#include "world/message_window.h"

#include <gtest/gtest.h>

#include "dungeon/map_events_fixture.h"
#include "support/golden_png.h"
#include "world/talk_text.h"

namespace {

using headless::ScriptEvent;
using Lines = std::array<std::string, 3>;

// Plain strings let a failed comparison print readable lines.
Lines Texts(const TalkLines& lines) {
  return {TalkLineText(lines[0]), TalkLineText(lines[1]), TalkLineText(lines[2])};
}

TEST(MessageText, SplitsIntoAtMostThreeLines) {
  struct Case {
    const char* text;
    Lines lines;
  };
  // The closing "@" is dropped from the last line. Text after a third "\" is thrown away, and the
  // third line then keeps its last character.
  const Case cases[] = {
      {"……。@", {"……。", "", ""}},
      {"感謝するぞ。\\弱き者よ。@", {"感謝するぞ。", "弱き者よ。", ""}},
      {"一\\二\\三\\四@", {"一", "二", "三"}},
      {"一\\二\\三\\", {"一", "二", "三"}},
      {"閉ざされた扉\\", {"閉ざされた扉", "", ""}},  // a final "\": nothing removed
      {"我が壊され…\\消えてゆく…@", {"我が壊され…", "消えてゆく…", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(SplitTalkText(c.text)), c.lines) << c.text;
}

// What each drawn typing frame shows as its partial line, until the typing ends.
std::vector<std::string> Partials(const char* text) {
  TalkTyping typing(SplitTalkText(text));
  std::vector<std::string> frames;
  // Step returns false when typing is over. The limit of 100 frames keeps a typing that does not
  // end from hanging the test.
  while (typing.Step() && frames.size() < 100)
    frames.push_back(std::to_string(typing.Line()) + ":" + typing.Typed());
  return frames;
}

TEST(MessageText, TypingPausesAfterAnEllipsisAndALine) {
  struct Case {
    const char* text;
    std::vector<std::string> frames;
  };
  const Case cases[] = {
      {"……。@", {"0:…", "0:…", "0:…", "0:……", "0:……", "0:……"}},
      {"ab\\c@", {"0:a", "1:", "1:", "1:", "1:"}},
      // The "…" that closes line 0 gives the line pause only; the one closing line 1 is
      // the last character, shown first with the marker.
      {"我が壊され…\\消えてゆく…@",
       {"0:我", "0:我が", "0:我が壊", "0:我が壊さ", "0:我が壊され", "1:", "1:", "1:", "1:", "1:消",
        "1:消え", "1:消えて", "1:消えてゆ", "1:消えてゆく"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Partials(c.text), c.frames) << c.text;
}

// Shared set-up for the message and prompt tests: known colours go into the picture slots, each
// presented frame is copied into frames, and the helpers then read single pixels from those
// copies.
class MessageWindow : public test_support::MapEventsScreen {
 protected:
  void SetUp() override {
    MapEventsScreen::SetUp();
    FillRectOnSlot(0, 255, 0, 0, 112, 120, 16, 8);  // the next-marker in red
    // Five faces side by side, each its own colour; slot 1 a full-screen blue.
    CreatePictureSurface(3, 480, 128);
    // Only red differs between faces: face 0 has 40 at x = 0 and face 4 has 200 at x = 384, so one
    // pixel tells which was drawn.
    for (int p = 0; p < 5; ++p)
      FillRectOnSlot(3, uint8_t(40 * p + 40), 200, 0, int16_t(96 * p), 0, 96, 128);
    FillRectOnSlot(1, 0, 0, 200, 0, 0, 320, 240);
    machine->OnFrame = [this](int32_t, const gfx::Surface& f) { frames.push_back(f); };
  }
  // The frame number counts all frames the machine has presented, not those since the message
  // opened. A test that opens several messages must add PresentedFrames() to it.
  void At(int32_t frame, ScriptEvent::Kind what, int32_t a = 0, int32_t b = 0) {
    machine->AddEvents({{frame, what, a, b, {}}});
  }
  // Expected colours go through the same 16-bit conversion as the pixels they are compared with.
  static uint16_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return gfx::ConvertRgb(gfx::Rgb(r, g, b));
  }
  // A logical-screen pixel of a presented frame.
  static uint16_t At(const gfx::Surface& f, int x, int y) { return f.Row(2 * y)[2 * x]; }
  static bool LineShown(const gfx::Surface& f, int n) {
    const uint16_t white = Rgb(255, 255, 255);
    for (int y = 2 * (194 + 16 * n); y < 2 * (194 + 16 * n + 14); ++y)
      for (int x = 8; x < 600; ++x)
        if (f.Row(y)[x] == white) return true;
    return false;
  }
  static bool MarkerShown(const gfx::Surface& f) { return At(f, 306, 232) == Rgb(255, 0, 0); }
  std::vector<gfx::Surface> frames;
};

// This text has five typing frames, 0 to 4, so frame 5 is the first with the full text and the
// marker. The key press at frame 30 leaves frames 0 to 29.
TEST_F(MessageWindow, TypesFiveFramesThenShowsTheMarker) {
  At(30, ScriptEvent::kKeyDown, 0x1C);
  ShowMessage("ab\\c@", 0);
  ASSERT_EQ(frames.size(), 30u) << "Return closes it without presenting that frame";
  for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(MarkerShown(frames[i])) << i;
  EXPECT_TRUE(LineShown(frames[0], 0));
  EXPECT_FALSE(LineShown(frames[4], 1));
  EXPECT_TRUE(MarkerShown(frames[5]));
  EXPECT_TRUE(LineShown(frames[5], 1));
  EXPECT_FALSE(MarkerShown(frames[5 + 16])) << "hidden after 500 ms";
  EXPECT_EQ(KeyLock, 5);
}

// The press at frame 0 finishes the typing at once. The button stays held until frame 10 and must
// not close the window; only the new press at frame 12 does, after 12 frames.
TEST_F(MessageWindow, AClickCompletesTheTextWithoutClosingIt) {
  At(0, ScriptEvent::kButtonDown);
  At(10, ScriptEvent::kButtonUp);
  At(12, ScriptEvent::kButtonDown);
  ShowMessage("一行目です\\二行目です\\三行目です@", 0);
  ASSERT_EQ(frames.size(), 12u);
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(LineShown(frames[0], n)) << n;
  EXPECT_TRUE(MarkerShown(frames[0]));
}

TEST_F(MessageWindow, AnEmptyFirstLineStillCloses) {
  for (const char* text : {"\\二行目@", "@", ""}) {
    frames.clear();
    // The machine keeps counting across the loop, so events are placed relative to the current
    // count.
    const int32_t at = machine->PresentedFrames();
    At(at + 3, ScriptEvent::kButtonDown);
    // The window has already closed by then, so this release takes effect during the next message.
    // Without it the next press would not be a fresh one.
    At(at + 4, ScriptEvent::kButtonUp);
    ShowMessage(text, 0);
    ASSERT_EQ(frames.size(), 3u) << text;
    EXPECT_TRUE(MarkerShown(frames[0])) << text;
  }
}

TEST_F(MessageWindow, ClearsTheTickerFirst) {
  ShowTickerMessage("old news");
  // Esc is already held when the message opens, so no click has to be scheduled to end it.
  machine->SetKey(0x01, true);
  ShowMessage("ab@", 0);
  EXPECT_EQ(TickerLines[0].Active, 0);
  EXPECT_EQ(QuitToTitle, -1);
}

TEST_F(MessageWindow, Portraits) {
  struct Case {
    int16_t portrait;
    uint16_t centre;  // the pixel at (160, 128), inside the face's place
    uint16_t corner;  // the pixel at (10, 60), outside it
  };
  // Portraits 1 to 5 pick a face from slot 3, so 1 shows red 40 and 5 shows red 200, and the
  // corner stays black. Portrait 6 covers both pixels with the full-screen picture of slot 1.
  // Portraits 0 and 7 show only the black view.
  const Case cases[] = {
      {0, Rgb(0, 0, 0), Rgb(0, 0, 0)},     {1, Rgb(40, 200, 0), Rgb(0, 0, 0)},
      {5, Rgb(200, 200, 0), Rgb(0, 0, 0)}, {6, Rgb(0, 0, 200), Rgb(0, 0, 200)},
      {7, Rgb(0, 0, 0), Rgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    frames.clear();
    const int32_t at = machine->PresentedFrames();
    At(at + 2, ScriptEvent::kButtonDown);
    At(at + 3, ScriptEvent::kButtonUp);
    ShowMessage("ab@", c.portrait);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(At(frames[0], 160, 128), c.centre) << c.portrait;
    EXPECT_EQ(At(frames[0], 10, 60), c.corner) << c.portrait;
  }
}

// Portrait 6's picture lies over a fresh view: its clear pixels never show the frame before.
TEST_F(MessageWindow, Portrait6LiesOverTheView) {
  // RGB(0, 128, 0) is the transparent colour, so whatever lies beneath shows through here.
  FillRectOnSlot(1, 0, 128, 0, 0, 40, 32, 32);  // a clear hole around (10, 60)
  // If the view were not drawn afresh, this red would appear in the hole.
  FillRect(255, 0, 0, 0, 0, 320, 240);          // what the last frame left behind
  At(machine->PresentedFrames() + 2, ScriptEvent::kButtonDown);
  ShowMessage("ab@", 6);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(At(frames[0], 10, 60), Rgb(0, 0, 0)) << "the view, cleared and rendered";
  EXPECT_EQ(At(frames[0], 160, 128), Rgb(0, 0, 200));
}

TEST_F(MessageWindow, GoldenWithAPortrait) {
  At(40, ScriptEvent::kButtonDown);
  ShowMessage("……感謝するぞ。\\弱き者よ。@", 2);
  ASSERT_GE(frames.size(), 40u);
  golden::ExpectMatchesGolden(frames[39], "dungeon/message_portrait.png");
}

class Prompt : public MessageWindow {
 protected:
  // The rows start at y = 208 and 224; callers sample one pixel line below each top, where a
  // highlighted row is grey.
  static bool Highlit(const gfx::Surface& f, int y) { return At(f, 200, y) == Rgb(96, 96, 96); }
};

TEST_F(Prompt, TheHighlightFollowsTheCursor) {
  CursorX = 100;  // on the first choice
  CursorY = 212;
  // The moves are relative: 212 + 16 = 228 is in the second row, and 228 - 40 = 188 is above both.
  // Frames 1, 4 and 7 each fall between two of these events.
  At(3, ScriptEvent::kMouseMove, 0, 16);   // the second
  At(6, ScriptEvent::kMouseMove, 0, -40);  // off both
  At(9, ScriptEvent::kButtonDown);
  machine->SetKey(0x01, false);
  // The click at the same frame hits neither row, so it is Esc that ends the prompt with 0.
  At(9, ScriptEvent::kKeyDown, 0x01);
  EXPECT_EQ(AskTwoChoices("どうする？", "進む", "戻る"), 0);
  ASSERT_GE(frames.size(), 9u);
  EXPECT_TRUE(Highlit(frames[1], 209));
  EXPECT_FALSE(Highlit(frames[1], 225));
  EXPECT_TRUE(Highlit(frames[4], 225));
  EXPECT_FALSE(Highlit(frames[4], 209));
  EXPECT_FALSE(Highlit(frames[7], 209));
  EXPECT_FALSE(Highlit(frames[7], 225));
  // The two regions stay set afterwards.
  EXPECT_EQ(HotspotTable[30].Active, -1);
  EXPECT_EQ(HotspotTable[30].Y, 208);
  EXPECT_EQ(HotspotTable[31].Active, -1);
  EXPECT_EQ(HotspotTable[31].Y, 224);
}

TEST_F(Prompt, ChoicesAndTheirSounds) {
  struct Case {
    const char* name;
    bool warp;
    // 216 is on the first row, 232 on the second, and 0 and 100 are on neither.
    float cursorY;  // the cursor starts at x 96
    std::vector<ScriptEvent> input;
    int16_t result;
    std::vector<int> played;
  };
  // Sound 0 is expected in every case, as the prompt opens. The two-choice prompt adds 1 or 2 for
  // the choice taken and returns its number, or 0 for Esc. The warp prompt returns -1 for yes with
  // no further sound, and 0 for no or a right click, with sound 2. The key cases wait until frame
  // 8 so that the cursor can finish its glide.
  const Case cases[] = {
      // Holding Up glides the cursor onto the first choice; Return then takes it.
      {"up and return",
       false,
       0,
       {{0, ScriptEvent::kKeyDown, 0xC8, 0, {}},
        {1, ScriptEvent::kKeyUp, 0xC8, 0, {}},
        {8, ScriptEvent::kKeyDown, 0x1C, 0, {}}},
       1,
       {0, 1}},
      {"down and space",
       false,
       0,
       {{0, ScriptEvent::kKeyDown, 0xD0, 0, {}},
        {1, ScriptEvent::kKeyUp, 0xD0, 0, {}},
        {8, ScriptEvent::kKeyDown, 0x39, 0, {}}},
       2,
       {0, 2}},
      // A right click does nothing in the two-choice prompt; Esc ends it.
      {"right click",
       false,
       216,
       {{1, ScriptEvent::kButtonDown, 1, 0, {}}, {4, ScriptEvent::kKeyDown, 0x01, 0, {}}},
       0,
       {0}},
      {"click off the choices",
       false,
       100,
       {{1, ScriptEvent::kButtonDown, 0, 0, {}}, {4, ScriptEvent::kKeyDown, 0x01, 0, {}}},
       0,
       {0}},
      {"warp", true, 216, {{1, ScriptEvent::kButtonDown, 0, 0, {}}}, -1, {0}},
      {"no warp", true, 232, {{1, ScriptEvent::kButtonDown, 0, 0, {}}}, 0, {0, 2}},
      {"warp right click", true, 100, {{1, ScriptEvent::kButtonDown, 1, 0, {}}}, 0, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new machine, since its events count from frame 0 and its sounds are
    // compared as a whole list.
    TearDown();
    SetUp();
    CursorX = 96;
    CursorY = c.cursorY;
    machine->AddEvents(c.input);
    const int16_t result = c.warp ? AskWarpCrystal() : AskTwoChoices("どうする？", "進む", "戻る");
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Played(), c.played);
    if (c.warp) {
      // The right click that answered the prompt must not stay set for the code that runs next.
      EXPECT_NE(RightClicked, 1);
    }
    EXPECT_EQ(KeyLock, 5);
  }
}

// Exploration's buttons (back, the turns and the retry button) lie over parts of both
// rows; they sleep while the prompt is up, so every part of a row answers, and they are
// back afterwards.
TEST_F(Prompt, TheWholeRowsAnswerOverTheScreensRegions) {
  struct Case {
    float X, Y;
    int16_t Result;
  };
  // (150, 212) lies inside region 1, and (60, 210) and (92, 209) inside region 7, yet the row
  // beneath must answer. The other two points check the second row.
  for (const Case& c : {Case{150, 212, 1}, Case{120, 230, 2}, Case{200, 226, 2}, Case{60, 210, 1},
                        Case{92, 209, 1}}) {
    SCOPED_TRACE(std::to_string(int(c.X)) + ", " + std::to_string(int(c.Y)));
    TearDown();
    SetUp();
    // SetUp does not empty frames, and the fixture object is reused, so the last case's frames
    // would spoil the count.
    frames.clear();
    SetHotspot(144, 208, 32, 32, 1);
    SetHotspot(112, 192, 32, 32, 2);
    SetHotspot(176, 192, 32, 32, 3);
    SetHotspot(80, 160, 32, 32, 4);
    SetHotspot(40, 200, 64, 16, 7);
    CursorX = c.X;
    CursorY = c.Y;
    At(1, ScriptEvent::kButtonDown);
    EXPECT_EQ(AskTwoChoices("どうする？", "進む", "戻る"), c.Result);
    // The press at frame 1 is taken at once, so only frame 0 was presented.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(Highlit(frames[0], c.Result == 1 ? 209 : 225));
    for (int r : {1, 2, 3, 4, 7}) EXPECT_EQ(HotspotTable[size_t(r)].Active, -1) << r;
  }
}

TEST_F(Prompt, GoldenWarpCrystal) {
  CursorX = 96;
  CursorY = 216;
  At(3, ScriptEvent::kButtonDown);
  AskWarpCrystal();
  // The press at frame 3 ends the prompt, making frame 2 the last one shown, with the cursor on
  // the first row.
  ASSERT_EQ(frames.size(), 3u);
  golden::ExpectMatchesGolden(frames[2], "dungeon/prompt_warp.png");
}

TEST_F(MessageWindow, SlideMovesTheRecordAndLeavesTheFrameOnTheNewCell) {
  struct Case {
    int16_t direction;
    int16_t x, y;
    float fx, fy, fz;
  };
  // Directions 0 and 2 move along x, 1 and 3 along the map's y, which is the world's z. A cell is
  // 4 units wide, so x = 6 gives 24. Direction 4 lifts the object by 6 units and leaves its cell
  // unchanged.
  const Case cases[] = {{2, 6, 5, 24, 0, 20},
                        {0, 4, 5, 16, 0, 20},
                        {1, 5, 4, 20, 0, 16},
                        {3, 5, 6, 20, 0, 24},
                        {4, 5, 5, 20, 6, 20}};
  for (const Case& c : cases) {
    // Puts the record back on cell (5, 5), so that each slide starts from the same place.
    Place(3, 5, 5);
    const int32_t before = machine->PresentedFrames();
    SlideEventObject(3, c.direction);
    // Every slide presents 21 frames before it returns, whichever the direction.
    EXPECT_EQ(machine->PresentedFrames() - before, 21);
    EXPECT_EQ(MapEvents[3].X, c.x);
    EXPECT_EQ(MapEvents[3].Y, c.y);
    const rm::Vec3 p = FramePlace(3);
    EXPECT_NEAR(p.x, c.fx, 1e-4);
    EXPECT_NEAR(p.y, c.fy, 1e-4);
    EXPECT_NEAR(p.z, c.fz, 1e-4);
  }
  EXPECT_EQ(SoundSlot[30].FileName, "38.wav");
}

}  // namespace
