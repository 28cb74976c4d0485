// What exploring the first vaults costs: one whole frame of the exploration loop (the 3D
// view, buttons, auto-map, gauges, overlay and the frame end on the headless backend),
// and one load of the map once the trip's object models are loaded. Run on one core:
// taskset -c 0 build/bench_explore_frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "common/config_record.h"
#include "common/paths.h"
#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "platform/headless/headless_backend.h"
#include "shell/display.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/object_models.h"
#include "world/game_data.h"
#include "world/new_game.h"

namespace fs = std::filesystem;

namespace {

// A copy of the sample installation, so the map-state files land in a folder of our own.
struct Installation {
  fs::path Root;
  Installation() {
    Root = fs::temp_directory_path() / ("tolvane_bench_explore_" + std::to_string(::getpid()));
    fs::remove_all(Root);
    fs::create_directories(Root);
    fs::copy(fs::path(TOLVANE_BINARY_DIR) / "dat", Root / "dat", fs::copy_options::recursive);
    SetProgramFolder(Root);
    host::UseBackend(std::make_unique<headless::Backend>());
    ConfigRecord = ReadConfigFile();
    InitDirectX();
    LoadGameData();
    LoadObjectModels();
    InitNewGame();
  }
  ~Installation() { fs::remove_all(Root); }
};

void EnterFirstMap() {
  static Installation files;
  QuitToTitle = 0;
  GameState.PlayerTileX = 9;
  GameState.PlayerTileY = 2;
  GameState.PlayerFacing = 3;
  LoadMap("000.map");
}

void Report(benchmark::State& state) {
  state.counters["frames_per_core_s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The view down the hall from the arrival cell, with the fog as the settings ship (0) and
// without it (1), which leaves more texels to fetch.
void BM_ExplorationFrame(benchmark::State& state) {
  EnterFirstMap();
  ConfigRecord.FogOff = int16_t(state.range(0));
  InitExploration();
  for (auto _ : state) {
    if (!RunExplorationFrame()) state.SkipWithError("the loop ended");
  }
  Report(state);
  state.SetLabel(state.range(0) == 1 ? "no fog" : "fog");
}
BENCHMARK(BM_ExplorationFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

void BM_LoadFirstMap(benchmark::State& state) {
  EnterFirstMap();
  for (auto _ : state) LoadMap("000.map");
}
BENCHMARK(BM_LoadFirstMap)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
