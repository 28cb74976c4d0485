// What the frame end itself costs: the copy and stretch of the logical screen and the
// hand-over of the 640 x 480 picture, on the headless backend (a plain copy) and on the
// SDL backend with the dummy video driver (the texture upload and the renderer's copy).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "common/config_record.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/display.h"
#include "shell/flags.h"
#include "shell/frame_end.h"

namespace {

void FillLogicalScreen() {
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) BackBuffer.Row(y)[x] = uint16_t(x * 131 + y * 7);
}

// The time column is milliseconds per frame.
void Report(benchmark::State& state) {
  state.counters["frames_per_core_s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The virtual clock makes the 33 ms cap free, so only the frame end's own work is timed.
void BM_PresentFrameHeadless(benchmark::State& state) {
  host::UseBackend(std::make_unique<headless::Backend>());
  ConfigRecord = ConfigRecordType{};
  ConfigRecord.BackDepth = 10;
  ConfigRecord.ScreenMode = int16_t(state.range(0));
  BackBuffer = gfx::Surface(640, 480);
  ScalerSurface = gfx::Surface(640, 480);
  QuitToTitle = 0;
  for (auto _ : state) {
    FillLogicalScreen();
    PresentFrame();
  }
  Report(state);
  state.SetLabel(state.range(0) == 1 ? "unscaled" : "stretched");
}
BENCHMARK(BM_PresentFrameHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The picture's way into an SDL streaming texture and onto the (dummy) display.
void BM_SdlPresentDummyVideo(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::unique_ptr<host::Backend> sdl;
  try {
    sdl = sdl::MakeBackend();
    sdl->OpenWindow();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  gfx::Surface picture(640, 480);
  for (size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = uint16_t(i * 2654435761u);
  for (auto _ : state) sdl->Present(picture);
  Report(state);
  state.SetLabel(sdl->Describe());
}
BENCHMARK(BM_SdlPresentDummyVideo)->Unit(benchmark::kMillisecond);

}  // namespace
