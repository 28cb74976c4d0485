#pragma once
// The talk-text engine: a TalkTable entry typed out character by character in the message
// window under a facility keeper's portrait (ShowTalk), or drawn at once as the standing
// text under a facility's menu (DrawTalkPanel). Its line splitting and typing are a small
// model of their own, shared with the message window of the dungeon.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A line as its characters, each the UTF-8 bytes of one code point.
using TalkLine = std::vector<std::string>;
using TalkLines = std::array<TalkLine, 3>;

// "\" separates lines; only the first three are kept, and the text's last character (the
// end mark) is dropped from the line it ends. An empty remainder gives an empty line.
TalkLines SplitTalkText(std::string_view text);
// The first count characters of a line as one text.
std::string TalkLineText(const TalkLine& line, size_t count);
inline std::string TalkLineText(const TalkLine& line) { return TalkLineText(line, line.size()); }

// The typing of a split text, one Step a frame: one character a frame, two frames of
// pause after a revealed "…", three after a completed line. Lines before Line() are
// shown whole and Typed() as line Line().
class TalkTyping {
 public:
  explicit TalkTyping(TalkLines lines) : lines_(std::move(lines)) {}
  // This frame's step; false when the typing has ended (that frame is not drawn). The
  // typing ends when a line is completed and the next one is empty or there is none, so
  // an empty first line ends it at once.
  bool Step();
  int Line() const { return line_; }
  const std::string& Typed() const { return typed_; }
  // The pause counter; the marker's blink starts from its last value.
  int16_t Pause() const { return pause_; }
  const TalkLines& Lines() const { return lines_; }

 private:
  TalkLines lines_;
  int line_ = 0;
  size_t count_ = 0;
  int16_t pause_ = 0;
  std::string typed_;
};

// The typed window that the talk engine, the dungeon's message window and the found-item
// messages share: Type types the lines out, Wait waits with the blinking next-marker until
// a confirmation (a click, Return or Space); a confirmation during the typing shows the
// whole text at once. drawScene paints a frame's background, portrait and window;
// endFrame finishes a presented frame. The marker's blink goes on from one Wait to the next.
class TypedWindow {
 public:
  TypedWindow(const TalkLines& lines, std::function<void()> drawScene,
              std::function<void()> endFrame)
      : typing_(lines), drawScene_(std::move(drawScene)), endFrame_(std::move(endFrame)) {}
  // True when a confirmation ended the typing (the keys are then locked), false when the
  // text was complete.
  bool Type();
  // Until a confirmation, whose frame is not presented.
  void Wait();
  // The three lines whole, as the window shows them after the typing.
  void DrawAllLines() const;
  void EndFrame() const { endFrame_(); }

 private:
  TalkTyping typing_;
  std::function<void()> drawScene_;
  std::function<void()> endFrame_;
  int marker_ = -1;
  bool blinkStarted_ = false;
  int32_t blinkTime_ = 0;
};

// Type, Wait, then LockConfirmKeys.
void RunTypedWindow(const TalkLines& lines, const std::function<void()>& drawScene,
                    const std::function<void()>& endFrame);

// The TalkTable entry 0-99; any other index throws DataError.
const std::string& TalkText(int16_t index);

// Types the text out and waits until the player has read it (a click or Enter or Space);
// a click or key during the typing shows the whole text at once.
void ShowTalk(int16_t index);
// The message window with the whole text, drawn into the back buffer; no waiting, no
// input, no presenting.
void DrawTalkPanel(int16_t index);
