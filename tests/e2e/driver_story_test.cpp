// The story scenes on the sample installation with a player on the screen: the boss
// encounters' progress, the escapable encounter, the obelisk's ride to the void, the final
// confrontation lost, the merchant's conversation, the warp crystal and Esc inside an animation;
// the final confrontation won is played by the replay tool (replay_story_test.cpp).
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/boss_battle.h"
#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/map_events.h"
#include "dungeon/map_loader.h"
#include "dungeon/story_scenes.h"
#include "dungeon/wandering_enemies.h"
#include "shell/view3d.h"
#include "story_pages.h"
#include "support/golden_png.h"
#include "sword_player.h"
#include "world/map_files.h"

namespace driver_test {
namespace {

using audio::AudioCall;

// Once a boss battle has begun (the tests clear its start time between battles).
bool BossBattleStarted() { return BossBattleState.BattleStartTime != 0; }

class DriverStory : public SwordPlayer {
 public:
  // Loads the map and stands the player on (x, y) facing f, as a map change leaves him.
  static void StandOn(const std::string& map, uint8_t x, uint8_t y, uint8_t f) {
    GameStateType& g = GameState;
    g.PlayerTileX = x;
    g.PlayerTileY = y;
    g.PlayerFacing = f;
    LoadMap(map);
    InitExploration();
  }
  // Each frame: the button pressed and released in turn (messages and prompts go by,
  // taking the choice under the cursor), and `look` shown the frame.
  void ClickThrough(std::function<void(const gfx::Surface&)> look = nullptr,
                    std::function<bool()> clicking = nullptr) {
    Repeat("click through", [this, look, clicking] {
      if (look) look(Picture());
      const bool on = (!clicking || clicking()) && !held_;
      held_ = on;
      machine->SetButtons(on, false);
      return false;
    });
  }
  int Count(AudioCall::Kind what, int slot) {
    int n = 0;
    for (const AudioCall& c : machine->Recorder().Calls()) n += c.What == what && c.Slot == slot;
    return n;
  }
};

struct StageCase {
  uint8_t before, after;
};
class DriverStoryStage : public DriverStory, public ::testing::WithParamInterface<StageCase> {};

// Scene "0" raises the story to 2 whatever the battle's end (here Esc), never lowers it.
TEST_P(DriverStoryStage, TheFirstGuardianRaisesTheStoryOnly) {
  const StageCase c = GetParam();
  WaitFor("the battle", BossBattleStarted);
  Press(0x01);
  RunScreen([&] {
    StandOn("021.map", 8, 16, 3);
    GameState.StoryStage = c.before;
    EXPECT_FALSE(RunStoryScene("0", 0));
    EXPECT_EQ(QuitToTitle, -1);
    EXPECT_EQ(GameState.StoryStage, c.after);
  });
}
INSTANTIATE_TEST_SUITE_P(Stages, DriverStoryStage,
                         ::testing::Values(StageCase{1, 2}, StageCase{3, 3}, StageCase{0, 2}));

// Fleeing the queen ends the script before its later slots; the event then repeats.
TEST_F(DriverStory, TheEscapedQueenEndsTheScriptAndComesBack) {
  int rounds = 0;  // the encounters over
  for (int round = 0; round < 2; ++round) {
    WaitFor("the battle", BossBattleStarted);
    Repeat("walk to the edge", [this] {
      if (std::fabs(CursorX - 2) <= 1 && std::fabs(CursorY - 120) <= 1) return true;
      const auto step = [](float d) { return int32_t(std::lround(std::clamp(d, -40.f, 40.f))); };
      machine->MoveMouse(step(2 - CursorX), step(120 - CursorY));
      return false;
    });
    Click();
    Repeat("click away", [this, &rounds, round] {
      if (rounds > round) return true;
      held_ = !held_;
      machine->SetButtons(held_, false);
      return false;
    });
  }
  RunScreen(
      [&] {
        StandOn("402.map", 9, 13, 1);
        GameState.EquippedArmour = 15;
        GameState.ArmourDurability[15] = 170;
        MapEvents[3].Commands = {};
        MapEvents[3].Commands.fill(20);
        MapEvents[3].Commands[0] = 16;
        MapEvents[3].Args(0, 0) = "10";
        MapEvents[3].Commands[1] = 7;
        MapEvents[3].Args(1, 0) = "3";
        MapEvents[3].Args(1, 1) = "1";
        for (int round = 0; round < 2; ++round) {
          SCOPED_TRACE(round);
          RunMapEvent(3);
          EXPECT_EQ(GameState.EventVars[3], 0) << "the slot after the scene did not run";
          EXPECT_EQ(MapEvents[3].Present, -1);
          BossBattleState.BattleStartTime = 0;
          ++rounds;
        }
      },
      8000);
}

// On "402.map" the queen's emblem is examined from its cell: a player who flees her walks
// away, and she stays for another time.
TEST_F(DriverStory, TheQueenFledIsWalkedAwayFrom) {
  const auto still = [](int y) {
    return Exploring() && GameState.PlayerTileY == y && CameraPosZ == 4.0f * float(y) &&
           InputCooldown == 0;
  };
  int battles = 0;
  // A key held a frame and let go, again while the player stands on row `from`, until
  // he stands on row `to`.
  const auto step = [this, still](const std::string& what, uint8_t key, int from, int to) {
    auto down = std::make_shared<bool>(false);
    Repeat(what, [this, still, key, from, to, down] {
      if (*down || still(to)) {
        *down = false;
        machine->SetKey(key, false);
        return still(to);
      }
      if (still(from)) {
        *down = true;
        machine->SetKey(key, true);
      }
      return false;
    });
  };
  step("onto the emblem", 0xC8, 13, 12);
  Then("no battle by stepping on it", [] { EXPECT_FALSE(InBattle()); });
  Press(0x1C);
  WaitFor("the battle", BossBattleStarted);
  Walk(2, 120);
  Click();
  Repeat("click away", [this, &battles] {
    if (!InBattle()) return true;
    battles = 1;
    held_ = !held_;
    machine->SetButtons(held_, false);
    return false;
  });
  Then("let go", [this] {
    held_ = false;
    machine->SetButtons(false, false);
  });
  Repeat("no battle again", [&] {
    if (InBattle()) ++battles;
    return battles > 1 || still(12);
  });
  step("walked back", 0xD0, 12, 13);
  Then("leave", [] { LeaveMapFlag = -1; });
  RunScreen(
      [&] {
        StandOn("402.map", 9, 13, 1);
        GameState.EquippedArmour = 15;
        GameState.ArmourDurability[15] = 170;
        const int16_t kills = GameState.KillCount;
        RunExploration();
        EXPECT_EQ(battles, 1);
        EXPECT_EQ(Count(AudioCall::kPlaySound, 16), 1) << "one flight";
        EXPECT_EQ(GameState.KillCount, kills);
        EXPECT_EQ(MapEvents[3].Present, -1) << "the queen waits";
      },
      8000);
}

// Getting away from the final battle (here opened as the queen's battle opens it) is no
// victory: no closing lines, no ending; the player stays before the confrontation.
TEST_F(DriverStory, TheFinalBattleFledLeadsToNoEnding) {
  ClickUntil("the battle", BossBattleStarted);
  Then("an escape allowed", [] {
    BossSlots.BossVariant = 4;
    BossBattleState.CombatValues[13] = 3;
  });
  Walk(2, 120);
  Click();
  ClickThrough();
  RunScreen(
      [&] {
        GameState.EquippedArmour = 15;
        GameState.ArmourDurability[15] = 170;
        const int16_t kills = GameState.KillCount;
        StandOn("503.map", 9, 13, 1);
        EXPECT_EQ(Count(AudioCall::kPlaySound, 16), 1) << "the flight";
        EXPECT_EQ(QuitToTitle, 0) << "the ending ran";
        EXPECT_EQ(LeaveMapFlag, 0);
        EXPECT_EQ(Count(AudioCall::kPlaySound, 30), 1) << "only the opening sound";
        EXPECT_EQ(GameState.KillCount, kills);
        EXPECT_EQ(GameState.CurrentMapName, "503.map");
      },
      20000);
}

// Taken facing east (+x) from (8, 9): the camera rises, looks down, dives 4 units east
// while it drops from 10 to 0, and the player lands on the void.
TEST_F(DriverStory, TheObeliskCarriesThePlayerToTheVoid) {
  std::vector<rm::Vec3> places;
  std::optional<gfx::Surface> dive;
  MoveTo(96, 216);  // the first choice of both questions
  ClickThrough([&](const gfx::Surface& frame) {
    const rm::Vec3 p = CameraFrame.GetPosition(SceneFrame);
    places.push_back(p);
    if (std::fabs(p.y - 5.0f) < 1e-4f && !dive) dive = frame;
  });
  RunScreen([&] {
    StandOn("421.map", 8, 9, 2);
    for (int e = 0; e < 4; ++e) MapEnemies[size_t(e)].Active = 0;
    GameState.StoryStage = 4;
    EXPECT_TRUE(RunStoryScene("8", 0));
    EXPECT_EQ(GameState.CurrentMapName, "500.map");
    EXPECT_EQ(GameState.PlayerTileX, 10);
    EXPECT_EQ(GameState.PlayerTileY, 18);
    EXPECT_EQ(GameState.PlayerFacing, 1);
    EXPECT_EQ(CameraFacingX, 0);
    EXPECT_EQ(CameraFacingZ, -10);
    EXPECT_GE(GameState.StoryStage, 5);
  });
  // The eleven dive frames, in order.
  // The first frame at height 10 followed by one at 9: the dive's start.
  auto first = places.begin();
  while (first + 1 < places.end() &&
         !(std::fabs(first->y - 10.0f) < 1e-4f && std::fabs((first + 1)->y - 9.0f) < 1e-4f))
    ++first;
  ASSERT_GE(places.end() - first, 11);
  for (int k = 0; k <= 10; ++k) {
    const rm::Vec3& p = first[k];
    EXPECT_NEAR(p.x, 32.0f + 0.4f * float(k), 1e-4) << k;
    EXPECT_NEAR(p.y, 10.0f - float(k), 1e-4) << k;
    EXPECT_NEAR(p.z, 36.0f, 1e-4) << k;
  }
  ASSERT_TRUE(dive);
  golden::ExpectMatchesGolden(*dive, "e2e/story_obelisk_dive.png");
}

// Esc while the camera rises: back to the title, nothing of the ride done.
TEST_F(DriverStory, EscDuringTheRiseReturnsToTheTitle) {
  MoveTo(96, 216);
  ClickUntil("the rise", [] { return CameraFrame.GetPosition(SceneFrame).y > 2.0f; });
  Press(0x01);
  RunScreen([&] {
    StandOn("421.map", 9, 10, 1);
    for (int e = 0; e < 4; ++e) MapEnemies[size_t(e)].Active = 0;
    GameState.StoryStage = 4;
    GameState.EventVars[3] = 0;
    MapEvents[1].Commands.fill(20);
    MapEvents[1].Commands[0] = 16;
    MapEvents[1].Args(0, 0) = "8";
    MapEvents[1].Commands[1] = 7;
    MapEvents[1].Args(1, 0) = "3";
    MapEvents[1].Args(1, 1) = "1";
    RunMapEvent(1);
    EXPECT_EQ(QuitToTitle, -1);
    EXPECT_EQ(GameState.EventVars[3], 0);
    EXPECT_EQ(GameState.CurrentMapName, "421.map");
    EXPECT_EQ(GameState.StoryStage, 4);
  });
}

// Lost without armour: thrown back before the obelisk, no game over, nothing worn out.
TEST_F(DriverStory, TheFinalBattleLostThrowsThePlayerBack) {
  std::optional<gfx::Surface> message, after;
  bool thrown = false;
  ClickThrough(
      [&](const gfx::Surface& frame) {
        if (GameState.CurrentMapName == "421.map") {
          thrown = true;
          message = frame;
        }
      },
      [&] { return !BossBattleStarted() || thrown; });
  RunScreen(
      [&] {
        // The map's entry script runs the scene, so the player comes without armour.
        GameState.EquippedArmour = 99;
        GameState.ArmourDurability[3] = 40;
        const auto worn = GameState.ArmourDurability;
        StandOn("503.map", 9, 13, 1);
        EXPECT_EQ(GameState.ArmourDurability, worn);
        EXPECT_EQ(QuitToTitle, 0) << "no game over";
        EXPECT_EQ(GameState.CurrentMapName, "421.map");
        EXPECT_EQ(GameState.PlayerTileX, 9);
        EXPECT_EQ(GameState.PlayerTileY, 10);
        EXPECT_EQ(GameState.PlayerFacing, 1);
        // The next frame of the exploration draws the shrine as usual.
        RunExplorationFrame();
      },
      20000);
  ASSERT_TRUE(message);
  golden::ExpectMatchesGolden(*message, "e2e/story_final_lost.png");
}

// The merchant: his face changes through cells 0, 0, 1, 1, 2, 2, 3, 3, 4; the island's
// history is told over full-screen pictures; the fight after it is counted.
TEST_F(DriverStory, TheMerchantsConversation) {
  std::vector<int> cells;
  std::optional<gfx::Surface> story;
  ClickThrough([&](const gfx::Surface& frame) {
    // The fight itself is left by Esc: it counts whatever its end.
    if (BossBattleStarted()) machine->SetKey(0x01, true);
    const int cell = FaceCell(frame, PictureSlot[3]);
    cells.push_back(cell);
    const bool told = std::find(cells.begin(), cells.end(), 4) != cells.end();
    if (!story && told && cell == -1 && PictureSlot[1].Width == 320 &&
        frame.Row(100)[100] == PictureSlot[1].Row(50)[50] &&
        frame.Row(300)[500] == PictureSlot[1].Row(150)[250])
      story = frame;
  });
  RunScreen(
      [&] {
        StandOn("600.map", 9, 8, 1);
        GameState.EquippedArmour = 15;
        GameState.ArmourDurability[15] = 170;
        GameState.EventVars[29] = 0;
        EXPECT_FALSE(RunStoryScene("18", 0));
        EXPECT_EQ(QuitToTitle, -1);
        EXPECT_EQ(GameState.EventVars[29], 1);
      },
      30000);
  const std::vector<int> change{0, 0, 1, 1, 2, 2, 3, 3, 4};
  const auto at = std::search(cells.begin(), cells.end(), change.begin(), change.end());
  ASSERT_NE(at, cells.end()) << "no face change";
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 1), 2);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 2), 2);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 3), 2);
  ASSERT_TRUE(story) << "no full-screen picture";
  golden::ExpectMatchesGolden(*story, "e2e/story_merchant_picture.png");
}

