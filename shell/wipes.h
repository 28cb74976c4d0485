#pragma once
// The four screen wipes: black bars of a randomly chosen layout cover or uncover the
// whole screen in 6 frames, over a fresh render of the 3D view or over picture slot 1.
#include <cstdint>
#include <vector>

// The bar layout of the last wipe: 0 thirteen horizontal bands, 1 seventeen vertical
// bands, 2 a 17 x 13 grid of squares.
extern uint8_t WipePattern;

// Render3DView, then reveal it in 6 frames.
void WipeInFrom3D();
// Render3DView, then cover it in 6 frames.
void WipeOutFrom3D();
// RedrawSnapshot, then reveal picture slot 1 in 6 frames.
void WipeInFromSnapshot();
// RedrawSnapshot, then cover picture slot 1 in 6 frames.
void WipeOutFromSnapshot();

// The pure rules of a wipe frame.
struct WipeBox {
  int16_t X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const WipeBox&) const = default;
};
// The band size of frame 0-5: 0, 4, ... 20 when covering, 20, 16, ... 0 when revealing.
int16_t WipeBandSize(int frame, bool revealing);
// The black boxes of one frame of a pattern with band size g.
std::vector<WipeBox> WipeBoxes(uint8_t pattern, int16_t g, bool revealing);
