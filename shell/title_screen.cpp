/*
 * Runs the title menu and the screens around it, mostly as loops that draw and present frames
 * until a choice is made or the sequence ends. QuitToTitle is the shared signal: -1 ends the loops
 * of the game-over sequence and the opening choice, while the title screen itself sets it back to
 * 0. ResumeFlag decides whether the title's intro is shown. StartNewGame builds on ChooseOpening
 * and turns a cancelled choice into a return to the title.
 */
#include "shell/title_screen.h"

#include "platform/gfx/surface.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "shell/sound.h"
#include "town/opening.h"

namespace {

constexpr uint8_t kNoItem = 255;

bool Clicked() { return LeftClicked == 1 || RightClicked == 1; }

void FillScreen(uint8_t r, uint8_t g, uint8_t b) { FillRect(r, g, b, 0, 0, 320, 240); }

void PlayChoiceSound() {
  LoadSound("43.wav", 30);
  PlaySound(30);
}

}  // namespace

// Fades in by 25 a frame, from 25 at frame 6 to 250 at frame 15, holds 255, then fades from 230 at
// frame 36 to 5 at frame 45.
uint8_t TitleIntroGrey(int i) {
  if (i >= 6 && i <= 15) return uint8_t(25 * (i - 5));
  if (i >= 16 && i <= 35) return 255;
  if (i >= 36 && i <= 45) return uint8_t(255 - 25 * (i - 35));
  return 0;
}

uint8_t RunTitleScreen() {
  QuitToTitle = 0;
  PlayMusic("dolor.mid");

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
  // With no current journal page the pointer goes to new game, otherwise to continue.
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
    // The picture holds three strips of 64 rows, one for each item, so item 2 starts at row 128.
    if (hovered != kNoItem) DrawPicture(3, 8, 168, 0, float(64 * hovered), 80, 64);
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
}

void ShowGameOver() {
  StopAllSounds();
  StopMusic();

  for (int i = 0; i <= 40 && QuitToTitle != -1; ++i) {
    FillScreen(255, 0, 0);
    PresentFrame();
  }

  CreatePictureSurface(3, 208, 288);
  LoadPictureToSurface(3, "gameover.bmp", 0, 0, 208, 288);

  for (int k = 0; k <= 7; ++k) {
    for (int repeat = 0; repeat < 3 && QuitToTitle != -1; ++repeat) {
      // Eight steps darken the red from 255 to 31 while the matching strip of the picture is
      // shown, three frames each.
      FillScreen(uint8_t(255 - 32 * k), 0, 0);
      DrawPicture(3, 56, 88, 0, float(32 * k), 208, 32);
      PresentFrame();
    }
  }

  for (int i = 0; i <= 50 && QuitToTitle != -1; ++i) {
    PollMouse();
    FillScreen(0, 0, 0);
    // Row 256 is the ninth and last 32-row strip of the 288-row picture.
    DrawPicture(3, 56, 88, 0, 256, 208, 32);
    if (Clicked()) break;
    PresentFrame();
  }

  QuitToTitle = -1;
}

uint8_t ChooseOpening() {
  static const char* const kLabels[2] = {"オープニングを見る", "オープニングを飛ばす"};
  ClearHotspots();
  SetHotspot(96, 96, 128, 16, 0);
  SetHotspot(96, 112, 128, 16, 1);
  GlideCursorTo(160, 104);
  ResumeFlag = 0;
  PlaySound(0);

  while (QuitToTitle != -1) {
    PollMouse();
    FillScreen(0, 0, 0);
    for (int entry = 0; entry < 2; ++entry) {
      DrawWindow(96, int16_t(96 + 16 * entry), 128, 16, 0);
      DrawTextWhite(98, int16_t(98 + 16 * entry), kLabels[entry]);
    }
    const uint8_t hovered = HoveredHotspot;
    if (hovered <= 1) {
      DrawWindow(96, int16_t(96 + 16 * hovered), 128, 16, 1);
      DrawTextWhite(98, int16_t(98 + 16 * hovered), kLabels[hovered]);
      if (LeftClicked == 1) return hovered;
    }
    if (RightClicked == 1) {
      PlaySound(2);
      ResumeFlag = -1;  // the next title comes without its intro
      return 255;
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  // A quit returns the same 0 as choosing to view the opening, so the caller has to test
  // QuitToTitle before acting on it.
  return 0;
}

void StartNewGame() {
  const uint8_t choice = ChooseOpening();
  if (choice == 1) {
    PlayChoiceSound();
    // Skipping returns before StopMusic, so the music is left playing.
    return;
  }
  if (choice == 255) QuitToTitle = -1;
  if (QuitToTitle == -1) return;
  PlayChoiceSound();
  StopMusic();
  PlayOpening();
}

std::string LocationNameOf(const std::string& areaCode) {
  struct Entry {
    const char* Code;
    const char* Name;
  };
  static constexpr Entry kNames[] = {
      {"0", "蛇の道"},        {"1", "賢王の霊廟"}, {"2", "王立図書院跡"}, {"3", "神殿"},
      {"4", "封印の聖域"},    {"5", "？？？"},     {"6", "魔導研究所"},   {"t", "錆びついた街"},
      {"9", "居住区跡"},      {"a", "炭鉱跡"},     {"b", "炭鉱跡 下層"},  {"c", "地下水脈"},
      {"d", "地下水脈 下層"},
  };
  // The whole text must match, so "800.map" finds nothing; the caller has to pass the
  // one-character code alone.
  for (const Entry& e : kNames)
    if (areaCode == e.Code) return e.Name;
  return "";
}
