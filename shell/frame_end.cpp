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

// Milliseconds from one clock value to a later one. The clock is a 32-bit counter, so the
// difference is taken modulo 2^32: it is the plain difference whenever that fits, and it
// stays right when the counter passes 2,147,483,647 and wraps.
int32_t Since(int32_t then, int32_t now) { return int32_t(uint32_t(now) - uint32_t(then)); }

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
  const int32_t start = timeGetTime();
  for (int32_t waited = 0; waited < milliseconds; waited = Since(start, timeGetTime())) {
    host::Current().Sleep(int32_t(std::min<int64_t>(int64_t(milliseconds) - waited, kSleepSlice)));
    DoEvents();
  }
}

void PresentFrame() {
  if (int32_t elapsed = Since(LastFrameTime, timeGetTime()); elapsed >= 0 && elapsed < 33) {
    elapsed = Since(LastFrameTime, timeGetTime());
    if (elapsed >= 0 && elapsed < 33) WaitMs(33 - elapsed);
  }

  // A clock that stood still or went back would divide by zero or give a rate outside a
  // byte; like any failure in the frame end, that abandons the rest of the frame.
  const int32_t elapsed = Since(LastFrameTime, timeGetTime());
  if (elapsed <= 0) return;
  const int32_t fps = 1000 / elapsed;
  if (fps > 255) return;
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
  if (Since(PlayTimeTick, now) >= 1000) {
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
