#pragma once
// Whole runs of the game on the headless backend over a copy of the sample installation,
// with a player that acts on what the game shows: each step waits until its condition
// holds at a presented frame, then moves the mouse, clicks, presses a key or checks.
// Waits and checks take no frame of their own; the player does one thing a frame (move,
// press, release, key), which the game reads while it builds the next frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle_watch.h"
#include "common/config_record.h"
#include "dungeon/tutorial_map.h"
#include "game/game_driver.h"
#include "platform/headless/headless_backend.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "shell/sound.h"
#include "support/installation_fixture.h"
#include "support/process_state.h"
#include "world/game_data.h"

namespace driver_test {

namespace fs = std::filesystem;

// The headless backend as the player's hands. Once asked to record, it also writes down
// each change the player makes, at the frame he makes it, as lines of a replay script:
// the replay tool starts its clock where this backend does, so the script replays the
// run blind.
class PlayerBackend : public headless::Backend {
 public:
  void SetKey(uint8_t code, bool down) {
    if (held_[code] != down) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", code);
      Note(std::string(down ? "key down " : "key up ") + hex);
    }
    held_[code] = down;
    headless::Backend::SetKey(code, down);
  }
  void MoveMouse(int32_t dx, int32_t dy) {
    if (dx != 0 || dy != 0) Note("mouse " + std::to_string(dx) + " " + std::to_string(dy));
    headless::Backend::MoveMouse(dx, dy);
  }
  void SetButtons(bool left, bool right) {
    if (left != left_) Note(std::string(left ? "button down" : "button up") + " left");
    if (right != right_) Note(std::string(right ? "button down" : "button up") + " right");
    left_ = left;
    right_ = right;
    headless::Backend::SetButtons(left, right);
  }
  void RequestClose() {
    Note("close");
    headless::Backend::RequestClose();
  }
  void Record() { recording_ = true; }
  // A script line at the frame just presented, or at `frame` (e.g. "capture name.png").
  void Note(const std::string& what, int32_t frame = -1) {
    if (recording_)
      lines_.push_back(std::to_string(frame < 0 ? PresentedFrames() : frame) + " " + what);
  }
  const std::vector<std::string>& Recorded() const { return lines_; }

 private:
  std::array<bool, 256> held_{};
  bool left_ = false, right_ = false;
  bool recording_ = false;
  std::vector<std::string> lines_;
};

class DriverRun : public ::testing::Test {
 public:
  struct Step {
    std::string What;
    std::function<bool()> Ready;
    std::function<bool()> Act;  // true when done; otherwise tried again next frame
    bool Trailing = false;      // a release that the end of the program may cut off
    bool Input = false;         // what the player does: one such step a frame
  };

  void SetUp() override {
    steps_.clear();
    frame_ = 0;
    folder.reset();  // its end restores the default program folder
    folder = std::make_unique<test_support::TempProgramFolder>("driver");
    folder->CopySampleInstallation();
    StartProgramAgain();
  }
  // A fresh start of the program over the same installation, its saved files kept.
  void StartProgramAgain() {
    steps_.clear();
    frame_ = 0;
    auto backend = std::make_unique<PlayerBackend>();
    machine = backend.get();
    machine->ThrowOnEnd = true;
    machine->OnFrame = [this](int32_t n, const gfx::Surface& picture) { OnFrame(n, picture); };
    host::UseBackend(std::move(backend));
    test_support::ResetProcessState();
    Battles.Reset();
  }
  void TearDown() override {
    host::UseBackend(nullptr);
    folder.reset();
    test_support::ResetProcessState();  // the clock of the next test starts afresh
  }

  // --- the player's steps, in order ---
  void WaitFor(const std::string& what, std::function<bool()> ready) {
    steps_.push_back({what, std::move(ready), [] { return true; }});
  }
  // Runs a check (or any action) at the next frame at which the earlier steps are done.
  void Then(const std::string& what, std::function<void()> check) {
    steps_.push_back({what, [] { return true; },
                      [check] {
                        check();
                        return true;
                      }});
  }
  // Moves the mouse until the cursor is at (x, y), once no glide is running: at most 40
  // pixels a poll, as the mouse is read.
  void MoveTo(float x, float y) {
    auto sentFrom = std::make_shared<std::pair<float, float>>(-1.0f, -1.0f);
    steps_.push_back({"move to " + std::to_string(int(x)) + ", " + std::to_string(int(y)),
                      [] { return GlideIndex == 255; },
                      [this, x, y, sentFrom] {
                        if (std::fabs(CursorX - x) < 0.5f && std::fabs(CursorY - y) < 0.5f)
                          return true;
                        // The last movement has not been read yet.
                        if (sentFrom->first == CursorX && sentFrom->second == CursorY) return false;
                        auto step = [](float d) {
                          return int32_t(std::lround(std::fmax(-40.0f, std::fmin(40.0f, d))));
                        };
                        *sentFrom = {CursorX, CursorY};
                        machine->MoveMouse(step(x - CursorX), step(y - CursorY));
                        return false;
                      },
                      false, true});
  }
  // pressedAt, when given, receives the frame after which the button went down.
  void Click(bool right = false, std::shared_ptr<int32_t> pressedAt = nullptr) {
    steps_.push_back({right ? "press right" : "press left", [] { return true; },
                      [this, right, pressedAt] {
                        machine->SetButtons(!right, right);
                        if (pressedAt) *pressedAt = frame_;
                        return true;
                      },
                      false, true});
    steps_.push_back({"release", [] { return true; },
                      [this] {
                        machine->SetButtons(false, false);
                        return true;
                      },
                      true, true});
  }
  // Clicks, a press or a release a frame, until ready holds with the button up: clicks
  // through talks, and backs out of a facility's screens with the right button.
  void ClickUntil(const std::string& what, std::function<bool()> ready, bool right = false) {
    auto down = std::make_shared<bool>(false);
    steps_.push_back({"click until " + what, [] { return true; },
                      [this, ready, down, right] {
                        if (!*down && ready()) return true;
                        *down = !*down;
                        machine->SetButtons(!right && *down, right && *down);
                        return false;
                      },
                      false, true});
  }
  void RightClickUntil(const std::string& what, std::function<bool()> ready) {
    ClickUntil(what, std::move(ready), true);
  }
  void ClickAt(float x, float y, bool right = false) {
    MoveTo(x, y);
    Click(right);
  }
  void Press(uint8_t scanCode, std::shared_ptr<int32_t> pressedAt = nullptr) {
    steps_.push_back({"key down", [] { return true; },
                      [this, scanCode, pressedAt] {
                        machine->SetKey(scanCode, true);
                        if (pressedAt) *pressedAt = frame_;
                        return true;
                      },
                      false, true});
    steps_.push_back({"key up", [] { return true; },
                      [this, scanCode] {
                        machine->SetKey(scanCode, false);
                        return true;
                      },
                      true, true});
  }
  // A player that decides each frame: act runs once a frame (one input at most) until it
  // returns true; the end of the program may cut it off.
  void Repeat(const std::string& what, std::function<bool()> act) {
    steps_.push_back({what, [] { return true; }, std::move(act), true, true});
  }
  void CloseWindow() {
    steps_.push_back({"close", [] { return true; },
                      [this] {
                        machine->RequestClose();
                        return true;
                      },
                      false, true});
  }

