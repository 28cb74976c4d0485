// The talk-text engine: splitting, typing, and the click and key handling of ShowTalk.
#include "world/talk_text.h"

#include <gtest/gtest.h>

#include "common/data_error.h"
#include "shell/drawing.h"
#include "shell/headless_game.h"
#include "shell/talk_table.h"

namespace {

using Lines = std::array<std::string, 3>;

Lines Texts(const TalkLines& lines) {
  return {TalkLineText(lines[0]), TalkLineText(lines[1]), TalkLineText(lines[2])};
}

TEST(TalkSplit, LinesAndEndMark) {
  struct Case {
    const char* text;
    Lines lines;
  };
  const Case cases[] = {
      {"abc@", {"abc", "", ""}},
      {"@", {"", "", ""}},
      {"", {"", "", ""}},
      {"a\\b\\c\\d@", {"a", "b", "c"}},  // the third line keeps its last character
      {"a…b@", {"a…b", "", ""}},
      {"ab\\cd@", {"ab", "cd", ""}},
      {"ab\\@", {"ab", "", ""}},
      {"話す…\\はい！", {"話す…", "はい", ""}},  // the end mark is a whole character
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(SplitTalkText(c.text)), c.lines) << c.text;
}

struct Shown {
  int line;
  std::string typed;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Shown& s) {
  return o << "(" << s.line << ", \"" << s.typed << "\")";
}

// What each drawn frame of the typing shows, until the typing ends.
std::vector<Shown> TypedFrames(const char* text) {
  TalkTyping typing(SplitTalkText(text));
  std::vector<Shown> frames;
  while (typing.Step() && frames.size() < 100) frames.push_back({typing.Line(), typing.Typed()});
  return frames;
}

TEST(TalkTyping, OneCharacterAFrameWithPauses) {
  struct Case {
    const char* text;
    std::vector<Shown> frames;
  };
  const Case cases[] = {
      // The last letter completes the line: it shows with the marker, no line pause.
      {"abc@", {{0, "a"}, {0, "ab"}}},
      {"@", {}},
      {"", {}},
      // Two frames without a new character after a revealed "…".
      {"a…b@", {{0, "a"}, {0, "a…"}, {0, "a…"}, {0, "a…"}}},
      // A completed line is shown whole, then three frames pass before the next starts.
      {"ab\\cd@", {{0, "a"}, {1, ""}, {1, ""}, {1, ""}, {1, ""}, {1, "c"}}},
      {"a\\b\\c\\d@", {{1, ""}, {1, ""}, {1, ""}, {1, ""}, {2, ""}, {2, ""}, {2, ""}, {2, ""}}},
      // "…" that ends a line gives the line pause only.
      {"a…\\b@", {{0, "a"}, {1, ""}, {1, ""}, {1, ""}, {1, ""}}},
      {"はい\\@", {{0, "は"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedFrames(c.text), c.frames) << c.text;
}

TEST(TalkTyping, EmptyFirstLineEndsAtOnce) {
  for (const char* text : {"\\second line@", "\\@", "@"}) {
    TalkTyping typing(SplitTalkText(text));
    EXPECT_FALSE(typing.Step()) << text;
  }
}

TEST(TalkText, IndexOutsideTheTableIsRefused) {
  EXPECT_THROW(TalkText(100), DataError);
  EXPECT_THROW(TalkText(-1), DataError);
  EXPECT_NO_THROW(TalkText(99));
}

class ShowTalkScreen : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    FillRectOnSlot(0, 255, 0, 0, 112, 120, 16, 8);  // the next-marker in red
    CreatePictureSurface(3, 96, 128);
    TalkTable[7] = "一行目です\\二行目です\\三行目です@";
    machine->OnFrame = [this](int32_t, const gfx::Surface& f) { frames.push_back(f); };
  }
  void At(int32_t frame, headless::ScriptEvent::Kind what, int32_t a = 0) {
    machine->AddEvents({{frame, what, a, 0, {}}});
  }
  // White glyph pixels in the band of text line n.
  static bool LineShown(const gfx::Surface& f, int n) {
    const uint16_t white = gfx::ConvertRgb(gfx::Rgb(255, 255, 255));
    for (int y = 2 * (194 + 16 * n); y < 2 * (194 + 16 * n + 14); ++y)
      for (int x = 8; x < 600; ++x)
        if (f.Row(y)[x] == white) return true;
    return false;
  }
  static bool MarkerShown(const gfx::Surface& f) {
    return f.Row(2 * 232)[2 * 306] == gfx::ConvertRgb(gfx::Rgb(255, 0, 0));
  }
  std::vector<gfx::Surface> frames;
};

TEST_F(ShowTalkScreen, ClickInTheFirstFrameShowsAllAndTheHeldButtonDoesNotClose) {
  At(0, headless::ScriptEvent::kButtonDown, 0);
  At(20, headless::ScriptEvent::kButtonUp, 0);
  At(25, headless::ScriptEvent::kButtonDown, 0);
  ShowTalk(7);
  // Nothing typed was presented: the first frame is the whole text with the marker.
  ASSERT_EQ(frames.size(), 25u);
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(LineShown(frames[0], n)) << "line " << n;
  EXPECT_TRUE(MarkerShown(frames[0]));
  EXPECT_EQ(KeyLock, 5);
}

TEST_F(ShowTalkScreen, TypesOutThenWaitsWithABlinkingMarker) {
  At(100, headless::ScriptEvent::kKeyDown, 0x39);
  ShowTalk(7);
  ASSERT_GT(frames.size(), 20u);
  EXPECT_TRUE(LineShown(frames[0], 0));
  EXPECT_FALSE(LineShown(frames[0], 1));
  EXPECT_FALSE(MarkerShown(frames[0]));
  // Per line: 4 partial frames and the completing one, then 3 of pause (none after the
  // last line, whose completing frame is the first of the marker).
  const size_t typing = 5 + 3 + 5 + 3 + 4;
  EXPECT_TRUE(LineShown(frames[typing - 1], 2));
  EXPECT_FALSE(MarkerShown(frames[typing - 1]));
  EXPECT_TRUE(MarkerShown(frames[typing]));
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(LineShown(frames[typing], n));
  // 500 ms at 33 ms a frame: hidden from the 16th marker frame on.
  EXPECT_TRUE(MarkerShown(frames[typing + 15]));
  EXPECT_FALSE(MarkerShown(frames[typing + 16]));
  EXPECT_EQ(frames.size(), 100u);  // Space closes it
  EXPECT_EQ(KeyLock, 5);
}

TEST_F(ShowTalkScreen, EscReturnsAtOnce) {
  machine->SetKey(0x01, true);
  ShowTalk(7);
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(KeyLock, 5);
}

}  // namespace
