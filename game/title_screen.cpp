/*
 * Plays the intro, then loops on the title picture until a menu item is clicked, and returns that
 * item's number. The hotspot numbers double as return values and as rows of the highlight picture,
 * so the three must stay in step.
 */
#include "game/title_screen.h"

#include "platform/gfx/surface.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "shell/sound.h"

namespace {

constexpr uint8_t kNoItem = 255;

bool Clicked() { return LeftClicked == 1 || RightClicked == 1; }

}  // namespace

// Fades in by 25 a frame, holds, then fades out: frame 6 gives 25, frame 15 gives 250, frame 36
// gives 230 and frame 45 gives 5.
uint8_t TitleIntroGrey(int i) {
  if (i >= 6 && i <= 15) return uint8_t(25 * (i - 5));
  if (i >= 16 && i <= 35) return 255;
  if (i >= 36 && i <= 45) return uint8_t(255 - 25 * (i - 35));
  return 0;
}

uint8_t RunTitleScreen() {
  QuitToTitle = 0;
  PlayMusic("dolor.mid");

  // The driver sets the flag to -1 when the continue screen is cancelled, which skips the intro.
  if (ResumeFlag == 0) {
    for (int i = 0; i <= 50; ++i) {
      PollMouse();
      ClearScreen();
      if (i >= 6 && i <= 45) {
        const uint8_t grey = TitleIntroGrey(i);
        const uint16_t colour = ConvertRgbToPixel(gfx::Rgb(grey, grey, grey));
        gfx::DrawText(BackBuffer, 144, 90, "2009", colour);
        gfx::DrawText(BackBuffer, 100, 116, "STUDIO dlq Presents", colour);
      }
      if (Clicked()) break;
      PresentFrame();
    }
  }

  ClearHotspots();
  SetHotspot(26, 174, 55, 18, 0);
  SetHotspot(12, 196, 53, 14, 1);
  SetHotspot(48, 217, 24, 14, 2);

  LoadPictureToSurface(1, "title.bmp", 0, 0, 320, 240);
  CreatePictureSurface(3, 144, 192);
  LoadPictureToSurface(3, "title_select.bmp", 0, 0, 144, 192);

  CursorX = 160;
  CursorY = 120;
  // Without a current journal page the cursor goes to the new game item, otherwise to continue.
  if (JournalIndex.CurrentJournalPage == 4)
    GlideCursorTo(53, 183);
  else
    GlideCursorTo(40, 205);
  ClearTickerMessages();

  for (;;) {
    QuitToTitle = 0;  // Esc means nothing on the title
    PollMouse();
    const uint8_t hovered = HoveredHotspot <= 2 ? HoveredHotspot : kNoItem;
    if (hovered != kNoItem && LeftClicked == 1) return hovered;
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    // Each item has a strip 64 rows high in the picture: item 2 starts at row 128.
    if (hovered != kNoItem) DrawPicture(3, 8, 168, 0, float(64 * hovered), 80, 64);
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
}
