// Scripted runs of the whole game through the replay tool, from the title into the town's
// facilities: a new game buying at the tool shop, and a planted journal page of a later
// chapter, where the shop lists all seven goods. The captured frames must match their
// goldens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/record_io.h"
#include "platform/gfx/surface.h"
#include "replay_tool.h"
#include "shell/game_state.h"
#include "shell/journal_index.h"
#include "support/golden_png.h"
#include "support/installation_fixture.h"
#include "support/savable_state.h"
#include "world/areas.h"
#include "world/journal.h"

namespace {

namespace fs = std::filesystem;

// Runs the script over a copy of the sample installation; the captures land in out.
void Replay(const test_support::TempProgramFolder& folder, const std::string& script, int frames,
            const fs::path& out) {
  const fs::path file = folder.Root() / "script.txt";
  std::ofstream(file) << script;
  ASSERT_EQ(test_support::RunReplayTool(folder.Root(), file, frames, {"--out", out.string()}), 0);
}

void ExpectCapture(const fs::path& out, const std::string& name) {
  const gfx::Surface frame = gfx::LoadPng(out / (name + ".png"));
  ASSERT_EQ(frame.Width, 640) << name;
  golden::ExpectMatchesGolden(frame, "e2e/replay_" + name + ".png");
}

// Clicks every fourth frame over a range: through the talks, onto what the cursor glides to.
std::string ClicksFrom(int first, int last) {
  std::string lines;
  for (int f = first; f <= last; f += 4) lines += std::to_string(f) + " click left\n";
  return lines;
}

fs::path OutFolder(const test_support::TempProgramFolder& folder) {
  const char* keep = std::getenv("TOLVANE_REPLAY_OUT");
  return keep ? fs::path(keep) : folder.Root();
}

TEST(ReplayFacilities, ANewGameBuysAtTheToolShop) {
  test_support::TempProgramFolder folder("replay_shop");
  folder.CopySampleInstallation();
  const fs::path out = OutFolder(folder);
  std::string script =
      "0 click left      # skip the intro\n"
      "15 click left     # new game\n"
      "70 mouse 0 16     # down to skipping the opening\n"
      "75 click left\n"
      "200 mouse -40 24  # to the tool shop\n"
      "201 mouse -40 24\n"
      "205 click left\n";
  script += ClicksFrom(230, 290);  // the greeting and the visit's talk, then buy
  script +=
      "310 mouse 40 12   # onto the first row\n"
      "312 click left\n"
      "320 capture shop_bought.png\n"
      "322 click right   # the menu\n"
      "340 click right   # leave\n";
  script += ClicksFrom(350, 370);  // the farewell
  script += "420 capture shop_town.png\n";
  Replay(folder, script, 430, out);
  ExpectCapture(out, "shop_bought");
  ExpectCapture(out, "shop_town");
}

TEST(ReplayFacilities, ALaterChaptersPageShowsAllGoods) {
  test_support::TempProgramFolder folder("replay_stage3");
  folder.CopySampleInstallation();
  GameStateType g = test_support::SavableState("town.map");
  g.StoryStage = 3;
  g.FacilityProgress = {1, 20, 1, 0};
  g.Coins = 1000;
  g.ArmourState[0] = 2;
  g.EquippedArmour = 0;
  g.ArmourDurability[0] = 50;
  g.StationCode = 1;
  folder.Write("save/save00.dlq", GameStateFileBytes(g));
  JournalIndexType index;
  index.JournalPageChapters = {3, 255, 255, 255, 255};
  index.JournalPageLocations = {LocationCodeOf("town.map"), 255, 255, 255, 255};
  index.JournalPageLevels[0] = JournalLevelOf(g);
  index.CurrentJournalPage = 0;
  folder.Write("save/savedata.dlq", RecordBytes(index));
  const fs::path out = OutFolder(folder);
  std::string script =
      "0 click left      # skip the intro\n"
      "30 click left     # continue\n"
      "70 click left     # page 1\n"
      "200 mouse -27 36  # to the tool shop\n"
      "201 mouse -27 36\n"
      "202 mouse -27 36\n"
      "205 click left\n";
  script += ClicksFrom(230, 254);  // the greeting and entry 15, then buy
  script += "280 capture stage3_list.png\n";
  Replay(folder, script, 290, out);
  ExpectCapture(out, "stage3_list");
}

}  // namespace
