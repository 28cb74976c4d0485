#pragma once
// The two runs of the replay tool.
#include <cstdint>
#include <filesystem>
#include <optional>

struct ReplayOptions {
  std::filesystem::path Script;
  std::filesystem::path Out;                    // captures with relative names
  std::optional<std::filesystem::path> Folder;  // the installation; default beside replay
  std::optional<std::filesystem::path> Last;    // the last frame, written when the run ends
  int32_t Seed = 100000;
  int32_t MaxFrames = 100000;
};

// Runs the game on the headless backend; returns the program's exit code.
int RunReplay(const ReplayOptions& options);
// Opens the SDL window, plays a sound and a MIDI piece and presents frames, moving the
// game's cursor by the mouse, with the system pointer shown or hidden; 0 when all of it
// worked.
int RunSdlSmoke(int frames, bool showMouse);
