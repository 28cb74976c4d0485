// What entering the fullest map of the sample world costs: one LoadMap once the trip's
// object models are loaded. The map is chosen by its content (the most filled cell
// layers, placed objects and enemies), so it follows the world as the world grows. Run on
// one core: taskset -c 0 build/bench_load_largest_map.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "common/paths.h"
#include "dungeon/map_loader.h"
#include "platform/headless/headless_backend.h"
#include "shell/display.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/object_models.h"
#include "world/game_data.h"
#include "world/map_files.h"
#include "world/new_game.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Fullness(const fs::path& map) {
  MapCellsType cells;
  std::array<MapEventRecord, kMapEventCount> events;
  ParseMapFile(Bytes(map), map.filename().string(), cells, events);
  int score = int(std::count_if(cells.Bytes.begin(), cells.Bytes.end(),
                                [](uint8_t b) { return b != kNoCell; }));
  for (int i = 0; i < kEntryScript; ++i) score += events[size_t(i)].Present == -1 ? 1 : 0;
  fs::path placements = map;
  placements += "e";
  if (fs::exists(placements)) {
    for (const EnemyPlacement& e : ParseEnemyPlacements(Bytes(placements), "placements"))
      score += e.Active == -1 ? 1 : 0;
  }
  return score;
}

// A copy of the sample installation, so the map-state files land in a folder of our own.
struct Installation {
  fs::path Root;
  std::string Largest;
  int Score = -1;
  Installation() {
    Root = fs::temp_directory_path() / ("tolvane_bench_largest_" + std::to_string(::getpid()));
    fs::remove_all(Root);
    fs::create_directories(Root);
    fs::copy(fs::path(TOLVANE_BINARY_DIR) / "dat", Root / "dat", fs::copy_options::recursive);
    std::vector<fs::path> maps;
    for (const auto& e : fs::directory_iterator(Root / "dat" / "dat" / "map"))
      if (e.path().extension() == ".map") maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());  // ties go to the first name
    for (const fs::path& m : maps) {
      if (const int s = Fullness(m); s > Score) {
        Score = s;
        Largest = m.filename().string();
      }
    }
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

void BM_LoadLargestMap(benchmark::State& state) {
  static Installation files;
  QuitToTitle = 0;
  GameState.PlayerTileX = 9;
  GameState.PlayerTileY = 9;
  GameState.PlayerFacing = 3;
  for (auto _ : state) LoadMap(files.Largest);
  state.SetLabel(files.Largest + " (" + std::to_string(files.Score) + " cells, objects, enemies)");
}
BENCHMARK(BM_LoadLargestMap)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
