/*
 * Builds event frames in a fixed order: 3D view, gauges, overlay, present. EndEventFrame leaves
 * the view to its caller, and of the two presenting functions only it yields.
 */
#include "world/event_frames.h"

#include "platform/rm/rm.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/frame_end.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/view3d.h"

void DrawPlain3DFrame() {
  ClearScreen();
  Viewport.Clear(rm::kClearTarget | rm::kClearDepth | rm::kClearDirty);
  Viewport.Render(SceneFrame);
  RMDevice.Update();
}

void DrawAnimationFrame() {
  DrawPlain3DFrame();
  DrawStatusGauges();
  DrawOverlay();
  PresentFrame();
}

void EndEventFrame() {
  DrawStatusGauges();
  DrawOverlay();
  PresentFrame();
  DoEvents();
}
