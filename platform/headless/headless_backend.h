#pragma once
// The test backend: no window and no audio device. Time advances only when the game
// sleeps (its waits), input comes from a script keyed by presented frame, every
// presented frame is handed to an observer and the last one kept, and sound and music
// calls are recorded. A run is deterministic for a given clock start and script.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/recording_device.h"
#include "platform/headless/input_script.h"
#include "platform/host/backend.h"

namespace headless {

// Thrown by EndProgram when ThrowOnEnd is set, so that a test can watch the program end.
struct ProgramEnded {
  int Code = 0;
};

class Backend : public host::Backend {
 public:
  static constexpr int32_t kClockStart = 100000;

  explicit Backend(std::vector<ScriptEvent> script = {}, int32_t clockStart = kClockStart);

  const char* Name() const override { return "headless"; }
  void OpenWindow() override { windowOpen_ = true; }
  void CloseWindow() override { windowOpen_ = false; }
  void Present(const gfx::Surface& frame) override;
  int32_t Clock() override;
  void Sleep(int32_t milliseconds) override;
  bool PumpEvents() override;
  void Beep() override;
  int32_t ShowCursor(bool show) override;
  void OpenInput() override { inputOpen_ = true; }
  void CloseInput() override { inputOpen_ = false; }
  void ReadKeyboard(std::array<uint8_t, 256>& state) override;
  host::MouseReading ReadMouse() override;
  audio::Device& Audio() override { return audio_; }
  void ShowFatalMessage(const std::string& text) override;
  [[noreturn]] void EndProgram(int code) override;

  // Adds events to the script (kept in frame order, after those of the same frame).
  void AddEvents(const std::vector<ScriptEvent>& events);
  // What the player does, directly (tests): the same as script events taking effect now.
  void SetKey(uint8_t code, bool down) { keys_[code] = down ? host::kKeyDown : 0; }
  void MoveMouse(int32_t dx, int32_t dy) {
    mouseDx_ += dx;
    mouseDy_ += dy;
  }
  void SetButtons(bool left, bool right) {
    left_ = left;
    right_ = right;
  }
  void RequestClose() { closeRequested_ = true; }
  // Stands for the game's own work between waits.
  void Advance(int32_t milliseconds);

  int32_t PresentedFrames() const { return presented_; }
  // The last presented frame (640 x 480; empty before the first).
  const gfx::Surface& LastFrame() const { return last_; }
  audio::RecordingDevice& Recorder() { return audio_; }
  int32_t CursorCount() const { return cursorCount_; }
  int32_t Beeps() const { return beeps_; }
  bool WindowOpen() const { return windowOpen_; }
  bool InputOpen() const { return inputOpen_; }
  const std::vector<std::string>& FatalMessages() const { return fatal_; }
  // Captures in the script with a relative file name are written below this folder.
  std::filesystem::path CaptureFolder;
  // Sees every presented frame with its number (from 1).
  std::function<void(int32_t frame, const gfx::Surface& picture)> OnFrame;
  // Runs when the program ends, before the process does (or the ProgramEnded throw).
  std::function<void(int code)> OnEnd;
  bool ThrowOnEnd = false;

 private:
  void ApplyDue();
  void Apply(const ScriptEvent& e);

  std::vector<ScriptEvent> script_;
  size_t next_ = 0;
  std::multimap<int32_t, std::string> captures_;  // by frame number
  int32_t clock_;
  int32_t presented_ = 0;
  // A loop that only pumps events while it watches the clock would never end on a clock
  // that stands still; after this many idle pumps each pump lets a millisecond pass.
  static constexpr int32_t kIdlePumpLimit = 100000;
  int32_t idlePumps_ = 0;
  bool closeRequested_ = false;
  std::array<uint8_t, 256> keys_{};
  int32_t mouseDx_ = 0, mouseDy_ = 0;
  bool left_ = false, right_ = false;
  int32_t cursorCount_ = 0;
  int32_t beeps_ = 0;
  bool windowOpen_ = false;
  bool inputOpen_ = false;
  gfx::Surface last_;
  audio::RecordingDevice audio_;
  std::vector<std::string> fatal_;
};

}  // namespace headless
