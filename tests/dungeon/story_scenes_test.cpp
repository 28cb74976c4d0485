// The story scenes that need no boss battle: the enemy checks, the second round, the
// obelisk's refusals and the warp crystal.
#include "dungeon/story_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dungeon/map_events_fixture.h"
#include "dungeon/wandering_enemies.h"
#include "shell/flags.h"
#include "shell/input.h"

namespace {

using test_support::ScriptLine;

// Marks that a script line ran: EventVars(n) := 1.
ScriptLine Mark(int n) { return {7, std::to_string(n), "1"}; }

// Scenes start with no active enemy, cleared event variables and frames at height 0, so a lifted
// frame shows at once.
class StoryScenes : public test_support::MapEventsScreen {
 protected:
  void SetUp() override {
    MapEventsScreen::SetUp();
    MapEnemies = {};
    for (size_t i = 0; i < EnemyFrames.size(); ++i) {
      EnemyFrames[i] = RMEngine.CreateFrame(SceneFrame);
      EnemyFrames[i].SetPosition(SceneFrame, 4.0f * float(i), 0, 8);
    }
    for (size_t o = 5; o <= 8; ++o) Place(o, int16_t(o), 3);
    GameState.EventVars = {};
  }
  // A player who clicks every other frame at (96, y): messages go by, the choice under y
  // is taken.
  void ClickAt(float y, bool right = false) {
    CursorX = 96;
    CursorY = y;
    machine->OnFrame = [this, right](int32_t n, const gfx::Surface&) {
      machine->SetButtons(!right && n % 2 == 0, right && n % 2 == 0);
    };
  }
  static rm::Vec3 EnemyPlace(size_t i) { return EnemyFrames[i].GetPosition(SceneFrame); }
};

// The first, a middle and the last index are tried, so a loop that stops short at either end would
// fail. Clearing EventVars keeps the 12 of the first case from carrying over.
TEST_F(StoryScenes, AllEnemiesDownOnlyWhenNoneOfTheTwelveIsActive) {
  struct Case {
    int active;  // the one enemy left active; -1 none
    int16_t entry;
  };
  for (const Case c : {Case{-1, 12}, Case{11, 0}, Case{0, 0}, Case{5, 0}}) {
    MapEnemies = {};
    GameState.EventVars = {};
    if (c.active >= 0) MapEnemies[size_t(c.active)].Active = -1;
    Script(0, {{16, "2"}, Mark(3)});
    RunMapEvent(0);
    EXPECT_EQ(GameState.EventVars[2], c.entry) << c.active;
    EXPECT_EQ(GameState.EventVars[3], 1) << "the script goes on";
  }
}

// Enemy i is paired with object i + 5, and one of the two goes: two variables at 1 and two at 0
// remove two enemies and two objects.
TEST_F(StoryScenes, EnemyAndObjectPairs) {
  for (auto& e : MapEnemies) e.Active = -1;
  GameState.EventVars[10] = 1;
  GameState.EventVars[7] = 0;
  GameState.EventVars[8] = 0;
  GameState.EventVars[9] = 1;
  Script(0, {{16, "6"}});
  RunMapEvent(0);
  // Enemies 0 and 3 gone and lifted; 1 and 2 stay.
  EXPECT_EQ(MapEnemies[0].Active, 0);
  EXPECT_EQ(MapEnemies[3].Active, 0);
  EXPECT_EQ(MapEnemies[1].Active, -1);
  EXPECT_EQ(MapEnemies[2].Active, -1);
  EXPECT_EQ(EnemyPlace(0).y, 200.0f);
  EXPECT_EQ(EnemyPlace(3).y, 200.0f);
  EXPECT_EQ(EnemyPlace(1).y, 0.0f);
  // Objects 6 and 7 to column 0 and out of sight, still present; 5 and 8 stay.
  for (size_t o : {6u, 7u}) {
    EXPECT_EQ(MapEvents[o].X, 0) << o;
    // Here the object is just moved away, while scene 7 clears Present as well.
    EXPECT_EQ(MapEvents[o].Present, -1) << o;
    EXPECT_EQ(FramePlace(o).y, 100.0f) << o;
  }
  for (size_t o : {5u, 8u}) {
    EXPECT_EQ(MapEvents[o].X, int16_t(o)) << o;
    EXPECT_EQ(FramePlace(o).y, 0.0f) << o;
  }
}

// Enemy 0 is lifted only if it was still active, so its frame stays at 0 here.
TEST_F(StoryScenes, EnemyZeroAlreadyGoneKeepsItsFrame) {
  GameState.EventVars[10] = 1;
  GameState.EventVars[7] = GameState.EventVars[8] = GameState.EventVars[9] = 1;
  MapEnemies[0].Active = 0;
  MapEnemies[1].Active = 0;
  RunStoryScene("6", 0);
  EXPECT_EQ(EnemyPlace(0).y, 0.0f);
  EXPECT_EQ(EnemyPlace(1).y, 200.0f) << "the others are lifted whatever their state";
}

// A count of 1 or more in ReportMedals 6 removes the object: record, saved map flag and frame
// height all change together. Place and the flag are renewed per case because the removal would
// otherwise last into the next one.
TEST_F(StoryScenes, SecondRoundRemovesObjectFive) {
  struct Case {
    int16_t clears;
    int16_t present, flag;
    float y;
  };
  for (const Case c : {Case{0, -1, 1, 0}, Case{1, 0, 0, 50}, Case{3, 0, 0, 50}}) {
    Place(5, 5, 3);
    MapState.EventObjectFlags[5] = 1;
    GameState.ReportMedals[6] = c.clears;
    EXPECT_FALSE(RunStoryScene("7", 0));
    EXPECT_EQ(MapEvents[5].Present, c.present) << c.clears;
    EXPECT_EQ(MapState.EventObjectFlags[5], c.flag) << c.clears;
    EXPECT_EQ(FramePlace(5).y, c.y) << c.clears;
  }
}

// One active enemy is enough for the refusal. The clicks at 100 confirm the message without
// landing on a choice.
TEST_F(StoryScenes, ObeliskWithAnEnemyLeftShowsOneLineAndEndsTheScript) {
  MapEnemies[2].Active = -1;
  ClickAt(100);
  Script(0, {{16, "8"}, Mark(3)});
  const int32_t before = Frames();
  RunMapEvent(0);
  EXPECT_EQ(GameState.EventVars[3], 0);
  EXPECT_EQ(GameState.CurrentMapName, "000.map");
  // One message typed and confirmed: far fewer frames than two messages and a prompt.
  EXPECT_GT(Frames(), before);
  // Answering a question with its first choice plays sound 1, so silence here fits a scene that
  // asked nothing.
  EXPECT_TRUE(Played().empty());
}

// With 232 the first question is declined at once. With 216 it is accepted, and the cursor then
// moves to 232 to decline the second. No enemy is active, so the scene gets as far as its
// questions.
TEST_F(StoryScenes, ObeliskDeclinedAtEitherQuestionGoesOn) {
  // The row of the first answer; the second question is answered on the second choice.
  for (const float first : {232.0f, 216.0f}) {
    SCOPED_TRACE(first);
    // A fresh fixture empties the list of played sounds; a sound 1 left from an earlier pass would
    // move the cursor too soon. The pair also keeps the framework's own SetUp and TearDown
    // balanced.
    TearDown();
    SetUp();
    CursorX = 96;
    CursorY = first;
    machine->OnFrame = [&](int32_t n, const gfx::Surface&) {
      // Sound 1: the first question was answered with its first choice.
      const std::vector<int> played = Played();
      if (std::find(played.begin(), played.end(), 1) != played.end()) CursorY = 232;
      machine->SetButtons(n % 2 == 0, false);
    };
    Script(0, {{16, "8"}, Mark(3)});
    RunMapEvent(0);
    EXPECT_EQ(GameState.EventVars[3], 1) << "the script goes on";
    EXPECT_EQ(GameState.CurrentMapName, "000.map");
    EXPECT_EQ(GameState.StoryStage, 0);
    const std::vector<int> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), 24), 0) << "no rise";
  }
}

