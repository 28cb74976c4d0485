#pragma once
// The frames that the event screens draw: scripts, messages, story scenes and the
// tutorial map.

// The live 3D view without the sky backdrop: cleared screen and viewport, the scene
// rendered. The scene's rotations do not advance.
void DrawPlain3DFrame();
// A plain 3D frame, the gauges and the overlay, presented.
void DrawAnimationFrame();
// The end of a frame of the event screens: gauges, overlay, PresentFrame and a yield.
void EndEventFrame();
