// The message window, the choice prompts and the object slide.
#include "world/message_window.h"

#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/view3d.h"
#include "world/event_frames.h"
#include "world/map_files.h"
#include "world/talk_text.h"

namespace {

constexpr uint8_t kFirstChoiceRegion = 30;
constexpr uint8_t kSecondChoiceRegion = 31;

// Paints from back to front: view, portrait, then the message window. A face starts at y 64 and is
// 128 high, so it ends at 192, where the window begins.
void DrawPortraitScene(int16_t portrait) {
  // The whole picture of portrait 6 lies over the view too: its clear pixels show it.
  DrawPlain3DFrame();
  if (portrait == 6) {
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
  } else if (portrait >= 1 && portrait <= 5) {
    // The faces lie side by side, 96 pixels apart, so portrait 3 is cut from x = (3 - 1) * 96 =
    // 192.
    DrawPicture(3, 112, 64, float((portrait - 1) * 96), 0, 96, 128);
  }
  DrawWindow(0, 192, 320, 48, 0);
}

bool ConfirmKeyDown() { return KeyState[kKeyReturn] != 0 || KeyState[kKeySpace] != 0; }

struct PromptStyle {
  std::string Question, First, Second;
  int16_t WindowHeight = 48;
  int16_t FirstResult = 1, SecondResult = 2;
  bool FirstSounds = true;
  bool RightClickCancels = false;
};

int16_t RunPrompt(const PromptStyle& style) {
  // Named so that it lives until the function returns; an unnamed temporary would be destroyed on
  // this very line.
  const PromptRegions aside;
  SetHotspot(16, 208, 300, 16, kFirstChoiceRegion);
  SetHotspot(16, 224, 300, 16, kSecondChoiceRegion);
  PlaySound(0);
  // Stays 0 unless a choice is confirmed, so leaving the loop through QuitToTitle returns 0
  // whatever results the style sets.
  int16_t result = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    ReadKeyboardState();
    DrawPlain3DFrame();
    DrawWindow(0, 192, 320, style.WindowHeight, 0);
    DrawTextWhite(4, 194, style.Question);
    // The bar is filled before the choice's text is drawn, so the text lies on top of it.
    if (HoveredHotspot == kFirstChoiceRegion) FillRect(96, 96, 96, 16, 208, 300, 16);
    if (HoveredHotspot == kSecondChoiceRegion) FillRect(96, 96, 96, 16, 224, 300, 16);
    DrawTextWhite(20, 210, style.First);
    DrawTextWhite(20, kMessageLineY[2], style.Second);
    // The arrow keys keep no selection of their own: they send the cursor to a choice, and
    // hovering selects it. 216 is the middle of the first region (208 to 224), 232 that of the
    // second (224 to 240).
    if (KeyState[kKeyUp] != 0) {
      GlideCursorTo(96, 216);
    } else if (KeyState[kKeyDown] != 0) {
      GlideCursorTo(96, 232);
    }
    // A confirmation counts only while the cursor is over one of the two regions; anywhere else
    // the prompt goes on.
    const bool confirm = LeftClicked == 1 || ConfirmKeyDown();
    if (confirm && HoveredHotspot == kFirstChoiceRegion) {
      if (style.FirstSounds) PlaySound(1);
      result = style.FirstResult;
      break;
    }
    if (confirm && HoveredHotspot == kSecondChoiceRegion) {
      PlaySound(2);
      result = style.SecondResult;
      break;
    }
    if (style.RightClickCancels && RightClicked == 1) {
      PlaySound(2);
      // The click is used up here, so the caller does not find it still set.
      RightClicked = 0;
      result = 0;
      break;
    }
    EndEventFrame();
  }
  LockConfirmKeys();
  return result;
}

}  // namespace

void ShowMessage(const std::string& text, int16_t portrait) {
  ClearTickerMessages();
  RunTypedWindow(
      SplitTalkText(text), [portrait] { DrawPortraitScene(portrait); }, EndEventFrame);
}

int16_t AskTwoChoices(const std::string& question, const std::string& first,
                      const std::string& second) {
  PromptStyle style;
  style.Question = question;
  style.First = first;
  style.Second = second;
  return RunPrompt(style);
}

int16_t AskWarpCrystal() {
  PromptStyle style;
  style.Question = "ワープクリスタルがある。";
  style.First = "錆びついた街へワープする。";
  style.Second = "ワープしない。";
  // Runs past the screen's bottom edge, so its lower border is not seen.
  style.WindowHeight = 240;
  style.FirstResult = -1;
  // The same value as a right click or a quit gives, so the caller has just two cases to tell
  // apart.
  style.SecondResult = 0;
  style.FirstSounds = false;
  style.RightClickCancels = true;
  return RunPrompt(style);
}

std::optional<ObjectPlace> SlidePlace(int16_t x, int16_t y, int16_t direction, int k) {
  // Distance grows by 0.2 for each animation frame: frame 0 is the starting place and frame 20 is
  // 4 units away. Direction 4 climbs by 0.3 instead, to a height of 6.
  const float wx = kCellSize * float(x), wz = kCellSize * float(y), step = 0.2f * float(k);
  switch (direction) {
    case 0:
      return ObjectPlace{wx - step, 0, wz};
    case 1:
      return ObjectPlace{wx, 0, wz - step};
    case 2:
      return ObjectPlace{wx + step, 0, wz};
    case 3:
      return ObjectPlace{wx, 0, wz + step};
    case 4:
      return ObjectPlace{wx, 0.3f * float(k), wz};
    default:
      return std::nullopt;
  }
}

bool StepCell(int16_t& x, int16_t& y, int16_t direction) {
  // The step is worked out in copies, so the caller's x and y are still untouched when the cell is
  // refused.
  int32_t nx = x, ny = y;
  if (direction >= 0 && direction <= 3) {
    nx += kFacingX[direction];
    ny += kFacingZ[direction];
  }
  if (nx < 0 || nx >= kMapSize || ny < 0 || ny >= kMapSize) return false;
  x = int16_t(nx);
  y = int16_t(ny);
  return true;
}

void SlideEventObject(int16_t object, int16_t direction) {
  if (object < 0 || object >= int16_t(EventObjectFrames.size())) return;
  MapEventRecord& r = MapEvents[size_t(object)];
  int16_t x = r.X, y = r.Y;
  // Tested before the animation, so a move off the grid plays no sound and shows no frames.
  // Direction 4 passes with the cell unchanged.
  if (!StepCell(x, y, direction)) return;
  // Needs the old cell as its starting point, which is why the record is updated only afterwards.
  AnimateSlide(EventObjectFrames[size_t(object)], r.X, r.Y, direction);
  r.X = x;
  r.Y = y;
}

void AnimateSlide(rm::Frame& frame, int16_t x, int16_t y, int16_t direction) {
  LoadSound("38.wav", 30);
  PlaySound(30);
  for (int k = 0; k <= 20; ++k) {
    ClearScreen();
    // With no place for the direction the object stays put, but all 21 frames are still drawn.
    if (const auto place = SlidePlace(x, y, direction, k)) {
      frame.SetPosition(SceneFrame, place->X, place->Y, place->Z);
    }
    DrawAnimationFrame();
  }
}
