#pragma once
// The end of every frame: pacing, frame-rate statistics, back clip, play time, Esc and
// presentation.
#include <cstdint>

extern int32_t LastFrameTime;
extern uint8_t CurrentFps;
extern int32_t FrameCount;
extern float AverageFps;
extern int32_t PlayTimeTick;

void PresentFrame();
void WaitMs(int32_t milliseconds);
// The millisecond clock (timeGetTime).
int32_t timeGetTime();
// Yields to the window's message loop once (DoEvents).
void DoEvents();
