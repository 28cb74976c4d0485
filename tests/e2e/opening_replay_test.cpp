// The replay tool through a new game whose opening is viewed: the player clicks every few
// frames through the texts and the memo and ends in the town.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gfx/surface.h"
#include "replay_tool.h"
#include "support/golden_png.h"
#include "support/installation_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplayOpening, ClickedThroughIntoTheTown) {
  test_support::TempProgramFolder folder("replay_opening");
  folder.CopySampleInstallation();
  const fs::path script = folder.Root() / "opening.txt";
  {
    std::ofstream out(script);
    out << "0 click left      # skip the intro\n"
           "15 click left     # new game\n"
           "75 click left     # view the opening\n"
           "80 mouse 40 40    # out of the way of the town's regions\n"
           "100 capture first_text.png\n"
           "300 capture town.png\n";
    for (int frame = 90; frame < 280; frame += 4) out << frame << " click left\n";
  }
  ASSERT_EQ(
      test_support::RunReplayTool(folder.Root(), script, 310, {"--out", folder.Root().string()}),
      0);
  golden::ExpectMatchesGolden(gfx::LoadPng(folder.Root() / "first_text.png"),
                              "e2e/replay_opening_first_text.png");
  golden::ExpectMatchesGolden(gfx::LoadPng(folder.Root() / "town.png"),
                              "e2e/replay_opening_town.png");
}

}  // namespace
