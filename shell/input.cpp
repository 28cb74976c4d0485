// The mouse and its software cursor, the click regions, the keyboard, the cursor glide,
// the ticker messages and the overlay drawn last in every menu frame.
#include "shell/input.h"

#include "common/numbers.h"
#include "platform/host/backend.h"
#include "shell/drawing.h"
#include "shell/game_state.h"

float CursorX = 0.0f;
float CursorY = 0.0f;
uint8_t LeftClicked = 0;
uint8_t RightClicked = 0;
// Shared by both buttons: the first press sets it and only a poll with both up clears it, so
// pressing right while left is held reads as 2, not as a new click.
int32_t ButtonLatch = 0;
MouseStateType MouseState;
std::array<Hotspot, 36> HotspotTable{};
uint8_t HoveredHotspot = 255;
std::array<uint8_t, 256> KeyState{};
int16_t KeyLock = 0;
std::array<float, 6> GlideStepsX{};
std::array<float, 6> GlideStepsY{};
uint8_t GlideIndex = 0;
std::array<TickerMessage, 2> TickerLines{};
bool PressBeforeRest = false;
bool CursorGliding = false;
bool ConfirmKeysLocked = false;

namespace {

// Indices 33-35 are kept for the screens' own use: never tested, never cleared.
constexpr int kLastPolledHotspot = 32;

int32_t Clamp40(int32_t v) { return v < -40 ? -40 : v > 40 ? 40 : v; }

float ClampAxis(float v, float top) {
  if (!(v >= 0.0f)) return 0.0f;  // below 0, or not a number
  return v > top ? top : v;
}

// The call that finds the latch clear takes it. PollMouse asks for left first, so when both go
// down in one poll left reads 1 and right reads 2.
uint8_t ButtonState(bool down) {
  if (!down) return 0;
  if (ButtonLatch != 0) return 2;
  ButtonLatch = 1;
  return 1;
}

}  // namespace

void PollMouse() {
  const host::MouseReading m = host::Current().ReadMouse();
  MouseState.lX = Clamp40(m.Dx);
  MouseState.lY = Clamp40(m.Dy);
  MouseState.lZ = m.Dz;
  MouseState.Buttons = {uint8_t(m.Left ? host::kKeyDown : 0), uint8_t(m.Right ? host::kKeyDown : 0),
                        0, 0};

  CursorX = ClampAxis(CursorX + float(MouseState.lX), 319.0f);
  CursorY = ClampAxis(CursorY + float(MouseState.lY), 239.0f);

  const bool left = MouseState.Buttons[0] != 0, right = MouseState.Buttons[1] != 0;
  LeftClicked = ButtonState(left);
  RightClicked = ButtonState(right);
  // The glide test needs GlideIndex as well, because DrawOverlay ends a glide by setting that to
  // 255 and leaves CursorGliding true.
  if (!left && !right) {
    ButtonLatch = 0;
    PressBeforeRest = false;
  } else if (CursorGliding && GlideIndex != 255) {
    PressBeforeRest = true;
  }
  // Blanked only after the latch was updated, so a suppressed press stays latched and cannot turn
  // into a fresh 1 while it is still held.
  if (PressBeforeRest) LeftClicked = RightClicked = 0;

  HoveredHotspot = 255;
  // The lowest active index wins where regions overlap. Both edges count: X 16 with W 160 is hit
  // from 16 to 176.
  for (int i = 0; i <= kLastPolledHotspot; ++i) {
    const Hotspot& h = HotspotTable[size_t(i)];
    if (h.Active == 0) continue;
    if (float(h.X) <= CursorX && CursorX <= float(int32_t(h.X) + h.W) && float(h.Y) <= CursorY &&
        CursorY <= float(int32_t(h.Y) + h.H)) {
      HoveredHotspot = uint8_t(i);
      break;
    }
  }
}

// Only the Active flags are saved, not the rectangles. A region 0-29 set during the prompt's life
// keeps its new rectangle but gets its old flag back.
PromptRegions::PromptRegions() {
  for (size_t i = 0; i < active_.size(); ++i) {
    active_[i] = HotspotTable[i].Active;
    HotspotTable[i].Active = 0;
  }
}

PromptRegions::~PromptRegions() {
  for (size_t i = 0; i < active_.size(); ++i) HotspotTable[i].Active = active_[i];
}

