#pragma once
// Figures as the player draws them: the corners of a spell's strokes on the 3 x 3 grid
// turned into cursor positions, and the mouse polls of a right-drag that rests at each.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace circle_test {

struct Point {
  float X = 0, Y = 0;
};

// The corners of strokes (grid points column + 3 x row, 255 ends them) with the first at
// (x0, y0), c pixels a cell; jitter is added to the x of every corner but the first,
// alternately + and -.
inline std::vector<Point> StrokeCorners(const std::array<int16_t, 8>& strokes, float x0, float y0,
                                        int c, int jitter = 0) {
  std::vector<Point> corners;
  const int col0 = strokes[0] % 3, row0 = strokes[0] / 3;
  for (size_t i = 0; i < strokes.size() && strokes[i] >= 0 && strokes[i] <= 8; ++i) {
    const int col = strokes[i] % 3, row = strokes[i] / 3;
    const float j = i == 0 ? 0.0f : float(i % 2 == 1 ? jitter : -jitter);
    corners.push_back({x0 + float((col - col0) * c) + j, y0 + float((row - row0) * c)});
  }
  return corners;
}

// What the player does before one poll of the mouse.
struct Poll {
  int32_t Dx = 0, Dy = 0;
  bool Right = false, Left = false;
};

// A right press on the first corner (the cursor is there), then moves of at most 40
// pixels a poll to each further corner with one still poll there, then the release.
inline std::vector<Poll> DragPolls(const std::vector<Point>& corners) {
  std::vector<Poll> polls = {{0, 0, true}, {0, 0, true}};
  int32_t x = int32_t(corners.at(0).X), y = int32_t(corners.at(0).Y);
  for (size_t i = 1; i < corners.size(); ++i) {
    const int32_t tx = int32_t(corners[i].X), ty = int32_t(corners[i].Y);
    while (x != tx || y != ty) {
      const int32_t dx = std::max(-40, std::min(40, tx - x));
      const int32_t dy = std::max(-40, std::min(40, ty - y));
      polls.push_back({dx, dy, true});
      x += dx;
      y += dy;
    }
    polls.push_back({0, 0, true});
  }
  polls.push_back({0, 0, false});
  return polls;
}

// Plays polls into the machine: the first before the screen starts, then one after each
// presented frame; afterwards the buttons stay up.
class PollPlayer {
 public:
  // each, when given, sees every presented frame with its number from 1.
  PollPlayer(headless::Backend& machine, std::vector<Poll> polls,
             std::function<void(int32_t, const gfx::Surface&)> each = nullptr)
      : machine_(machine), polls_(std::move(polls)), each_(std::move(each)) {
    Apply(0);
    machine_.OnFrame = [this](int32_t, const gfx::Surface& picture) {
      ++frames_;
      if (each_) each_(frames_, picture);
      Apply(size_t(frames_));
    };
  }
  ~PollPlayer() { machine_.OnFrame = nullptr; }
  // Frames presented since the start.
  int32_t Frames() const { return frames_; }
  // After the polls, a left click every other frame (for screens that wait for one).
  bool ClickWhenDone = false;

 private:
  void Apply(size_t i) {
    if (i >= polls_.size()) {
      machine_.SetButtons(ClickWhenDone && (i - polls_.size()) % 2 == 0, false);
      return;
    }
    machine_.MoveMouse(polls_[i].Dx, polls_[i].Dy);
    machine_.SetButtons(polls_[i].Left, polls_[i].Right);
  }
  headless::Backend& machine_;
  std::vector<Poll> polls_;
  std::function<void(int32_t, const gfx::Surface&)> each_;
  int32_t frames_ = 0;
};

}  // namespace circle_test
