#pragma once
// Runs the replay tool as a player would, and the script that brings a new game to the
// first vaults.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

// The tool's exit code over the program folder `folder` for `frames` frames, with its
// output options (e.g. {"--out", dir}); -1 when it did not exit by itself within a minute.
inline int RunReplayTool(const std::filesystem::path& folder, const std::filesystem::path& script,
                         int frames, const std::vector<std::string>& options) {
  std::string command =
      "timeout 60 '" + (std::filesystem::path(TOLVANE_BINARY_DIR) / "replay").string() +
      "' --frames " + std::to_string(frames) + " --folder '" + folder.string() + "'";
  for (const std::string& option : options) command += " '" + option + "'";
  command += " '" + script.string() + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) != 124 ? WEXITSTATUS(status) : -1;
}

// The intro skipped; a new game's first trip, which runs the tutorial map and is left
// there by Esc; then a second new game, `t` frames later, whose trip goes straight to the
// first vaults, arriving about frame 450 + t.
inline void WriteSecondTripToTheVaults(std::ostream& out, int t) {
  out << "0 click left      # skip the intro\n";
  for (int run : {0, t}) {
    out << 15 + run << " click left     # new game\n"
        << 70 + run << " mouse 0 16     # down to skipping the opening\n"
        << 75 + run << " click left\n";
    // Up to the top left corner, then onto the station's entry of the town menu.
    for (int i = 0; i < 8; ++i) out << 200 + run + 2 * i << " mouse -40 -40\n";
    out << 216 + run << " mouse 40 40\n"
        << 218 + run << " mouse 8 32\n"
        << 225 + run << " click left    # the station\n"
        << 335 + run << " click left    # its first destination, where the cursor glides\n";
  }
  out << "450 press Esc     # out of the tutorial map\n";
}

}  // namespace test_support
