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
// Set by LockConfirmKeys for the keyboard the map reads itself: the Return or Space that
// closed a message or a prompt stays unseen there until both are released.
extern bool ConfirmKeysLocked;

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
extern uint8_t GlideIndex;
// A press made while the cursor glides, or still held when a glide begins, was aimed at
// nothing the player could see: both buttons read as up until both are released.
extern bool PressBeforeRest;
// A glide started by GlideCursorTo runs (the zero glide of the program's start moves
// nothing and does not count).
extern bool CursorGliding;

struct TickerMessage {
  int16_t BarX = 0;
  int16_t TextX = 0;
  std::string Text;
  int16_t Age = 0;
  int16_t Active = 0;
};
extern std::array<TickerMessage, 2> TickerLines;

// While it lives, click regions 0-29 are inactive, so that a prompt's regions 30 and 31
// answer over their whole rows whatever the screen under it has set; the screen's regions
// come back as they were.
class PromptRegions {
 public:
  PromptRegions();
  ~PromptRegions();
  PromptRegions(const PromptRegions&) = delete;
  PromptRegions& operator=(const PromptRegions&) = delete;

 private:
  std::array<int16_t, 30> active_{};
};

void PollMouse();
void ClearHotspots();
void SetHotspot(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t index);
void ReadKeyboardState();
void LockConfirmKeys();
// For a KeyState just read from the device: Return and Space read as up while
// ConfirmKeysLocked, which ends once both are up.
void ReleaseLockedConfirmKeys();
// A button held now was pressed on the screen before: it chooses nothing until released.
void IgnoreHeldButtons();
void DrawOverlay();
void GlideCursorTo(int16_t x, int16_t y);
void ShowTickerMessage(const std::string& text);
void ClearTickerMessages();
void UpdateTickerMessages();
