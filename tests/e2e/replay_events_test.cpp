// An event script run by the replay tool from a script: on the first trip the player
// turns to the stairs behind the arrival cell and examines them; their message is typed
// over the 3D view, and a click takes the player back to the town menu.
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

TEST(ReplayEvents, TheStairsMessageLeadsBackToTheTown) {
  test_support::TempProgramFolder folder("replay_events");
  folder.CopySampleInstallation();
  const fs::path script = folder.Root() / "events.txt";
  std::ofstream out(script);
  const int t = 525;
  test_support::WriteSecondTripToTheVaults(out, t);
  out << 460 + t << " press Left    # two quarter turns: the stairs ahead\n"
      << 475 + t << " press Left\n"
      << 495 + t << " press Return  # examine them\n"
      << 530 + t << " capture message.png\n"
      << 540 + t << " click left    # read: up the stairs\n"
      << 600 + t << " capture town.png\n";
  out.close();
  ASSERT_EQ(
      test_support::RunReplayTool(folder.Root(), script, 1135, {"--out", folder.Root().string()}),
      0);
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