// The old return point differs from the current map 000.map, so an unwanted overwrite would show.
// The right click is made away from the choices, which proves that the button alone cancels.
TEST_F(StoryScenes, WarpCrystalDeclinedOrCancelledKeepsTheReturnPoint) {
  struct Case {
    const char* name;
    float y;
    bool right;
  };
  for (const Case c : {Case{"no", 232, false}, Case{"right click", 100, true}}) {
    SCOPED_TRACE(c.name);
    GameState.WarpReturnMap = "012.map";
    GameState.WarpReturnX = 3;
    GameState.WarpReturnY = 4;
    GameState.WarpReturnFacing = 2;
    // The mark must be cleared per case, or the first run's 1 would pass for the second.
    GameState.EventVars[3] = 0;
    ClickAt(c.y, c.right);
    Script(0, {{16, "255"}, Mark(3)});
    RunMapEvent(0);
    EXPECT_EQ(GameState.WarpReturnMap, "012.map");
    EXPECT_EQ(GameState.WarpReturnX, 3);
    EXPECT_EQ(GameState.WarpReturnY, 4);
    EXPECT_EQ(GameState.WarpReturnFacing, 2);
    EXPECT_EQ(LeaveMapFlag, 0);
    EXPECT_EQ(GameState.EventVars[3], 1) << "the script goes on";
  }
}

// Accepting copies the current map, tile and facing into the return point, then asks to leave the
// map through LeaveMapFlag, where -1 means yes.
TEST_F(StoryScenes, WarpCrystalAcceptedSetsTheReturnPointAndLeaves) {
  GameState.PlayerTileX = 7;
  GameState.PlayerTileY = 11;
  GameState.PlayerFacing = 3;
  ClickAt(216);
  Script(0, {{16, "255"}, Mark(3)});
  RunMapEvent(0);
  EXPECT_EQ(GameState.WarpReturnMap, "000.map");
  EXPECT_EQ(GameState.WarpReturnX, 7);
  EXPECT_EQ(GameState.WarpReturnY, 11);
  EXPECT_EQ(GameState.WarpReturnFacing, 3);
  EXPECT_EQ(LeaveMapFlag, -1);
  EXPECT_EQ(GameState.EventVars[3], 0) << "the scene ends the script";
  // Slot 30 is shared: the plates load 38.wav into it. The file name is therefore checked along
  // with the slot that was played.
  EXPECT_EQ(Loaded().back(), "34.wav");
  EXPECT_EQ(Played().back(), 30);
}

}  // namespace
