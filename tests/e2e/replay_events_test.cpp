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
  out << "0 click left      # skip the intro\n"
         "15 click left     # new game\n"
         "70 mouse 0 16     # down to skipping the opening\n"
         "75 click left\n";
  for (int i = 0; i < 8; ++i) out << 200 + 2 * i << " mouse -40 -40\n";
  out << "216 mouse 40 40\n"
         "218 mouse 8 32\n"
         "225 click left    # the station\n"
         "335 click left    # its first destination\n"
         "460 press Left    # two quarter turns: the stairs ahead\n"
         "475 press Left\n"
         "495 press Return  # examine them\n"
         "530 capture message.png\n"
         "540 click left    # read: up the stairs\n"
         "600 capture town.png\n";
  out.close();
  const std::string command = "timeout 60 '" + (fs::path(TOLVANE_BINARY_DIR) / "replay").string() +
                              "' --frames 610 --folder '" + folder.Root().string() + "' --out '" +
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
