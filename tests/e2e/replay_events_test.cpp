// An event script run by the replay tool from a script: on the first trip the player
// turns to the stairs behind the arrival cell and examines them; their message is typed
// over the 3D view, and a click takes the player back to the town menu.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gfx/surface.h"
#include "support/golden_png.h"
#include "support/installation_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplayEvents, TheStairsMessageLeadsBackToTheTown) {
  test_support::TempProgramFolder folder("replay_events");
  folder.CopySampleInstallation();
  const fs::path script = folder.Root() / "events.txt";
  std::ofstream out(script);
  // The first new game's trip runs the tutorial map first, left here by Esc; the second
  // new game's trip, t frames later, goes straight to the vaults.
  const int t = 525;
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
  out << 460 + t << " press Left    # two quarter turns: the stairs ahead\n"
      << 475 + t << " press Left\n"
      << 495 + t << " press Return  # examine them\n"
      << 530 + t << " capture message.png\n"
      << 540 + t << " click left    # read: up the stairs\n"
      << 600 + t << " capture town.png\n";
  out.close();
  const std::string command = "timeout 60 '" + (fs::path(TOLVANE_BINARY_DIR) / "replay").string() +
                              "' --frames 1135 --folder '" + folder.Root().string() + "' --out '" +
                              folder.Root().string() + "' '" + script.string() +
                              "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  for (const char* frame : {"message", "town"}) {
    SCOPED_TRACE(frame);
    const gfx::Surface picture = gfx::LoadPng(folder.Root() / (std::string(frame) + ".png"));
    ASSERT_EQ(picture.Width, 640);
    golden::ExpectMatchesGolden(picture, std::string("e2e/replay_events_") + frame + ".png");
  }
  // Leaving by a script keeps the vaults' state in the working slot.
  EXPECT_EQ(fs::file_size(folder.Dat("save/000.mapl5")), 464u);
}

}  // namespace
