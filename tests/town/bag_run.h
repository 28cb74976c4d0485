#pragma once
// Bag screens run over a copy of the sample installation, with a new game's bag: weapon 1
// at (0, 0)-(0, 1), shield 0 at (1, 0), armour 0 at (0, 2), the notebook at (3, 3).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/driver_run.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "world/bag_grid.h"
#include "world/new_game.h"

namespace bag_test {

class BagRun : public driver_test::DriverRun {
 protected:
  // Sets up, starts a new game in the dungeon map, then runs the screen.
  void RunBag(const std::function<void()>& prepare, const std::function<void()>& screen) {
    RunScreen([&] {
      InitNewGame();
      GameState.CurrentMapName = "000.map";
      CursorX = 200;
      CursorY = 20;
      GlideIndex = 255;
      BlinkCounter = BlinkDirection = 0;
      machine->Recorder().ClearCalls();
      if (prepare) prepare();
      screen();
    });
  }

  static float CellX(int column) { return float(16 + 16 * column + 8); }
  static float CellY(int row) { return float(64 + 16 * row + 8); }
  void ClickCell(int column, int row, bool right = false) {
    ClickAt(CellX(column), CellY(row), right);
  }

  // The sound slots played so far, in order.
  std::vector<int> Played() const {
    std::vector<int> slots;
    for (const auto& call : machine->Recorder().CallsOf(audio::AudioCall::kPlaySound)) {
      slots.push_back(call.Slot);
    }
    return slots;
  }
  int PlayCount(int slot) const {
    int n = 0;
    for (int s : Played()) n += s == slot;
    return n;
  }
  void WaitForSound(int slot, int count = 1) {
    WaitFor("sound " + std::to_string(slot),
            [this, slot, count] { return PlayCount(slot) >= count; });
  }
  // A one-button dialog is open (its click region is active).
  void WaitForDialog() {
    WaitFor("a dialog", [] { return HotspotTable[2].Active == -1; });
  }
  void WaitForBagScreen() {
    WaitFor("the bag screen", [] {
      return HotspotTable[0].Active == -1 && HotspotTable[1].Active == -1 &&
             HotspotTable[2].Active == 0;
    });
  }

  static uint16_t Colour(uint8_t r, uint8_t g, uint8_t b) {
    return ConvertRgbToPixel(gfx::Rgb(r, g, b));
  }
};

}  // namespace bag_test
