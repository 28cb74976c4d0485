// The screen wipes.
#include "shell/wipes.h"

#include "common/numbers.h"
#include "common/random.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"

// RunWipe draws a new value on each call, and it stays afterwards as the record of the last
// layout.
uint8_t WipePattern = 0;

namespace {

constexpr int kFrames = 6;

// Each frame repaints the whole screen from picture slot 1 before the black boxes go on; without
// that, a reveal would keep the wider bands of the frame before. The overlay is drawn after the
// boxes, so they do not hide it. QuitToTitle at -1 ends the wipe between two frames.
void RunWipe(bool revealing) {
  WipePattern = uint8_t(Int(Rnd() * 3.0));
  for (int frame = 0; frame < kFrames; ++frame) {
    if (QuitToTitle == -1) return;
    PollMouse();
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    for (const WipeBox& b : WipeBoxes(WipePattern, WipeBandSize(frame, revealing), revealing)) {
      FillRect(0, 0, 0, b.X, b.Y, b.W, b.H);
    }
    DrawOverlay();
    PresentFrame();
    if (frame + 1 < kFrames) DoEvents();
  }
}

}  // namespace

int16_t WipeBandSize(int frame, bool revealing) {
  return int16_t(revealing ? 20 - 4 * frame : 4 * frame);
}

std::vector<WipeBox> WipeBoxes(uint8_t pattern, int16_t g, bool revealing) {
  std::vector<WipeBox> boxes;
  switch (pattern) {
    case 0:
      for (int j = 0; j <= 12; ++j) boxes.push_back({0, int16_t(20 * j), 320, g});
      break;
    case 1:
      for (int i = 0; i <= 16; ++i) boxes.push_back({int16_t(20 * i), 0, g, 240});
      break;
    case 2:
      // Revealing squares shrink toward each cell's centre; covering ones grow around
      // each grid point.
      for (int i = 0; i <= 16; ++i) {
        for (int j = 0; j <= 12; ++j) {
          // At g = 12 a revealing square starts 4 into its 20-pixel cell and a covering one 6
          // before its grid point. At g = 20 the covering squares at x = 320 and y = 240 close the
          // right and bottom edges.
          const int offset = revealing ? (20 - g) / 2 : -g / 2;
          boxes.push_back({int16_t(20 * i + offset), int16_t(20 * j + offset), g, g});
        }
      }
      break;
    default:
      break;
  }
  return boxes;
}

void WipeInFrom3D() {
  Render3DView();
  RunWipe(true);
}

void WipeOutFrom3D() {
  Render3DView();
  RunWipe(false);
}

void WipeInFromSnapshot() {
  RedrawSnapshot();
  RunWipe(true);
}

void WipeOutFromSnapshot() {
  RedrawSnapshot();
  RunWipe(false);
}
