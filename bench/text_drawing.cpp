// What text and picture drawing cost a frame: a message-window line of Japanese text, and a
// full-screen keyed picture (the snapshot redrawn under every battle and message frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shell/display.h"
#include "shell/drawing.h"

namespace {

const std::string kLine = "はるか昔、この地には大きな迷宮がありました。";  // 22 characters

void BM_DrawTextLine(benchmark::State& state) {
  DrawTextWhite(8, 8, kLine);  // opens the font outside the timing
  for (auto _ : state) {
    DrawTextWhite(8, 8, kLine);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTextLine)->Unit(benchmark::kMicrosecond);

// Texts that change every frame (counters, names being typed) miss the cache.
void BM_DrawTextLineUncached(benchmark::State& state) {
  std::vector<std::string> lines;
  for (int i = 0; i < 2000; ++i)
    lines.push_back(kLine.substr(0, kLine.size() - 3) + std::to_string(i));
  DrawTextWhite(8, 8, lines[0]);
  size_t next = 1;
  for (auto _ : state) {
    DrawTextWhite(8, 8, lines[next]);
    next = (next + 1) % lines.size();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTextLineUncached)->Unit(benchmark::kMicrosecond);

void BM_DrawPictureFullScreenKeyed(benchmark::State& state) {
  CreatePictureSurface(1, 320, 240);
  gfx::Surface& s = PictureSlot[1];
  for (size_t i = 0; i < s.Pixels.size(); ++i) {
    // About a quarter transparent, in runs, as sprites and cut-outs are.
    s.Pixels[i] = (i / 7) % 4 == 0 ? TransparentColour : uint16_t(i * 37);
  }
  for (auto _ : state) {
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawPictureFullScreenKeyed)->Unit(benchmark::kMicrosecond);

}  // namespace
