#pragma once
// Input scripts for headless runs: what the player does, keyed by presented frame.
//
// One event a line; "#" starts a comment; blank lines are ignored. FRAME is the number
// of frames presented when the event takes effect (0 = from the start), so an event at
// frame 10 is seen by whatever the game reads while it builds frame 11.
//
//   FRAME key down KEY        KEY: Esc, Return, Space, LShift, RShift, Up, Down, Left,
//   FRAME key up KEY               Right, A-Z, 0-9, F1-F12, ... or a scan code like 0x1C
//   FRAME press KEY           down at FRAME, up at FRAME + 1
//   FRAME mouse DX DY         relative movement, read by the next mouse poll
//   FRAME button down left|right
//   FRAME button up left|right
//   FRAME click left|right    down at FRAME, up at FRAME + 1
//   FRAME close               the game window's close request
//   FRAME capture FILE.png    writes the FRAME-th presented frame (FRAME >= 1); a relative
//                             FILE is below the capture folder
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

struct ScriptEvent {
  enum Kind { kKeyDown, kKeyUp, kMouseMove, kButtonDown, kButtonUp, kClose, kCapture };
  int32_t Frame = 0;
  Kind What = kClose;
  int32_t A = 0;  // scan code; dx; button (0 left, 1 right)
  int32_t B = 0;  // dy
  std::string File;
  bool operator==(const ScriptEvent&) const = default;
};

// Throws DataError "<name> line <n>: ..." for a line it does not understand.
std::vector<ScriptEvent> ParseScript(std::string_view text, const std::string& name);
// Throws DataError naming the file when it cannot be read.
std::vector<ScriptEvent> LoadScript(const std::filesystem::path& file);

}  // namespace headless
