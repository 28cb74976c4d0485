// The sliding-block and plate-grid puzzles.
#include "dungeon/puzzles.h"

#include "dungeon/map_events.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/view3d.h"
#include "world/map_files.h"
#include "world/message_window.h"

namespace {

constexpr size_t kSolvedVar = 11;
constexpr size_t kStartRowsVar = 12;
constexpr size_t kLastPlateVar = 19;
constexpr size_t kRowsVar = 20;
constexpr float kSunk = 6.0f;

struct Lever {
  uint8_t Event, Block;
  int16_t Direction, StopX;
};
// Each block has two levers, one towards each end of columns 9-11. Lever 5 pushes block 2 in
// direction 2 until it stands at X 11; lever 10 pushes it back in direction 0 as far as X 9.
constexpr Lever kLevers[] = {{5, 2, 2, 11}, {10, 2, 0, 9}, {6, 3, 2, 11},
                             {9, 3, 0, 9},  {7, 4, 2, 11}, {8, 4, 0, 9}};

// For e 0-4; 100000 would not fit in int16_t.
int16_t PowerOfTen(int e) {
  int16_t p = 1;
  for (int i = 0; i < e; ++i) p = int16_t(p * 10);
  return p;
}

void PlacePlate(size_t n, float height) {
  const MapEventRecord& r = MapEvents[n];
  EventObjectFrames[n].SetPosition(SceneFrame, kCellSize * float(r.X), height,
                                   kCellSize * float(r.Y));
}

// Plates from the rows in EventVars entries first-first+4: digit 0 gives (walkOver0,
// height0), any other digit (walkOver1, height1).
void ApplyRows(size_t first, int16_t walkOver0, float height0, int16_t walkOver1, float height1) {
  for (int row = 0; row < 5; ++row) {
    const int16_t value = GameState.EventVars[first + size_t(row)];
    for (int d = 0; d < 5; ++d) {
      // Plates are objects 1-25, row by row: row 2, digit 3 is object 14.
      const size_t n = size_t(5 * row + d + 1);
      const bool lowered = PlateDigit(value, d) == 0;
      MapEvents[n].WalkOver = lowered ? walkOver0 : walkOver1;
      PlacePlate(n, lowered ? height0 : height1);
    }
  }
}

}  // namespace

int16_t PlateDigit(int16_t row, int d) {
  // Rows are at most five digits; a negative row reads as its digits' negatives.
  return int16_t((row / PowerOfTen(4 - d)) % 10);
}

void RunBlockPuzzle(uint8_t event) {
  auto& vars = GameState.EventVars;
  if (vars[kSolvedVar] == 0) {
    for (const Lever& lever : kLevers) {
      if (lever.Event != event) continue;
      if (MapEvents[lever.Block].X != lever.StopX) SlideEventObject(lever.Block, lever.Direction);
      break;
    }
  }
  // Tested on every call, solved or not. Once solved, the levers no longer move blocks, so while
  // object 11 is present later calls repeat the sound and put it on (10, 7) again.
  if (MapEvents[2].X == 9 && MapEvents[3].X == 11 && MapEvents[4].X == 10) {
    vars[kSolvedVar] = 1;
    MapEventRecord& reward = MapEvents[11];
    if (reward.Present == -1) {
      PlaySound(22);
      reward.X = 10;
      reward.Y = 7;
      EventObjectFrames[11].SetPosition(SceneFrame, 40, 0, 28);
    }
  }
}

std::vector<uint8_t> PlateNeighbours(uint8_t event) {
  const int e = event;
  // The row and column as the game computes them: truncating division, Mod with the
  // dividend's sign.
  const int r = (e - 1) / 5, c = (e - 1) % 5;
  // The tests on c and r stop at the grid's edges: plate 13 (row 2, column 2) gives 12, 8, 14 and
  // 18, but corner plate 5 gives 4 and 10.
  std::vector<int> n;
  if (c > 0) n.push_back(e - 1);
  if (r > 0) n.push_back(e - 5);
  if (c < 4) n.push_back(e + 1);
  if (r < 4) n.push_back(e + 5);
  std::vector<uint8_t> out;
  for (int i : n) {
    if (i < 0 || i >= int(EventObjectFrames.size())) {
      throw ScriptArgumentError("plate " + std::to_string(e) + " has neighbour object " +
                                std::to_string(i));
    }
    out.push_back(uint8_t(i));
  }
  return out;
}

bool StepOnPlate(uint8_t event) {
  const std::vector<uint8_t> neighbours = PlateNeighbours(event);
  const int e = event;
  // Row and column as two digits: plate 14 is row 2, column 3, so 23.
  const int16_t cell = int16_t(10 * ((e - 1) / 5) + (e - 1) % 5);
  auto& vars = GameState.EventVars;
  if (vars[kLastPlateVar] == cell) return true;
  vars[kLastPlateVar] = cell;
  LoadSound("38.wav", 30);
  PlaySound(30);
  // Twenty steps of 0.3 make the 6 units of kSunk. WalkOver turns on the last step alone: it picks
  // the branch, so an earlier change would reverse the plate halfway. Quitting during the movement
  // leaves it unchanged.
  for (int k = 0; k <= 20; ++k) {
    if (QuitToTitle == -1) return true;
    for (uint8_t n : neighbours) {
      MapEventRecord& r = MapEvents[n];
      if (r.WalkOver == 0) {
        PlacePlate(n, 0.3f * float(k) - kSunk);
        if (k == 20) r.WalkOver = -1;
      } else {
        PlacePlate(n, -0.3f * float(k));
        if (k == 20) r.WalkOver = 0;
      }
    }
    Viewport.Clear(rm::kClearTarget | rm::kClearDepth | rm::kClearDirty);
    Viewport.Render(SceneFrame);
    RMDevice.Update();
    DrawStatusGauges();
    DrawOverlay();
    PresentFrame();
  }
  return false;
}

void ApplyPlateLayout() {
  ApplyRows(kRowsVar, 0, -kSunk, -1, 0);
  GameState.EventVars[kLastPlateVar] = 0;
}

void ApplyPlateLayoutInverted() { ApplyRows(kRowsVar, -1, 0, 0, kSunk); }

void StorePlateLayout() {
  for (int row = 0; row < 5; ++row) {
    int16_t& value = GameState.EventVars[kRowsVar + size_t(row)];
    for (int d = 0; d < 5; ++d) {
      const int16_t walkOver = MapEvents[size_t(5 * row + d + 1)].WalkOver;
      const int16_t digit = PlateDigit(value, d);
      const int16_t p = PowerOfTen(4 - d);
      // Digits 0 and 1 follow the plate, by taking away or adding the digit's weight: 10110 with
      // plate 1 lowered becomes 110. Other digits stay. A row of ones, 11111, fits in int16_t.
      if (walkOver == 0 && digit == 1) value = int16_t(value - p);
      if (walkOver != 0 && digit == 0) value = int16_t(value + p);
    }
  }
}

void RestorePlateLayout() {
  // Leaves EventVars 20-24 alone; they take on the restored state when StorePlateLayout runs.
  ApplyRows(kStartRowsVar, 0, -kSunk, -1, 0);
  GameState.EventVars[kLastPlateVar] = 0;
}
