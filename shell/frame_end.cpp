// The end of every frame: the 33 ms cap, the frame-rate statistics, the back clip, play
// time, Esc, and the presentation of the logical screen on the 640 x 480 display.
#include "shell/frame_end.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/config_record.h"
#include "platform/host/backend.h"
#include "shell/display.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/input.h"

int32_t LastFrameTime = 0;
uint8_t CurrentFps = 0;
int32_t FrameCount = 0;
float AverageFps = 0.0f;
int32_t PlayTimeTick = 0;

namespace {

constexpr gfx::Rect kLogicalScreen{0, 0, 320, 240};
constexpr gfx::Rect kWholeScreen{0, 0, 640, 480};

// Differences of clock values fit 32 bits except across a wrap, which (like any overflow
// in the frame end) abandons the rest of that frame.
bool Difference(int32_t a, int32_t b, int32_t& out) {
  const int64_t d = int64_t(a) - int64_t(b);
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
    return false;
  out = int32_t(d);
  return true;
}

// Sleeping in slices keeps the window's events (the close request) handled during long
// pauses.
constexpr int32_t kSleepSlice = 10;

void Present() {
  if (ConfigRecord.ScreenMode == 1) {
    // Unscaled, 20 pixels below the centre: 140 pixels of black above, 100 below.
    gfx::FillBox(ScalerSurface, 0, 0, 640, 480, 0);
    gfx::Blit(ScalerSurface, 160, 140, BackBuffer, kLogicalScreen, false);
    gfx::Blit(BackBuffer, 0, 0, ScalerSurface, kWholeScreen, false);
  } else {
    gfx::Blit(ScalerSurface, 0, 0, BackBuffer, kLogicalScreen, false);
    gfx::StretchBlit2x(BackBuffer, 0, 0, ScalerSurface, kLogicalScreen);
  }
  host::Current().Present(BackBuffer);
}

}  // namespace

int32_t timeGetTime() { return host::Current().Clock(); }

void DoEvents() {
  // Once shutdown has begun the program is ending anyway.
  if (host::Current().PumpEvents() && !ShutdownStarted()) Form1_Form_Unload();
}

void WaitMs(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  const int64_t end = int64_t(timeGetTime()) + milliseconds;
  for (int64_t now = timeGetTime(); now < end; now = timeGetTime()) {
    host::Current().Sleep(int32_t(std::min<int64_t>(end - now, kSleepSlice)));
    DoEvents();
  }
}

void PresentFrame() {
  int32_t elapsed = 0;
  if (!Difference(timeGetTime(), LastFrameTime, elapsed)) return;
  if (elapsed < 33) {
    if (!Difference(timeGetTime(), LastFrameTime, elapsed)) return;
    WaitMs(33 - elapsed);
  }

  if (!Difference(timeGetTime(), LastFrameTime, elapsed) || elapsed == 0) return;
  const int32_t fps = 1000 / elapsed;
  if (fps < 0 || fps > 255) return;
  CurrentFps = uint8_t(fps);
  LastFrameTime = timeGetTime();

  ++FrameCount;
  if (FrameCount == 200000000) {
    FrameCount = 1;
    AverageFps = CurrentFps;
  }
  AverageFps = float((double(AverageFps) * double(FrameCount - 1) + double(CurrentFps)) /
                     double(FrameCount));

  const float deepest = float(ConfigRecord.BackDepth) + 10.0f;
  if (CurrentFps >= 25) {
    FarClip = float(double(FarClip) + 0.1);
    if (FarClip > deepest) FarClip = deepest;
  } else {
    FarClip = float(double(FarClip) - 0.5);
    if (FarClip < 15.0f) FarClip = 15.0f;
  }
  SetViewportBackClip(FarClip);

  const int32_t now = timeGetTime();
  if (int64_t(now) >= int64_t(PlayTimeTick) + 1000) {
    if (GameState.PlayTimeSeconds == std::numeric_limits<int32_t>::max()) return;
    ++GameState.PlayTimeSeconds;
    PlayTimeTick = now;
  }

  if (QuitToTitle == 0) host::Current().ReadKeyboard(KeyState);
  if (KeyState[kKeyEsc] != 0) {
    QuitToTitle = -1;
    KeyState[kKeyEsc] = 0;
  }

  Present();
}
