// The talk-text engine.
#include "town/talk_text.h"

#include "common/data_error.h"
#include "common/text_codec.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "shell/talk_table.h"

namespace {

const std::string kEllipsis = "…";
constexpr int16_t kLineX = 4;
constexpr int16_t kFirstLineY = 194;
constexpr int16_t kLinePitch = 16;

bool ConfirmPressed() {
  return LeftClicked == 1 || RightClicked == 1 || KeyState[kKeyReturn] != 0 ||
         KeyState[kKeySpace] != 0;
}

void DrawLine(int line, const std::string& text) {
  DrawTextWhite(kLineX, int16_t(kFirstLineY + kLinePitch * line), text);
}

// Background, keeper portrait and message window.
void DrawTalkScene() {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  DrawPicture(3, 16, 64, 0, 0, 96, 128);
  DrawWindow(0, 192, 320, 48, 0);
}

}  // namespace

// Cuts the text at backslashes into at most three lines. The piece after the last mark loses its
// final character: "AB\CDE" gives "AB" and "CD". If a third mark exists, the third line ends there
// uncut and the rest is ignored. Lines without text stay empty.
TalkLines SplitTalkText(std::string_view text) {
  TalkLines lines;
  for (int n = 0;; ++n) {
    const size_t mark = text.find('\\');
    if (mark == std::string_view::npos) {
      lines[size_t(n)] = SplitChars(text);
      if (!lines[size_t(n)].empty()) lines[size_t(n)].pop_back();
      return lines;
    }
    lines[size_t(n)] = SplitChars(text.substr(0, mark));
    if (n == 2) return lines;
    text.remove_prefix(mark + 1);
  }
}

std::string TalkLineText(const TalkLine& line, size_t count) {
  std::string text;
  for (size_t i = 0; i < count && i < line.size(); ++i) text += line[i];
  return text;
}

// One call is one frame of typing; false means the typing is over. The call that reaches a line's
// last character does not put it into typed_ but moves on to the next line, and the caller then
// draws the finished line in full. "ABC" thus shows "A", "AB", then the whole line. On the last
// line false is returned instead.
bool TalkTyping::Step() {
  if (pause_ > 0) {
    --pause_;
    return true;
  }
  ++count_;
  const TalkLine& current = lines_[size_t(line_)];
  // Only line 0 can be empty here (an empty later line ends the typing before it starts);
  // it ends the typing in the same way.
  if (current.empty()) return false;
  if (count_ == current.size()) {
    ++line_;
    if (line_ == 3 || lines_[size_t(line_)].empty()) return false;
    typed_.clear();
    count_ = 0;
    // The next three calls only count down, so the new line's first character comes with the
    // fourth.
    pause_ = 3;
    return true;
  }
  typed_ = TalkLineText(current, count_);
  // Holds for two more frames after an ellipsis. One that ends a line never gets here, as the
  // branch above has already returned.
  if (current[count_ - 1] == kEllipsis) pause_ = 2;
  return true;
}

const std::string& TalkText(int16_t index) {
  if (index < 0 || size_t(index) >= TalkTable.size()) {
    throw DataError("talk text " + std::to_string(index) + " does not exist (0-99)");
  }
  return TalkTable[size_t(index)];
}

// Two loops: the first types until Step reports the end or the player confirms, the second shows
// all three lines with a blinking marker until a confirm. A confirm during the typing therefore
// only completes the text.
void RunTypedWindow(const TalkLines& lines, const std::function<void()>& drawScene,
                    const std::function<void()>& endFrame) {
  TalkTyping typing(lines);
  while (QuitToTitle != -1) {
    if (!typing.Step()) break;
    PollMouse();
    ReadKeyboardState();
    if (ConfirmPressed()) {
      LockConfirmKeys();
      break;
    }
    drawScene();
    for (int n = 0; n < typing.Line(); ++n) DrawLine(n, TalkLineText(lines[size_t(n)]));
    DrawLine(typing.Line(), typing.Typed());
    endFrame();
  }

  // The blink counts from the pause counter's last value, long past on the clock, so the
  // marker shows from the first frame.
  int marker = -1;
  int32_t blinkTime = typing.Pause();
  while (QuitToTitle != -1) {
    PollMouse();
    ReadKeyboardState();
    drawScene();
    for (int n = 0; n < 3; ++n) DrawLine(n, TalkLineText(lines[size_t(n)]));
    const int32_t now = timeGetTime();
    // Widened to 64 bits so that adding 500 ms cannot overflow near the top of the clock's range.
    if (int64_t(now) >= int64_t(blinkTime) + 500) {
      marker = -marker;
      blinkTime = now;
    }
    if (marker == 1) DrawPicture(0, 302, 230, 112, 120, 16, 8);
    if (ConfirmPressed()) break;
    endFrame();
  }
  LockConfirmKeys();
}

void ShowTalk(int16_t index) {
  RunTypedWindow(SplitTalkText(TalkText(index)), DrawTalkScene, [] {
    DrawOverlay();
    PresentFrame();
    DoEvents();
  });
}

// Draws the complete text at once, without typing, input or presenting the frame; those are left
// to the caller.
void DrawTalkPanel(int16_t index) {
  const TalkLines lines = SplitTalkText(TalkText(index));
  DrawWindow(0, 192, 320, 48, 0);
  for (int n = 0; n < 3; ++n) DrawLine(n, TalkLineText(lines[size_t(n)]));
}
