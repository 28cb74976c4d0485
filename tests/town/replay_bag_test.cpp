// The bag in town through the whole game, run by the replay tool from a script: a new
// game, the town menu, a right click opens the bag over the town picture, a left click on
// the shield asks to remove it, right clicks cancel and close, and the town menu is back.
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

TEST(ReplayBag, TheTownBagOpensOverTheTownAndClosesBackToIt) {
  test_support::TempProgramFolder folder("replay_bag");
  folder.CopySampleInstallation();
  const fs::path script = folder.Root() / "bag.txt";
  std::ofstream(script) << "0 click left      # skip the intro\n"
                           "15 click left     # new game\n"
                           "70 mouse 0 16     # down to skipping the opening\n"
                           "75 click left\n"
                           "200 capture town.png\n"
                           "205 click right   # the bag; the mouse goes to the top left corner\n"
                           "206 mouse -40 -40\n"
                           "207 mouse -40 -40\n"
                           "208 mouse -40 -40\n"
                           "209 mouse -40 -40\n"
                           "210 mouse -40 -40\n"
                           "211 mouse -40 -40\n"
                           "212 mouse -40 -40\n"
                           "213 mouse -40 -40\n"
                           "214 mouse -40 -40\n"
                           "216 mouse 36 40   # onto the shield at (1, 0)\n"
                           "217 mouse 0 30\n"
                           "220 capture bag.png\n"
                           "225 click left    # asks to remove it\n"
                           "235 capture dialog.png\n"
                           "240 click right   # no\n"
                           "245 click right   # closes the bag\n"
                           "260 capture back.png\n";
  const std::string command = "timeout 60 '" + (fs::path(TOLVANE_BINARY_DIR) / "replay").string() +
                              "' --frames 270 --folder '" + folder.Root().string() + "' --out '" +
                              folder.Root().string() + "' '" + script.string() +
                              "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  golden::ExpectMatchesGolden(gfx::LoadPng(folder.Root() / "bag.png"), "town/replay_bag.png");
  golden::ExpectMatchesGolden(gfx::LoadPng(folder.Root() / "dialog.png"),
                              "town/replay_bag_dialog.png");
  // Back on the town menu: the town picture again where the bag's lower rows were (above
  // them the cursor lights a town window).
  const gfx::Surface town = gfx::LoadPng(folder.Root() / "town.png");
  const gfx::Surface back = gfx::LoadPng(folder.Root() / "back.png");
  ASSERT_EQ(back.Width, 640);
  for (int y = 180; y < 256; y += 4) {
    for (int x = 32; x < 168; x += 4) ASSERT_EQ(back.Row(y)[x], town.Row(y)[x]) << x << ", " << y;
  }
}

}  // namespace