// Accepted from a page beside the crystal on "000.map": the town menu, whose station
// offers the way back (region 3), which leads to the crystal's cell again.
TEST_F(DriverStory, TheWarpCrystalLeadsToTheTownAndBack) {
  GameStateType page = LatePage("000.map", 10, 3, 2);
  page.StationCode = 1;
  page.TitleState[7] = 2;  // no wandering enemy meets the player meanwhile
  Plant(*folder, page);
  WaitFor("title", OnTitle);
  ClickAt(40, 205);
  WaitFor("pages", OnContinueScreen);
  ClickAt(160, 64);
  WaitFor("exploring", [] { return Exploring() && GameState.CurrentMapName == "000.map"; });
  MoveTo(96, 216);  // the prompt's first choice: to the town
  Press(0x1C);
  ClickUntil("the town", [] {
    return RegionAt(4, 16, 64, 64, 16) && GameState.CurrentMapName == "town.map" &&
           GlideIndex == 255;
  });
  Then("the return point", [] {
    EXPECT_EQ(GameState.WarpReturnMap, "000.map");
    EXPECT_EQ(GameState.WarpReturnX, 10);
    EXPECT_EQ(GameState.WarpReturnY, 3);
    EXPECT_EQ(GameState.WarpReturnFacing, 2);
  });
  ClickAt(48, 72);
  WaitFor("the station", [] { return RegionAt(0, 16, 16, 112, 16) && GlideIndex == 255; });
  Then("the way back offered", [] { EXPECT_TRUE(RegionAt(3, 140, 16, 112, 16)); });
  ClickAt(196, 24);
  WaitFor("back", [] { return Exploring() && GameState.CurrentMapName == "000.map"; });
  Then("on the crystal's side", [] {
    EXPECT_EQ(GameState.PlayerTileX, 10);
    EXPECT_EQ(GameState.PlayerTileY, 3);
    EXPECT_EQ(GameState.PlayerFacing, 2);
  });
  CloseWindow();
  EXPECT_EQ(RunGameToEnd(5000), 0);
}

}  // namespace
}  // namespace driver_test
