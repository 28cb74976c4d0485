#pragma once
// What a presented frame's message window shows: a text whole, as the typed window
// leaves it once the typing is over (the blinking next-marker's corner aside).
#include <string>

#include "platform/gfx/surface.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "world/talk_text.h"

namespace driver_test {

// frame is a presented (640 x 480) frame; the back buffer is left as it was.
inline bool MessageShown(const gfx::Surface& frame, const std::string& text) {
  const gfx::Surface kept = BackBuffer;
  DrawWindow(0, 192, 320, 48, 0);
  TypedWindow(SplitTalkText(text), nullptr, nullptr).DrawAllLines();
  bool same = true;
  for (int y = 192; y < 240 && same; ++y) {
    for (int x = 0; x < 320 && same; ++x) {
      if (x >= 302 && y >= 230) continue;
      same = BackBuffer.Row(y)[x] == frame.Row(2 * y)[2 * x];
    }
  }
  BackBuffer = kept;
  return same;
}

}  // namespace driver_test
