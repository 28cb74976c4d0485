/*
 * Plays two four-frame animations that redraw the whole scene from picture slots 1 and 3 and the
 * active regions, so a caller loads the pictures and sets the regions first.
 */
#include "town/facility_windows.h"

#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "world/talk_text.h"

namespace {

constexpr int kAnimationFrames = 4;

void DrawBackground() { DrawPicture(1, 0, 0, 0, 0, 320, 240); }

}  // namespace

void AnimateKeeperPicture(uint8_t open) {
  for (int i = 0; i < kAnimationFrames && QuitToTitle != -1; ++i) {
    PollMouse();
    DrawBackground();
    DrawWindow(0, 192, 320, 48, 0);
    for (int k = 0; k < 18; ++k) {
      if (open != 0) {
        // Each 8-pixel slat shows 0, 2, 4, then 6 rows; closing shows 8, 6, 4, then 2.
        DrawPicture(3, 16, float(64 + 8 * k), 0, float(8 * k), 96, float(2 * i));
      } else {
        DrawPicture(3, 16, float(64 + 8 * k + 2 * i), 0, float(8 * k + 2 * i), 96,
                    float(8 - 2 * i));
      }
    }
    DrawOverlay();
    PresentFrame();
  }
}

void AnimateWindowsOpen(int16_t showPicture, int16_t message) {
  for (int i = 0; i < kAnimationFrames && QuitToTitle != -1; ++i) {
    PollMouse();
    DrawBackground();
    if (showPicture == -1) DrawPicture(3, 16, 64, 0, 0, 96, 128);
    if (message == 100) {
      DrawWindow(0, 192, 320, 48, 0);
    } else if (message >= 0 && message <= 99) {
      DrawTalkPanel(message);
    }
    for (const Hotspot& h : HotspotTable) {
      if (h.Active == 0) continue;
      // A 16-pixel button grows through heights 4, 8, 12 and 16 about its middle, ending at its
      // full size.
      DrawWindow(h.X, int16_t(h.Y + 6 - 2 * i), h.W, int16_t(h.H - 12 + 4 * i), 0);
    }
    DrawOverlay();
    PresentFrame();
  }
}
