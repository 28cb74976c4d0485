// The first trip of a new game run by the replay tool from a script: the station sends
// the player into the first vaults, where holding Up walks south through the hall's
// archway, and the auto-map shows the cells walked, the stairs' exit mark and the marker.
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

TEST(ReplayExplore, TheFirstTripWalksAndFillsTheAutomap) {
  test_support::TempProgramFolder folder("replay_explore");
  folder.CopySampleInstallation();
  const fs::path script = folder.Root() / "explore.txt";
  std::ofstream out(script);
  const int t = 525;
  test_support::WriteSecondTripToTheVaults(out, t);
  out << 450 + t << " capture arrival.png\n"
      << 460 + t << " key down Up\n"
      << 484 + t << " key up Up\n"
      << 520 + t << " capture walked.png\n";
  out.close();
  ASSERT_EQ(
      test_support::RunReplayTool(folder.Root(), script, 1055, {"--out", folder.Root().string()}),
      0);
  for (const char* frame : {"arrival", "walked"}) {
    SCOPED_TRACE(frame);
    const gfx::Surface picture = gfx::LoadPng(folder.Root() / (std::string(frame) + ".png"));
    ASSERT_EQ(picture.Width, 640);
    golden::ExpectMatchesGolden(picture, std::string("e2e/replay_explore_") + frame + ".png");
  }
  // The working slot holds the first vaults' state, written when the map was entered.
  EXPECT_EQ(fs::file_size(folder.Dat("save/000.mapl5")), 464u);
}

}  // namespace
