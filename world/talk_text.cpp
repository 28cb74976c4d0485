// The talk-text engine.
#include "world/talk_text.h"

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
constexpr int16_t kLineRight = 317;  // the window's inner rim

bool ConfirmPressed() {
  return LeftClicked == 1 || RightClicked == 1 || KeyState[kKeyReturn] != 0 ||
         KeyState[kKeySpace] != 0;
}

// A line too long for the window is drawn narrower, at the size its whole text needs, so
// that it keeps one size while it is typed out.
void DrawLine(int line, const std::string& text, const std::string& whole) {
  DrawTextWhiteSized(kLineX, kMessageLineY[line], text, FittedTextSize(kLineX, whole, kLineRight));
}
void DrawLine(int line, const std::string& text) { DrawLine(line, text, text); }

// Background, keeper portrait and message window.
void DrawTalkScene() {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  DrawPicture(3, 16, 64, 0, 0, 96, 128);
  DrawWindow(0, 192, 320, 48, 0);
}

}  // namespace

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
    pause_ = 3;
    return true;
  }
  typed_ = TalkLineText(current, count_);
  if (current[count_ - 1] == kEllipsis) pause_ = 2;
  return true;
}

const std::string& TalkText(int16_t index) {
  if (index < 0 || size_t(index) >= TalkTable.size()) {
    throw DataError("talk text " + std::to_string(index) + " does not exist (0-99)");
  }
  return TalkTable[size_t(index)];
}

bool TypedWindow::Type() {
  const TalkLines& lines = typing_.Lines();
  while (QuitToTitle != -1) {
    if (!typing_.Step()) return false;
    PollMouse();
    ReadKeyboardState();
    if (ConfirmPressed()) {
      LockConfirmKeys();
      return true;
    }
    drawScene_();
    for (int n = 0; n < typing_.Line(); ++n) DrawLine(n, TalkLineText(lines[size_t(n)]));
    DrawLine(typing_.Line(), typing_.Typed(), TalkLineText(lines[size_t(typing_.Line())]));
    endFrame_();
  }
  return false;
}

void TypedWindow::Wait() {
  // The first wait shows the marker from its first frame; later ones go on blinking.
  while (QuitToTitle != -1) {
    PollMouse();
    ReadKeyboardState();
    drawScene_();
    DrawAllLines();
    const int32_t now = timeGetTime();
    if (!blinkStarted_ || int64_t(now) >= int64_t(blinkTime_) + 500) {
      marker_ = -marker_;
      blinkTime_ = now;
      blinkStarted_ = true;
    }
    if (marker_ == 1) DrawPicture(0, 302, 230, 112, 120, 16, 8);
    if (ConfirmPressed()) return;
    endFrame_();
  }
}

void TypedWindow::DrawAllLines() const {
  for (int n = 0; n < 3; ++n) DrawLine(n, TalkLineText(typing_.Lines()[size_t(n)]));
}

void RunTypedWindow(const TalkLines& lines, const std::function<void()>& drawScene,
                    const std::function<void()>& endFrame) {
  TypedWindow window(lines, drawScene, endFrame);
  window.Type();
  window.Wait();
  LockConfirmKeys();
}

void ShowTalk(int16_t index) {
  RunTypedWindow(SplitTalkText(TalkText(index)), DrawTalkScene, [] {
    DrawOverlay();
    PresentFrame();
    DoEvents();
  });
}

void DrawTalkPanel(int16_t index) {
  const TalkLines lines = SplitTalkText(TalkText(index));
  DrawWindow(0, 192, 320, 48, 0);
  for (int n = 0; n < 3; ++n) DrawLine(n, TalkLineText(lines[size_t(n)]));
}
