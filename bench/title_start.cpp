// What starting the game costs before the player sees anything: from the program's first
// step to the title's first presented frame on the headless backend, as the program does
// it (the settings file, the display, all game data, then the title): its first frame (the
// intro's) and the first with the title picture, after the 51 intro frames, whose waits
// cost nothing on this backend. Run on one core:
// taskset -c 0 build/bench_title_start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "common/config_record.h"
#include "common/paths.h"
#include "game/game_driver.h"
#include "platform/headless/headless_backend.h"
#include "shell/flags.h"
#include "shell/frame_end.h"

namespace fs = std::filesystem;

namespace {

// A copy of the sample installation, so nothing the game writes lands in the build's.
struct Installation {
  fs::path Root;
  Installation() {
    Root = fs::temp_directory_path() / ("tolvane_bench_title_" + std::to_string(::getpid()));
    fs::remove_all(Root);
    fs::create_directories(Root);
    fs::copy(fs::path(TOLVANE_BINARY_DIR) / "dat", Root / "dat", fs::copy_options::recursive);
    SetProgramFolder(Root);
  }
  ~Installation() { fs::remove_all(Root); }
};

// Thrown at the frame looked for, to leave the title loop.
struct FrameReached {};

void BM_StartToTitleFrame(benchmark::State& state) {
  static Installation files;
  const int32_t last = int32_t(state.range(0));
  for (auto _ : state) {
    auto backend = std::make_unique<headless::Backend>();
    backend->OnFrame = [last](int32_t n, const gfx::Surface&) {
      if (n == last) throw FrameReached{};
    };
    host::UseBackend(std::move(backend));
    // A fresh process: the frame pacing starts from the new clock.
    QuitToTitle = 0;
    ResumeFlag = 0;
    LastFrameTime = FrameCount = PlayTimeTick = 0;
    try {
      if (!MissingInstallationMessage().empty()) {
        state.SkipWithError("no installation");
        break;
      }
      ConfigRecord = ReadConfigFile();
      RunGame();
      state.SkipWithError("the game ended before its first frame");
      break;
    } catch (const FrameReached&) {
    }
  }
  host::UseBackend(nullptr);
  state.SetLabel(last == 1 ? "first frame" : "title picture");
}
BENCHMARK(BM_StartToTitleFrame)
    ->Arg(1)
    ->Arg(52)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
