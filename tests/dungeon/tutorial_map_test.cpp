// The tutorial map's own rules on a small map in memory: which help message is due where,
// their texts by the arrows setting, step-on scripts after moves, examining, the kind-31
// case, the enemies that only bob, no battles under title 7's bonus, and the object tests.
#include "dungeon/tutorial_map.h"

#include <gtest/gtest.h>

#include "dungeon/exploration.h"
#include "dungeon/map_events_fixture.h"
#include "dungeon/wandering_enemies.h"
#include "shell/flags.h"
#include "shell/input.h"
#include "world/talk_text.h"

namespace {

using test_support::ScriptLine;

class TutorialMap : public test_support::MapEventsScreen {
 protected:
  void SetUp() override {
    MapEventsScreen::SetUp();
    MapCells.Bytes.fill(kNoCell);
    for (int y = 0; y < kMapSize; ++y)
      for (int x = 0; x < kMapSize; ++x) MapCells(x, y, kFloorLayer) = 0;
    MapEnemies = {};
    TutorialInputCooldown = 0;
    TutorialDone = 0;
    for (auto& f : EnemyFrames) f = RMEngine.CreateFrame(SceneFrame);
  }
  void TearDown() override {
    TutorialDone = 0;
    MapEventsScreen::TearDown();
  }
  static MapEventRecord& Object(size_t i, int x, int y, int16_t trigger, int16_t walkOver,
                                int16_t kind = 13) {
    Place(i, int16_t(x), int16_t(y));
    MapEventRecord& r = MapEvents[i];
    r.Kind = kind;
    r.Trigger = trigger;
    r.WalkOver = walkOver;
    return r;
  }
  static void StandAt(int x, int y, int facing) {
    GameState.PlayerTileX = uint8_t(x);
    GameState.PlayerTileY = uint8_t(y);
    GameState.PlayerFacing = uint8_t(facing);
    CameraPosX = 4.0f * float(x);
    CameraPosZ = 4.0f * float(y);
    CameraFacingX = int16_t(10 * kFacingX[facing]);
    CameraFacingZ = int16_t(10 * kFacingZ[facing]);
  }
  // A script that leaves EventVars 1 after its first run and EventVars 2 after its second.
  static void CountingScript(uint8_t event) {
    Script(event, {{9, "1", "0"}, {7, "1", "1"}, {10}, {7, "2", "1"}, {11}});
  }
  static int Runs() { return GameState.EventVars[2] == 1 ? 2 : GameState.EventVars[1]; }
};

TEST(TutorialHelp, EachMessageIsDueOnlyOnItsCellAndOnlyAsTheNextOne) {
  struct Case {
    const char* What;
    int X, Y;
    uint8_t Step;
    int Due;  // the message due, -1 none
  };
  const Case cases[] = {
      {"the start cell at the start", 9, 2, 0, 0},
      {"back on the start cell later", 9, 2, 1, -1},
      {"the second room's cell after message 1", 9, 8, 2, 2},
      {"the second room before message 1", 9, 8, 1, -1},
      {"the first room's far end", 9, 4, 1, 1},
      {"beside the cell", 8, 4, 1, -1},
      {"the enemy's room", 9, 12, 3, 3},
      {"the last room", 9, 16, 4, 4},
      {"all shown", 9, 16, 5, -1},
      {"a cell of no message", 9, 13, 4, -1},
  };
  for (const Case& c : cases) {
    int due = -1;
    for (uint8_t n = 0; n < 5; ++n)
      if (HelpMessageDue(n, c.X, c.Y, c.Step)) due = n;
    EXPECT_EQ(due, c.Due) << c.What;
  }
}

TEST(TutorialHelp, TheArrowsSettingChoosesMessageZerosTextAndShortensMessageOne) {
  const auto zeroArrows = TutorialHelpTexts(0, 1), zeroKeys = TutorialHelpTexts(0, 0);
  ASSERT_EQ(zeroArrows.size(), 1u);
  ASSERT_EQ(zeroKeys.size(), 1u);
  EXPECT_NE(zeroArrows[0].find("上を向いている矢印をクリックして"), std::string::npos);
  EXPECT_NE(zeroKeys[0].find("テンキーの↑を押して"), std::string::npos);
  const auto oneArrows = TutorialHelpTexts(1, 1), oneKeys = TutorialHelpTexts(1, 0);
  ASSERT_EQ(oneArrows.size(), 2u);
  EXPECT_EQ(oneKeys, std::vector<std::string>{"一通りの移動に慣れたら次の部屋に進みましょう。@"});
  EXPECT_EQ(oneArrows[1], oneKeys[0]);
  // Every text ends with its end mark and keeps to three lines.
  for (uint8_t n = 0; n < 5; ++n)
    for (int16_t arrows : {0, 1})
      for (const std::string& t : TutorialHelpTexts(n, arrows)) {
        EXPECT_EQ(t.back(), '@') << t;
        EXPECT_TRUE(SplitTalkText(t)[0].size() > 0) << t;
      }
  EXPECT_EQ(TutorialHelpTexts(4, 1).size(), 3u);
  EXPECT_TRUE(TutorialHelpTexts(5, 1).empty());
}

TEST_F(TutorialMap, StepOnScriptsRunAfterEveryMoveTriedFromRestButNotAfterTurns) {
  struct Case {
    const char* What;
    uint8_t Action;
    bool Sliding;  // the camera not yet on the player's cell
    int Runs;
  };
  // The plate on (5, 5) with a wall on its +x side; the player stands on it facing +x.
  const Case cases[] = {
      {"a forward move refused by the wall", kActionForward, false, 1},
      {"a back move made, away from the plate", kActionBack, false, 0},
      {"a turn left", kActionTurnLeft, false, 0},
      {"a turn right", kActionTurnRight, false, 0},
      {"a move while the camera slides", kActionForward, true, 0},
      {"a strafe onto free floor", kActionStrafeLeft, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    GameState.EventVars = {};
    MapEvents = {};
    Object(3, 5, 5, 1, -1, 14);
    CountingScript(3);
    MapCells(5, 5, kWallLayer + 2) = 0;
    StandAt(5, 5, 2);
    if (c.Sliding) CameraPosX -= 0.5f;
    uint8_t action = c.Action;
    TutorialMapDoMoveAction(action);
    EXPECT_EQ(Runs(), c.Runs);
  }
  // Refused twice: run twice. Stepping onto the plate runs it once more.
  GameState.EventVars = {};
  StandAt(5, 5, 2);
  for (int i = 0; i < 2; ++i) {
    uint8_t forward = kActionForward;
    TutorialMapDoMoveAction(forward);
  }
  EXPECT_EQ(Runs(), 2);
  GameState.EventVars = {};
  StandAt(4, 5, 2);
  uint8_t forward = kActionForward;
  TutorialMapDoMoveAction(forward);
  EXPECT_EQ(GameState.PlayerTileX, 5);
  EXPECT_EQ(Runs(), 1);
}

TEST_F(TutorialMap, ExaminingObjectOneEndsTheMapWithoutItsScriptAndOthersRunTheirs) {
  StandAt(5, 5, 2);
  Object(1, 6, 5, 0, 0);
  CountingScript(1);
  uint8_t examine = kActionExamine;
  TutorialInputCooldown = 3;
  TutorialMapDoMoveAction(examine);
  EXPECT_EQ(TutorialDone, 0);  // still cooling down
  TutorialInputCooldown = 0;
  TutorialMapDoMoveAction(examine);
  EXPECT_EQ(TutorialDone, -1);
  EXPECT_EQ(Runs(), 0);
  EXPECT_EQ(TutorialInputCooldown, 0);

  TutorialDone = 0;
  MapEvents = {};
  Object(2, 6, 5, 0, 0);
  CountingScript(2);
  HoveredHotspot = 4;
  TutorialMapDoMoveAction(examine);
  EXPECT_EQ(TutorialDone, 0);
  EXPECT_EQ(Runs(), 1);
  EXPECT_EQ(TutorialInputCooldown, 5);
  EXPECT_EQ(HoveredHotspot, 255);
}

TEST_F(TutorialMap, AKindThirtyOneObjectIsFoundOnlyAsAnyOtherObject) {
  struct Case {
    const char* What;
    int X, Y;
    int16_t Trigger;
    uint8_t Examine, Explore;  // TutorialMapFindObjectAt(0), FindObjectAt(0)
  };
  // The player stands on (5, 5) facing 3: the cell ahead is (5, 6).
  const Case cases[] = {
      {"underfoot, trigger 2", 5, 5, 2, 255, 7},
      {"underfoot, trigger 0", 5, 5, 0, 255, 7},
      {"ahead, trigger 0", 5, 6, 0, 7, 255},
      {"ahead, trigger 2", 5, 6, 2, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    MapEvents = {};
    StandAt(5, 5, 3);
    Object(7, c.X, c.Y, c.Trigger, -1, 31);
    uint8_t examine = 0;
    EXPECT_EQ(TutorialMapFindObjectAt(examine), c.Examine);
    EXPECT_EQ(FindObjectAt(examine), c.Explore);
  }
}

TEST_F(TutorialMap, TitleSevensBonusStartsNoBattleWithTheTutorialEnemy) {
  StandAt(9, 13, 3);
  WanderingEnemy& e = MapEnemies[0];
  e.X = 9;
  e.Y = 13;
  e.Active = -1;
  MapEnemies[1] = e;
  MapEnemies[1].Cooldown = 3;
  GameState.TitleState[7] = 2;
  const int32_t frames = Frames();
  TutorialMapAnimateCamera();
  TutorialMapUpdateEnemyAI();
  EXPECT_EQ(e.Active, -1);
  EXPECT_EQ(e.Cooldown, 0);
  EXPECT_EQ(TutorialInputCooldown, 0);
  EXPECT_EQ(Frames(), frames);  // no battle screen
  // Only enemy 0 is looked at: the others' cool-downs stand still.
  EXPECT_EQ(MapEnemies[1].Cooldown, 3);
  GameState.TitleState[7] = 0;
  e.Cooldown = 2;
  TutorialMapUpdateEnemyAI();
  EXPECT_EQ(e.Cooldown, 1);
  EXPECT_EQ(MapEnemies[1].Cooldown, 3);
}

TEST_F(TutorialMap, EnemiesOnlyBobInPlace) {
  WanderingEnemy& e = MapEnemies[2];
  e.X = 4;
  e.Y = 6;  // its cell changed, but it does not slide there
  e.PosX10 = 160;
  e.PosZ10 = 200;
  e.Heading = 2;  // nor turns to its heading
  e.FacingZ = -10;
  e.Speed = 1;
  e.Bob = 9;
  e.BobStep = 1;
  e.Active = -1;
  TutorialMapAnimateEnemies();
  EXPECT_EQ(e.PosX10, 160);
  EXPECT_EQ(e.PosZ10, 200);
  EXPECT_EQ(e.FacingX, 0);
  EXPECT_EQ(e.FacingZ, -10);
  EXPECT_EQ(e.Bob, 10);
  EXPECT_EQ(e.BobStep, -1);
  EXPECT_EQ(e.Height100, 10);
  const rm::Vec3 p = EnemyFrames[2].GetPosition(SceneFrame);
  EXPECT_FLOAT_EQ(p.x, 16.0f);
  EXPECT_FLOAT_EQ(p.y, 0.1f);
  EXPECT_FLOAT_EQ(p.z, 20.0f);
}

TEST_F(TutorialMap, ForwardAndRightStrafeTestsAnswerForTheFirstPresentObject) {
  struct Case {
    int Facing;
    int AheadX, AheadY, RightX, RightY;
  };
  const Case cases[] = {{0, 4, 5, 5, 6}, {1, 5, 4, 4, 5}, {2, 6, 5, 5, 4}, {3, 5, 6, 6, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Facing);
    MapEvents = {};
    StandAt(5, 5, c.Facing);
    EXPECT_EQ(TestForwardCell(), 1);
    // Two objects ahead: the lower index decides.
    Object(9, c.AheadX, c.AheadY, 2, 0);
    Object(4, c.AheadX, c.AheadY, 2, -1);
    EXPECT_EQ(TestForwardCell(), 2);
    MapEvents[4].Present = 0;  // removed: no longer counts
    EXPECT_EQ(TestForwardCell(), 0);
    MapEvents[9].Present = 0;
    EXPECT_EQ(TestForwardCell(), 1);
    Object(2, c.RightX, c.RightY, 2, 0);
    Object(6, c.RightX, c.RightY, 2, -1);
    EXPECT_EQ(TestStrafeRightCell(), 0);
    MapEvents[2].Present = 0;
    EXPECT_EQ(TestStrafeRightCell(), 2);
  }
}

}  // namespace
