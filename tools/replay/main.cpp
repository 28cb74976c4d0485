// replay: runs the game on the headless backend from an input script and writes chosen
// frames as PNG files.
//
//   replay [--seed N] [--frames N] [--folder DIR] [--out DIR] [--last FILE.png] SCRIPT
//   replay --sdl-smoke [--frames N] [--show-mouse 0|1]
//
//   --seed N      the virtual clock starts at N (at least 1001, default 100000); the game
//                 seeds its random generator from that clock, so a seed and a script
//                 always give the same run
//   --frames N    the game window is closed after N presented frames (default 100000);
//                 with --sdl-smoke, the number of frames shown (default 60)
//   --folder DIR  the installation to run (default: the folder of replay, whose dat/ is
//                 the sample installation)
//   --out DIR     where captures with relative file names go (default: current folder)
//   --last FILE   writes the last presented frame when the program ends
//   --sdl-smoke   on the real SDL backend: opens the window, plays a sound and a MIDI
//                 piece of its own, presents frames, and reports
//   --show-mouse  with --sdl-smoke, 0 hides the system pointer as the setting
//                 ShowMouse 0 does (default 1, shown)
//
// The script holds one event a line; "#" starts a comment. FRAME is the number of frames
// presented when the event takes effect (0 = from the start):
//
//   FRAME key down KEY          KEY: Esc, Return, Space, LShift, RShift, Up, Down, Left,
//   FRAME key up KEY                 Right, A-Z, 0-9, F1-F12, ... or a scan code (0x1C)
//   FRAME press KEY             down at FRAME, up at FRAME + 1
//   FRAME mouse DX DY           relative movement, read by the next mouse poll
//   FRAME button down left|right
//   FRAME button up left|right
//   FRAME click left|right      down at FRAME, up at FRAME + 1
//   FRAME close                 the game window's close request
//   FRAME capture FILE.png      writes the FRAME-th presented frame (FRAME >= 1)
//
// Example: wait for the title, click at the first menu entry, capture, leave.
//
//   40 mouse 20 10
//   41 click left
//   80 capture title.png
//   90 close
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/replay/replay.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: replay [--seed N] [--frames N] [--folder DIR] [--out DIR] "
               "[--last FILE.png] SCRIPT\n"
               "       replay --sdl-smoke [--frames N] [--show-mouse 0|1]\n");
  return 2;
}

bool Number(const char* text, int32_t& out) {
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

int main(int argc, char** argv) {
  ReplayOptions options;
  bool smoke = false;
  bool framesGiven = false;
  int32_t showMouse = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--sdl-smoke") {
      smoke = true;
    } else if (a == "--seed" && hasValue) {
      if (!Number(argv[++i], options.Seed) || options.Seed <= 1000) return Usage();
    } else if (a == "--frames" && hasValue) {
      if (!Number(argv[++i], options.MaxFrames) || options.MaxFrames < 1) return Usage();
      framesGiven = true;
    } else if (a == "--show-mouse" && hasValue) {
      if (!Number(argv[++i], showMouse)) return Usage();
    } else if (a == "--folder" && hasValue) {
      options.Folder = argv[++i];
    } else if (a == "--out" && hasValue) {
      options.Out = argv[++i];
    } else if (a == "--last" && hasValue) {
      options.Last = argv[++i];
    } else if (!a.starts_with("--") && options.Script.empty()) {
      options.Script = a;
    } else {
      return Usage();
    }
  }
  if (smoke) return RunSdlSmoke(framesGiven ? options.MaxFrames : 60, showMouse != 0);
  if (options.Script.empty()) return Usage();
  return RunReplay(options);
}