void ClearHotspots() {
  for (int i = 0; i <= kLastPolledHotspot; ++i) HotspotTable[size_t(i)].Active = 0;
}

void SetHotspot(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t index) {
  if (index >= HotspotTable.size()) return;
  HotspotTable[index] = Hotspot{x, y, w, h, -1};
}

void ReadKeyboardState() {
  // The device is not read during the lock, so the other keys keep their last values.
  // LockConfirmKeys sets 5, which covers five calls.
  if (KeyLock > 0) {
    KeyState[kKeyReturn] = 0;
    KeyState[kKeySpace] = 0;
    --KeyLock;
    return;
  }
  host::Current().ReadKeyboard(KeyState);
}

void LockConfirmKeys() {
  KeyLock = 5;
  ConfirmKeysLocked = true;
}

void ReleaseLockedConfirmKeys() {
  if (!ConfirmKeysLocked) return;
  if (KeyState[kKeyReturn] == 0 && KeyState[kKeySpace] == 0) {
    ConfirmKeysLocked = false;
    return;
  }
  KeyState[kKeyReturn] = 0;
  KeyState[kKeySpace] = 0;
}

void IgnoreHeldButtons() {
  if (ButtonLatch != 0) PressBeforeRest = true;
}

// The shares add up to the whole distance: 1/4 three times, 1/8, then 1/16 twice. A dx of 160
// gives steps of 40, 40, 40, 20, 10 and 10, fast first and slow at the end.
void GlideCursorTo(int16_t x, int16_t y) {
  const double dx = CInt(double(x) - double(CursorX));
  const double dy = CInt(double(y) - double(CursorY));
  constexpr double kShares[6] = {4, 4, 4, 8, 16, 16};
  for (size_t i = 0; i < 6; ++i) {
    GlideStepsX[i] = float(dx / kShares[i]);
    GlideStepsY[i] = float(dy / kShares[i]);
  }
  GlideIndex = 0;
  CursorGliding = true;
  IgnoreHeldButtons();
}

void ShowTickerMessage(const std::string& text) {
  TickerMessage& line = TickerLines[TickerLines[0].Active == 0 ? 0 : 1];
  line = TickerMessage{320, 320, text, 0, -1};
}

void ClearTickerMessages() {
  for (auto& line : TickerLines) line.Active = 0;
}

void UpdateTickerMessages() {
  for (size_t i = 0; i < TickerLines.size(); ++i) {
    TickerMessage& line = TickerLines[i];
    if (line.Active == 0) continue;
    // Both start at x 320. The bar reaches 0 after age 19; the text reaches 80 after age 24,
    // drifts to 30 by age 54, then both leave to the left. After age 75 the bar is at -342, wholly
    // off screen, and age 76 frees the line.
    const int16_t age = line.Age;
    int bar = 0, text = 0;
    if (age <= 9) {
      bar = -16;
    } else if (age <= 19) {
      bar = text = -16;
    } else if (age <= 24) {
      text = -16;
    } else if (age <= 49) {
      text = -1;
    } else if (age <= 54) {
      text = -5;
    } else if (age <= 69) {
      bar = -10;
      text = -16;
    } else if (age <= 75) {
      bar = -32;
      text = -16;
    } else if (age == 76) {
      line.Active = 0;
    }
    line.BarX = int16_t(line.BarX + bar);
    line.TextX = int16_t(line.TextX + text);
    const int16_t y = int16_t(200 + 16 * int(i));
    FillRect(0, 0, 0, line.BarX, y, 320, 16);
    DrawTextWhite(line.TextX, int16_t(y + 2), line.Text);
    if (line.Age < 32767) ++line.Age;
  }
}

void DrawOverlay() {
  // Each call takes one glide step, and the sixth sets the index to 255. Mouse movement polled
  // meanwhile is added to the same position, so it shifts where the glide ends.
  if (GlideIndex != 255) {
    if (GlideIndex < 6) {
      CursorX += GlideStepsX[GlideIndex];
      CursorY += GlideStepsY[GlideIndex];
      ++GlideIndex;
    }
    if (GlideIndex >= 6) GlideIndex = 255;
  }
  UpdateTickerMessages();
  DrawPicture(0, CursorX, CursorY, float(32 + 16 * int(GameState.CursorShape)), 64, 16, 16);
}
