// The staff roll: "roll.bmp" (320 x 900) rises in from the bottom, then scrolls up.
#include "town/staff_roll.h"

#include <algorithm>

#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "town/clear_results.h"
#include "town/journal_pages.h"
#include "world/journal.h"

namespace {

constexpr uint8_t kRollSlot = 8;
// At 0.33 a frame and without skips, the rise takes about 728 frames and the scroll 2000.
constexpr float kStep = 0.33f;
constexpr float kRiseEnd = 240.0f;
constexpr float kScrollEnd = 660.0f;  // the roll's last full screen
constexpr float kSkip = 5.0f;

}  // namespace

float StaffRollSourceTop(float p) { return std::min(p, kScrollEnd); }

void RunStaffRoll() {
  CreatePictureSurface(kRollSlot, 320, 900);
  LoadPictureToSurface(kRollSlot, "roll.bmp", 0, 0, 320, 900);
  float p = 0.0f;

  while (QuitToTitle != -1) {
    PollMouse();
    FillRect(0, 0, 0, 0, 0, 320, 240);
    // The slice is p rows high with its top at 240 - p, so its lower edge stays on the screen's
    // bottom edge: at p = 60 the first 60 rows are drawn from y 180 down.
    DrawPicture(kRollSlot, 0, kRiseEnd - p, 0, 0, 320, p);
    p += kStep;
    if (p >= kRiseEnd) {
      p = 0.0f;
      break;
    }
    if (RightClicked == 1) p += kSkip;
    PresentFrame();
    DoEvents();
  }

  PlayMusic("dolor.mid");

  while (QuitToTitle != -1) {
    PollMouse();
    DrawPicture(kRollSlot, 0, 0, 0, StaffRollSourceTop(p), 320, 240);
    p += kStep;
    // Clamping to the constant itself is what lets the exact float comparison below succeed. Once
    // the end is reached the roll stands still until a left click; earlier left clicks do nothing.
    if (p >= kScrollEnd) {
      p = kScrollEnd;
      StopMusic();
    }
    if (p == kScrollEnd && LeftClicked == 1) break;
    if (RightClicked == 1) p += kSkip;
    PresentFrame();
    DoEvents();
  }

  // Reached from both ways out of the scroll loop, the closing click and QuitToTitle.
  GameState.StoryStage = 6;
  ShowClearResults();
  GameState.CurrentMapName = "800.map";
  RunClearJournalScreen();
  QuitToTitle = -1;
}
