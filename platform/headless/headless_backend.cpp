/*
 * Plays scripted input against a simulated clock and a counter of presented frames. Captures are
 * set apart by frame number, while other events wait in frame order behind a cursor until the
 * counter reaches them. Presenting, pumping and both input reads bring due events into the shared
 * key, mouse and close state, which the reads then report.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace headless {

Backend::Backend(std::vector<ScriptEvent> script, int32_t clockStart) : clock_(clockStart) {
  AddEvents(script);
}

void Backend::AddEvents(const std::vector<ScriptEvent>& events) {
  // Events already applied stay where they are; new ones join the pending ones.
  for (const auto& e : events) {
    // A capture added for a frame already presented is never written, as the counter only rises.
    if (e.What == ScriptEvent::kCapture)
      captures_.emplace(e.Frame, e.File);
    else
      script_.push_back(e);
  }
  // A late event for a past frame sorts to the front of the pending part and takes effect at the
  // next poll; the stable sort keeps same-frame events in the order added.
  std::stable_sort(script_.begin() + std::ptrdiff_t(next_), script_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.Frame < b.Frame; });
}

void Backend::Advance(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  const int64_t t = int64_t(clock_) + milliseconds;
  // The clock wraps as a 32-bit millisecond counter does.
  clock_ = int32_t(uint32_t(t));
}

void Backend::Apply(const ScriptEvent& e) {
  switch (e.What) {
    case ScriptEvent::kKeyDown:
    case ScriptEvent::kKeyUp:
      keys_[size_t(e.A & 0xFF)] = e.What == ScriptEvent::kKeyDown ? host::kKeyDown : 0;
      break;
    case ScriptEvent::kMouseMove:
      mouseDx_ += e.A;
      mouseDy_ += e.B;
      break;
    case ScriptEvent::kButtonDown:
    case ScriptEvent::kButtonUp:
      (e.A == 1 ? right_ : left_) = e.What == ScriptEvent::kButtonDown;
      break;
    case ScriptEvent::kClose:
      closeRequested_ = true;
      break;
    case ScriptEvent::kCapture:
      break;  // handled when the frame is presented
  }
}

// The cursor only moves forward, so each event applies once. A key pressed at 3 and released at 4
// is down only between those two presents.
void Backend::ApplyDue() {
  while (next_ < script_.size() && script_[next_].Frame <= presented_) Apply(script_[next_++]);
}

void Backend::Present(const gfx::Surface& frame) {
  idlePumps_ = 0;
  last_ = frame;
  ++presented_;
  // The observer runs before the captures are looked up and events applied, so what it adds for
  // this very frame still counts.
  if (OnFrame) OnFrame(presented_, last_);
  const auto [first, last] = captures_.equal_range(presented_);
  for (auto it = first; it != last; ++it) {
    std::filesystem::path path = it->second;
    if (path.is_relative() && !CaptureFolder.empty()) path = CaptureFolder / path;
    // A folder that cannot be created is not reported here; the failed save below reports it, and
    // the run goes on.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!gfx::SavePng(last_, path))
      std::fprintf(stderr, "headless: cannot write %s\n", path.string().c_str());
  }
  ApplyDue();
}

int32_t Backend::Clock() { return clock_; }

void Backend::Sleep(int32_t milliseconds) {
  idlePumps_ = 0;
  Advance(milliseconds);
}

bool Backend::PumpEvents() {
  // Only Present and Sleep reset the count, so once past the limit every further pump adds a
  // millisecond.
  if (++idlePumps_ > kIdlePumpLimit) Advance(1);
  ApplyDue();
  const bool close = closeRequested_;
  // A close request is reported by one pump only; several made before it merge into one.
  closeRequested_ = false;
  return close;
}

void Backend::Beep() {
  ++beeps_;
  audio_.Beep();
}

int32_t Backend::ShowCursor(bool show) {
  cursorCount_ += show ? 1 : -1;
  return cursorCount_;
}

void Backend::ReadKeyboard(std::array<uint8_t, 256>& state) {
  ApplyDue();
  state = keys_;
}

host::MouseReading Backend::ReadMouse() {
  ApplyDue();
  host::MouseReading m;
  m.Dx = mouseDx_;
  m.Dy = mouseDy_;
  m.Left = left_;
  m.Right = right_;
  // Movement is used up by the read, while the buttons keep their state.
  mouseDx_ = mouseDy_ = 0;
  return m;
}

void Backend::ShowFatalMessage(const std::string& text) {
  fatal_.push_back(text);
  std::fprintf(stderr, "%s\n", text.c_str());
}

void Backend::EndProgram(int code) {
  if (OnEnd) OnEnd(code);
  // Throwing here skips the base class's closing of input, audio and window.
  if (ThrowOnEnd) throw ProgramEnded{code};
  host::Backend::EndProgram(code);
}

}  // namespace headless
