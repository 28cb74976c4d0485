/*
 * Holds the input state as globals that the screens read directly. PollMouse turns a device
 * reading into the cursor position, button states and hovered region, so regions must be set
 * before the poll that should find them. DrawOverlay advances the glide and the ticker lines one
 * step per call, so their speed follows the frames drawn.
 */
#pragma once
// Mouse, click regions, keyboard, cursor glide, ticker messages and the overlay.
#include <array>
#include <cstdint>
#include <string>

extern float CursorX;
extern float CursorY;
extern uint8_t LeftClicked;  // 0 up, 1 pressed in this poll, 2 held
extern uint8_t RightClicked;
extern int32_t ButtonLatch;

struct MouseStateType {
  int32_t lX = 0, lY = 0, lZ = 0;
  std::array<uint8_t, 4> Buttons{};
};
extern MouseStateType MouseState;

struct Hotspot {
  int16_t X = 0, Y = 0, W = 0, H = 0;
  int16_t Active = 0;  // -1 active
};
extern std::array<Hotspot, 36> HotspotTable;
extern uint8_t HoveredHotspot;  // 255 none

extern std::array<uint8_t, 256> KeyState;
extern int16_t KeyLock;

// Indices into KeyState.
inline constexpr int kKeyEsc = 0x01;
inline constexpr int kKeyReturn = 0x1C;
inline constexpr int kKeyLeftShift = 0x2A;
inline constexpr int kKeyRightShift = 0x36;
inline constexpr int kKeySpace = 0x39;
inline constexpr int kKeyUp = 0xC8;
inline constexpr int kKeyLeft = 0xCB;
inline constexpr int kKeyRight = 0xCD;
// The Down arrow's index; host::kKeyDown is a different constant, the value PollMouse stores for a
// pressed button.
inline constexpr int kKeyDown = 0xD0;

extern std::array<float, 6> GlideStepsX;
extern std::array<float, 6> GlideStepsY;
// Next step to play, 0-5; 255 when no glide runs.
extern uint8_t GlideIndex;

struct TickerMessage {
  int16_t BarX = 0;
  int16_t TextX = 0;
  std::string Text;
  int16_t Age = 0;
  int16_t Active = 0;
};
extern std::array<TickerMessage, 2> TickerLines;

void PollMouse();
void ClearHotspots();
void SetHotspot(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t index);
void ReadKeyboardState();
void LockConfirmKeys();
void DrawOverlay();
void GlideCursorTo(int16_t x, int16_t y);
void ShowTickerMessage(const std::string& text);
void ClearTickerMessages();
void UpdateTickerMessages();
