#pragma once
// Set-up and shutdown of the display, sound, music and input services, and the services
// that put a full-screen picture or the 3D view onto the logical screen.
#include <cstdint>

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

void InitDirectX();
void ShutdownSystem();
// Runs ShutdownSystem once, whichever exit road comes first, then ends the program.
void Form1_Form_Unload();

void ClearScreen();
void RedrawSnapshot();
// Clears, draws the backdrop when SkyFlag is -1, renders the scene and copies the logical
// screen into picture slot 1 (defined with the 3D scene in view3d.cpp).
void Render3DView();
