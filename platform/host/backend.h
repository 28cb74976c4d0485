#pragma once
// The machine under the game: clock, events, window, pointer, keyboard, mouse, the
// presented picture and the audio device. One backend is chosen at start (the SDL one
// for play, the headless one for tests and replays); every service of the game reaches
// the machine only through host::Current().
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/gfx/surface.h"

namespace host {

// Movement since the last read and the two buttons, as the mouse device reports them.
struct MouseReading {
  int32_t Dx = 0, Dy = 0, Dz = 0;
  bool Left = false, Right = false;
};

// Keyboard bytes are 0x80 while a key is down, 0 while it is up.
inline constexpr uint8_t kKeyDown = 0x80;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // The backend and the drivers it runs on, for messages.
  virtual std::string Describe() const { return Name(); }

  // The full-screen game window showing a 640 x 480 picture. Throws std::runtime_error
  // when no display can be opened.
  virtual void OpenWindow() = 0;
  virtual void CloseWindow() = 0;
  // Shows a 640 x 480 RGB565 picture (the flip).
  virtual void Present(const gfx::Surface& frame) = 0;

  // Milliseconds, signed 32-bit, well above 1000 from the start.
  virtual int32_t Clock() = 0;
  // Gives the processor away for about that long; waits sleep here rather than spin.
  virtual void Sleep(int32_t milliseconds) = 0;
  // Handles pending window events; true once when the window was asked to close.
  virtual bool PumpEvents() = 0;
  virtual void Beep() = 0;
  // The pointer's display count: showing raises it, hiding lowers it, and the pointer is
  // visible while it is 0 or more. Returns the new count.
  virtual int32_t ShowCursor(bool show) = 0;

  // Acquires and lets go of the keyboard and the mouse.
  virtual void OpenInput() = 0;
  virtual void CloseInput() = 0;
  // 256 bytes by classic PC scan code.
  virtual void ReadKeyboard(std::array<uint8_t, 256>& state) = 0;
  virtual MouseReading ReadMouse() = 0;

  virtual audio::Device& Audio() = 0;

  // A message that ends the program: on standard error and, where there is a display,
  // in a message box.
  virtual void ShowFatalMessage(const std::string& text) = 0;
  // Closes what is open and ends the process with the code.
  [[noreturn]] virtual void EndProgram(int code);
};

// Makes the backend current for the rest of the program (or the test).
void UseBackend(std::unique_ptr<Backend> backend);
// The current backend; a headless one is made when none was chosen.
Backend& Current();

}  // namespace host
