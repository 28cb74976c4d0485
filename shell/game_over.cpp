/*
 * Plays the lost-game sequence as three blocking loops that present frame by frame and stop once
 * QuitToTitle is -1: plain red, picture strips over darkening red, then the last strip on black
 * until a click or 51 frames.
 */
#include "shell/game_over.h"

#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace {

bool Clicked() { return LeftClicked == 1 || RightClicked == 1; }

void FillScreen(uint8_t r, uint8_t g, uint8_t b) { FillRect(r, g, b, 0, 0, 320, 240); }

}  // namespace

void ShowGameOver() {
  StopAllSounds();
  StopMusic();

  for (int i = 0; i <= 40 && QuitToTitle != -1; ++i) {
    FillScreen(255, 0, 0);
    PresentFrame();
  }

  CreatePictureSurface(3, 208, 288);
  LoadPictureToSurface(3, "gameover.bmp", 0, 0, 208, 288);

  // Red falls from 255 at k = 0 to 31 at k = 7 while the source row goes from 0 to 224.
  for (int k = 0; k <= 7; ++k) {
    for (int repeat = 0; repeat < 3 && QuitToTitle != -1; ++repeat) {
      FillScreen(uint8_t(255 - 32 * k), 0, 0);
      DrawPicture(3, 56, 88, 0, float(32 * k), 208, 32);
      PresentFrame();
    }
  }

  for (int i = 0; i <= 50 && QuitToTitle != -1; ++i) {
    PollMouse();
    FillScreen(0, 0, 0);
    DrawPicture(3, 56, 88, 0, 256, 208, 32);
    if (Clicked()) break;
    PresentFrame();
  }

  QuitToTitle = -1;
}
