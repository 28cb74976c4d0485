// What a dungeon costs: building a full 20 x 20 map's scene from its files (2,400
// meshes and textures), and rendering the view of it at 320 x 240 with fog and a back
// clip of 35.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "common/paths.h"
#include "shell/display.h"
#include "shell/view3d.h"
#include "tests/support/scene_files.h"
#include "world/map_files.h"

namespace fs = std::filesystem;

namespace {

// An installation with the three cell meshes and 64 x 64 textures.
struct Installation {
  fs::path Root;
  Installation() {
    Root = fs::temp_directory_path() / ("tolvane_bench_" + std::to_string(::getpid()));
    fs::create_directories(Root / "dat/x/texture");
    scene_files::WriteQuadsX(Root / "dat/x/floor.x", scene_files::FloorQuad());
    scene_files::WriteQuadsX(Root / "dat/x/ceiling0.x", scene_files::CeilingQuad());
    scene_files::WriteQuadsX(Root / "dat/x/wall0.x", scene_files::WallQuad());
    auto bricks = [](uint32_t a, uint32_t b) {
      return [=](int x, int y) { return ((x / 8 + (y / 8) * 3) % 5 == 0) ? a : b; };
    };
    scene_files::WriteBmp(Root / "dat/x/texture/floor1.bmp", 64, 64, bricks(0x605040, 0x907860));
    scene_files::WriteBmp(Root / "dat/x/texture/ceiling1.bmp", 64, 64, bricks(0x303838, 0x506060));
    scene_files::WriteBmp(Root / "dat/x/texture/wall1.bmp", 64, 64, bricks(0x402020, 0xA06050));
    SetProgramFolder(Root);
  }
  ~Installation() { fs::remove_all(Root); }
};

Installation& Files() {
  static Installation files;
  return files;
}

// A new scene as the map loader builds it: every cell's ceiling, floor and walls, each
// with its own mesh builder and texture loaded from the files.
void BuildMap(bool innerWalls) {
  SceneFrame = RMEngine.CreateFrame({});
  AttachViewToScene();
  static const float kWall[4][4] = {{-2, 0, -1, 0}, {0, -2, 0, -1}, {2, 0, 1, 0}, {0, 2, 0, 1}};
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      rm::Frame cell = RMEngine.CreateFrame(SceneFrame);
      cell.SetPosition(SceneFrame, kCellSize * x, 0, kCellSize * y);
      cell.AddVisual(LoadCellModel(CeilingModelNames(10)));
      cell.AddVisual(LoadCellModel(FloorModelNames(10)));
      CellFrames(size_t(x), size_t(y)) = cell;
      for (int side = 0; side < 4; ++side) {
        const bool border = (side == 0 && x == 0) || (side == 1 && y == 0) ||
                            (side == 2 && x == kMapSize - 1) || (side == 3 && y == kMapSize - 1);
        if (!innerWalls && !border) continue;
        rm::Frame wall = RMEngine.CreateFrame(SceneFrame);
        wall.AddVisual(LoadCellModel(WallModelNames(10)));
        wall.SetPosition(SceneFrame, kCellSize * x + kWall[side][0], 0,
                         kCellSize * y + kWall[side][1]);
        wall.SetOrientation(SceneFrame, kWall[side][2], 0, kWall[side][3], 0, 1, 0);
        WallFrames(size_t(x), size_t(y), size_t(side)) = wall;
      }
    }
  }
  SceneFrame.SetSceneFog(true);
  SceneFrame.SetSceneFogColor(255, 255, 255);
  SceneFrame.SetSceneFogParams(1 * kCellSize, 8 * kCellSize, 0.9f);  // as the game sets it
}

void SetUpDisplay() {
  Files();
  if (RMEngine) return;
  BackBuffer = gfx::Surface(640, 480);
  FarClip = 35;
  Init3D();
}

void BM_LoadFullMap(benchmark::State& state) {
  SetUpDisplay();
  BuildMap(true);  // the first build parses each file once
  for (auto _ : state) BuildMap(true);
}
BENCHMARK(BM_LoadFullMap)->Unit(benchmark::kMillisecond);

void RenderBench(benchmark::State& state, bool innerWalls, int facing, bool fog) {
  SetUpDisplay();
  BuildMap(innerWalls);
  SceneFrame.SetSceneFog(fog);
  SetViewportBackClip(35);
  CameraFrame.SetPosition(SceneFrame, 4 * 10 + 0.01f, 0, 4 * 10);
  CameraFrame.SetOrientation(SceneFrame, float(kFacingX[facing]), 0, float(kFacingZ[facing]), 0, 1,
                             0);
  LightFrame.SetPosition(ViewFrame, 0, 1, 0);
  PointLight.SetLinearAttenuation(0.05f);
  for (auto _ : state) {
    Viewport.Clear(rm::kClearTarget | rm::kClearDepth);
    Viewport.Render(SceneFrame);
    RMDevice.Update();
    benchmark::DoNotOptimize(BackBuffer.Pixels.data());
  }
  state.counters["frames_per_core_second"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Every cell walled in: what the player sees from a cell of a full map.
void BM_RenderFullMap(benchmark::State& state) { RenderBench(state, true, 3, true); }
BENCHMARK(BM_RenderFullMap)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
// The same map without its inner walls: floors and ceilings to the back clip.
void BM_RenderOpenHall(benchmark::State& state) { RenderBench(state, false, 3, true); }
BENCHMARK(BM_RenderOpenHall)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
void BM_RenderOpenHallNoFog(benchmark::State& state) { RenderBench(state, false, 0, false); }
BENCHMARK(BM_RenderOpenHallNoFog)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
