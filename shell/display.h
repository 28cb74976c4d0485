#pragma once
// Set-up and shutdown of the display, sound, music and input services, and the services
// that put a full-screen picture or the 3D view onto the logical screen.
#include <cstdint>
#include <string>

#include "platform/gfx/surface.h"

// The 640 x 480 back buffer; its top-left 320 x 240 is the logical screen.
extern gfx::Surface BackBuffer;
// The off-screen 640 x 480 surface used by the frame end.
extern gfx::Surface ScalerSurface;
// The pixel value of RGB(0, 128, 0) in the display format.
extern uint16_t TransparentColour;
// The current back clipping distance of the 3D view.
extern float FarClip;
// -1 when the map's sky backdrop (picture slot 7) is drawn behind the 3D view.
extern int16_t SkyFlag;

// Throws (after the beep) when a service cannot be set up; the program then ends with
// the message.
void InitDirectX();
// Runs once per set-up: a second call (the window closed while the first was running,
// or after it) does nothing.
void ShutdownSystem();
// True from the start of ShutdownSystem until the next InitDirectX.
bool ShutdownStarted();
// The one line of "\Record.txt": a double quote, "FPS AVG:", the average in general
// form (at most 7 significant digits), a double quote, CR LF.
std::string FrameRateRecordLine(float averageFps);
// The game window is being closed: ShutdownSystem, then the program ends.
[[noreturn]] void Form1_Form_Unload();
// Ends the program (after ShutdownSystem, or when nothing was set up).
[[noreturn]] void EndProgram(int code = 0);

// The system beep.
void Beep();
// The system pointer's display count (shown while 0 or more): showing raises it, hiding
// lowers it; returns the new count.
int32_t ShowCursor(bool show);

void ClearScreen();
void RedrawSnapshot();
// Clears, draws the backdrop when SkyFlag is -1, renders the scene and copies the logical
// screen into picture slot 1 (defined with the 3D scene in view3d.cpp).
void Render3DView();

// The 3D part of set-up and shutdown, defined with the 3D scene in view3d.cpp.
// Init3D makes the engine, the device on BackBuffer, the frames, the 320 x 240 viewport
// (its back clip FarClip, already set) and the two lights; InitDirectX calls it after
// the display surfaces and before the sound device. Shutdown3D releases every 3D object;
// ShutdownSystem calls it after the display objects and before the sound objects.
void Init3D();
void Shutdown3D();
// The viewport's back clipping distance; set by PresentFrame on every frame.
void SetViewportBackClip(float distance);