  // --- what the game shows ---
  static bool RegionAt(int index, int x, int y, int w, int h) {
    const Hotspot& r = HotspotTable[size_t(index)];
    return r.Active == -1 && r.X == x && r.Y == y && r.W == w && r.H == h;
  }
  static bool OnTitle() { return RegionAt(2, 48, 217, 24, 14) && RegionAt(0, 26, 174, 55, 18); }
  static bool OnOpeningChoice() {
    return RegionAt(0, 96, 96, 128, 16) && RegionAt(1, 96, 112, 128, 16);
  }
  static bool OnContinueScreen() { return RegionAt(3, 64, 184, 192, 48); }
  // The exploration loop has set up its examine button's region.
  static bool Exploring() {
    const Hotspot& r = HotspotTable[4];
    return r.X == 80 && r.Y == 160 && r.W == 32 && r.H == 32;
  }
  // Once a map is being explored, leaves it as a script that changes the map does.
  // The tutorial map of a first trip is ended there as its end object ends it, and the
  // map after it is left.
  void LeaveMapWhenExploring() {
    WaitFor("exploring", Exploring);
    Then("the tutorial ended", [] {
      if (GameState.CurrentMapName == "099.map") TutorialDone = -1;
    });
    ClickUntil("past the tutorial", [] { return GameState.CurrentMapName != "099.map"; });
    WaitFor("exploring", Exploring);
    Then("leave the map", [] { LeaveMapFlag = -1; });
  }
  // The logical pixel (x, y) of the frame just presented (stretched two to one).
  uint16_t Pixel(int x, int y) const { return current_ ? current_->Row(2 * y)[2 * x] : 0; }
  int32_t Frame() const { return frame_; }
  // The frame just presented (640 x 480), inside a step.
  const gfx::Surface& Picture() const { return *current_; }

  // Runs RunGame until the program ends (the window is closed after maxFrames); the
  // program's exit code.
  int RunGameToEnd(int32_t maxFrames = 5000) {
    maxFrames_ = maxFrames;
    ConfigRecord = ReadConfigFile();
    int code = -1;
    try {
      RunGame();
    } catch (const headless::ProgramEnded& e) {
      code = e.Code;
    }
    ExpectAllStepsDone();
    return code;
  }
  // Set-up as RunGame does it, then one screen, then shutdown.
  void RunScreen(const std::function<void()>& screen, int32_t maxFrames = 5000) {
    maxFrames_ = maxFrames;
    ConfigRecord = ReadConfigFile();
    try {
      InitDirectX();
      LoadGameData();
      screen();
      ShutdownSystem();
    } catch (const headless::ProgramEnded&) {
      ADD_FAILURE() << "the program ended inside the screen, at frame " << frame_;
    }
    ExpectAllStepsDone();
  }

  std::string ReadFile(const std::string& datRelative) const {
    std::ifstream in(folder->Dat(datRelative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string ReadRootFile(const std::string& name) const {
    std::ifstream in(folder->Root() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  PlayerBackend* machine = nullptr;
  std::unique_ptr<test_support::TempProgramFolder> folder;

 private:
  void OnFrame(int32_t n, const gfx::Surface& picture) {
    frame_ = n;
    current_ = &picture;
    Battles.Observe();
    // One action of the player a frame; waits and checks around it take no frame.
    bool acted = false;
    while (!steps_.empty() && !(acted && steps_.front().Input) && steps_.front().Ready()) {
      acted = acted || steps_.front().Input;
      if (!steps_.front().Act()) break;
      steps_.pop_front();
    }
    current_ = nullptr;
    if (n == maxFrames_) machine->RequestClose();
  }
  void ExpectAllStepsDone() {
    while (!steps_.empty() && steps_.front().Trailing) steps_.pop_front();
    EXPECT_TRUE(steps_.empty()) << "still waiting for \"" << steps_.front().What << "\" after "
                                << frame_ << " frames";
  }

  std::deque<Step> steps_;
  const gfx::Surface* current_ = nullptr;
  int32_t frame_ = 0;
  int32_t maxFrames_ = 5000;
};

}  // namespace driver_test
