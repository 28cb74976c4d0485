// The whole game run by the replay tool from a script, as a player would: skip the intro,
// start a new game, skip the opening, and look at the town menu. The captured frame holds
// pictures, texts and window boxes drawn by the real screens and presented by the frame
// end, and must match its golden picture.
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

TEST(ReplayGolden, TownMenuAfterANewGameMatchesItsGolden) {
  test_support::TempProgramFolder folder("replay_golden");
  folder.CopySampleInstallation();
  const fs::path script = folder.Root() / "town.txt";
  std::ofstream(script) << "0 click left      # skip the intro\n"
                           "15 click left     # new game\n"
                           "70 mouse 0 16     # down to skipping the opening\n"
                           "75 click left\n"
                           "200 capture town.png\n";
  ASSERT_EQ(
      test_support::RunReplayTool(folder.Root(), script, 210, {"--out", folder.Root().string()}),
      0);
  const gfx::Surface frame = gfx::LoadPng(folder.Root() / "town.png");
  ASSERT_EQ(frame.Width, 640);
  golden::ExpectMatchesGolden(frame, "e2e/replay_town.png");
}

}  // namespace
