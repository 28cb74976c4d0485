// The rules of moving, examining and wandering on a small map held in memory: the move
// table, the order in which moves are refused, the object tests, FindObjectAt's modes,
// CanEnemyStep and the enemies' decisions under a known random stream.
#include <gtest/gtest.h>

#include <functional>

#include "common/random.h"
#include "dungeon/exploration.h"
#include "dungeon/wandering_enemies.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "world/map_files.h"

namespace {

// Calls the map rules directly on the game's globals and reads the same globals back. A test
// blanks them with SetUp, lays floor, walls, objects and enemies with the static helpers, calls
// one rule, then compares tiles, facings and cooldowns. The map starts with no floor, so a test
// that wants something to walk lays floor first. Tests driven by a table of cases call SetUp again
// inside the loop, because an earlier case would otherwise leave its walls or objects behind.
// Where chance decides, SeedWhere searches for a seed with fitting draws and DrawsMadeBy counts
// how many draws the rule used.
class MapRules : public testing::Test {
 protected:
  // The camera globals are not reset here. A test whose rule reads the camera has to call StandAt
  // after SetUp, or it inherits the place and facing of the test before.
  void SetUp() override {
    MapCells.Bytes.fill(kNoCell);
    MapEvents = {};
    MapEnemies = {};
    GameState = GameStateType{};
    QuitToTitle = 0;
    InputCooldown = 0;
  }
  // Blanks the globals once more, so that tests of other suites in the same program do not find
  // this map.
  void TearDown() override { SetUp(); }

  // Both corners are included: Floor(2, 5, 8, 5) lays one row of seven cells.
  static void Floor(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) MapCells(x, y, kFloorLayer) = 0;
  }
  // Overwrites the whole record, so a second call with the same index replaces the object. The
  // returned reference lets a case change one more field in the same statement, as with .Present =
  // 0 for a removed object. A walkOver of -1 lets the player enter the cell, 0 blocks it.
  static MapEventRecord& Object(int i, int x, int y, int16_t trigger, int16_t walkOver,
                                int16_t kind = 13) {
    MapEventRecord& r = MapEvents[size_t(i)];
    r = MapEventRecord{};
    r.X = int16_t(x);
    r.Y = int16_t(y);
    r.Kind = kind;
    r.Present = -1;
    r.Trigger = trigger;
    r.WalkOver = walkOver;
    return r;
  }
  // Puts the player on a cell with the camera at rest there, which the rules for moving and
  // turning demand. A cell is 4 units wide and a facing is a vector of length 10: on (1, 5) with
  // facing 0 the camera stands at (4, 20). A test of a sliding camera changes one of these values
  // afterwards.
  static void StandAt(int x, int y, int facing) {
    GameState.PlayerTileX = uint8_t(x);
    GameState.PlayerTileY = uint8_t(y);
    GameState.PlayerFacing = uint8_t(facing);
    CameraPosX = 4.0f * float(x);
    CameraPosZ = 4.0f * float(y);
    CameraFacingX = int16_t(10 * kFacingX[facing]);
    CameraFacingZ = int16_t(10 * kFacingZ[facing]);
  }
  // Builds an enemy at rest: its position is exactly 40 times its cell and its facing vector
  // exactly 10 times its heading's direction. On cell (5, 5) both positions are 200. Changing
  // either afterwards makes the enemy count as sliding or turning.
  static WanderingEnemy& Enemy(int i, int x, int y, uint8_t heading, int16_t turnChance = 10) {
    WanderingEnemy& e = MapEnemies[size_t(i)];
    e = WanderingEnemy{};
    e.X = int16_t(x);
    e.Y = int16_t(y);
    e.PosX10 = 40.0f * float(x);
    e.PosZ10 = 40.0f * float(y);
    e.Heading = heading;
    e.FacingX = int16_t(10 * kFacingX[heading]);
    e.FacingZ = int16_t(10 * kFacingZ[heading]);
    e.Speed = 1;
    e.TurnChance = turnChance;
    e.BobStep = 1;
    e.Active = -1;
    return e;
  }
  // A seed whose first two draws satisfy the test.
  static uint32_t SeedWhere(const std::function<bool(float, float)>& wanted) {
    // Both draws are made before the test is asked, so b is the stream's second value even if the
    // test ignores it. The search leaves the generator two draws past the seed, so the caller must
    // call Randomize again with the result.
    for (uint32_t seed = 1; seed < 100000; ++seed) {
      Randomize(seed);
      const float a = Rnd(), b = Rnd();
      if (wanted(a, b)) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 0;
  }
  // How many draws a call made, from a seed.
  static int DrawsMadeBy(uint32_t seed, const std::function<void()>& call) {
    // Takes one draw after the call, then replays the stream from the same seed until that value
    // turns up; the draws before it are the call's own. After a call that made two draws, next is
    // the third value and is met at n = 2. The call really runs and changes the map, so a test
    // that wants to look at the result from a fresh start has to set the enemy up again.
    Randomize(seed);
    call();
    const float next = Rnd();
    Randomize(seed);
    for (int n = 0; n < 10; ++n)
      if (Rnd() == next) return n;
    // Reached when the call made ten draws or more.
    return -1;
  }
};

// The side is the facing plus a fixed offset for the action, modulo 4: 0 for action 0, 2 for
// action 1, 1 for action 5 and 3 for action 6. With facing 3 and action 5 this gives (3 + 1) % 4 =
// 0.
TEST_F(MapRules, EveryMoveCrossesTheSideOfItsFacingAndAction) {
  // Rows: facing 0-3; columns: actions 0-6 (255: no move).
  const uint8_t table[4][7] = {{0, 2, 255, 255, 255, 1, 3},
                               {1, 3, 255, 255, 255, 2, 0},
                               {2, 0, 255, 255, 255, 3, 1},
                               {3, 1, 255, 255, 255, 0, 2}};
  Floor(0, 0, 19, 19);
  for (uint8_t f = 0; f < 4; ++f) {
    for (uint8_t a = 0; a < 7; ++a) {
      SCOPED_TRACE("facing " + std::to_string(f) + " action " + std::to_string(a));
      EXPECT_EQ(MoveSide(f, a), table[f][a]);
      // Set again for each action, since the move before has changed the tile and left the camera
      // behind it.
      StandAt(10, 10, f);
      uint8_t action = a;
      DoMoveAction(action);
      const uint8_t side = table[f][a];
      // Only the tile is compared here, because a turn changes the facing without entering a cell.
      if (side == 255) {
        EXPECT_EQ(GameState.PlayerTileX, 10);
        EXPECT_EQ(GameState.PlayerTileY, 10);
      } else {
        EXPECT_EQ(GameState.PlayerTileX, 10 + kFacingX[side]);
        EXPECT_EQ(GameState.PlayerTileY, 10 + kFacingZ[side]);
        EXPECT_EQ(GameState.PlayerFacing, f);
      }
    }
  }
}

// Each case changes one thing in a scene where the move would succeed, so a refusal can be put
// down to that one change. The camera case places it at 19.5 where row 5 has its resting place at
// 20.
TEST_F(MapRules, MovesAreRefusedInOrderAndOnlyByWallsOfCodeZeroOrOneOfTheOwnCell) {
  struct Case {
    const char* What;
    std::function<void()> Arrange;
    bool Moves;
  };
  // The player stands on (1, 5) facing 0 and walks forward to (0, 5).
  const Case cases[] = {
      {"a free cell", [] {}, true},
      {"camera still sliding", [] { CameraPosZ = 19.5f; }, false},
      {"a blocking object", [] { Object(3, 0, 5, 0, 0); }, false},
      {"a removed object does not block", [] { Object(3, 0, 5, 0, 0).Present = 0; }, true},
      {"the first object decides",
       [] {
         // Index 2 allows the step and index 3 forbids it on the same cell. The move succeeds, so
         // the search stops at the first present object and does not ask whether a later one
         // blocks.
         Object(2, 0, 5, 0, -1);
         Object(3, 0, 5, 0, 0);
       },
       true},
      {"no floor", [] { MapCells(0, 5, kFloorLayer) = kNoCell; }, false},
      {"no floor but a walk-over object",
       [] {
         // A walk-over object stands in for the missing floor, which is why the objects have to be
         // asked before the floor is.
         MapCells(0, 5, kFloorLayer) = kNoCell;
         Object(0, 0, 5, 2, -1);
       },
       true},
      {"own wall 0", [] { MapCells(1, 5, kWallLayer + 0) = 0; }, false},
      {"own wall 1", [] { MapCells(1, 5, kWallLayer + 0) = 1; }, false},
      {"own wall 12, drawn but open", [] { MapCells(1, 5, kWallLayer + 0) = 12; }, true},
      {"own wall 37", [] { MapCells(1, 5, kWallLayer + 0) = 37; }, true},
      {"own wall 0 on another side", [] { MapCells(1, 5, kWallLayer + 1) = 0; }, true},
      {"the target's facing wall is not looked at", [] { MapCells(0, 5, kWallLayer + 2) = 0; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetUp();
    Floor(0, 0, 19, 19);
    // Floor and player come before Arrange, so that a case can take a floor cell away again or
    // push the camera off its resting place.
    StandAt(1, 5, 0);
    c.Arrange();
    uint8_t forward = kActionForward;
    DoMoveAction(forward);
    EXPECT_EQ(GameState.PlayerTileX, c.Moves ? 0 : 1);
    EXPECT_EQ(GameState.PlayerTileY, 5);
  }
  // The grid edge comes before the floor, which is never read outside the grid; a
  // walk-over object placed off the grid does not open it.
  SetUp();
  Floor(0, 0, 19, 19);
  StandAt(0, 0, 0);
  Object(0, -1, 0, 2, -1);
  // From the corner (0, 0) with facing 0, forward leads to (-1, 0) and the left step to (0, -1),
  // so both lower edges are tried.
  for (uint8_t a : {kActionForward, kActionStrafeLeft}) {
    uint8_t action = a;
    DoMoveAction(action);
    EXPECT_EQ(GameState.PlayerTileX, 0);
    EXPECT_EQ(GameState.PlayerTileY, 0);
  }
  // Shows that the refusals above came from the edge and not from a player who could not move at
  // all.
  uint8_t right = kActionStrafeRight;  // facing 0: towards y + 1
  DoMoveAction(right);
  EXPECT_EQ(GameState.PlayerTileY, 1);
}

TEST_F(MapRules, TurnsWaitForTheCameraToFinishTurningButNotForTheSlide) {
  StandAt(5, 5, 0);
  uint8_t left = kActionTurnLeft, right = kActionTurnRight;
  // A right turn takes 1 from the facing and a left turn adds 1, modulo 4. The camera vector is
  // not animated in this test, so it still shows facing 0 when the next turn is asked for, and
  // that turn is refused.
  DoMoveAction(right);
  EXPECT_EQ(GameState.PlayerFacing, 3);  // 3 after 0
  DoMoveAction(left);
  EXPECT_EQ(GameState.PlayerFacing, 3);  // the camera still faces 0
  StandAt(5, 5, 3);
  // Row 5 has its resting place at 20, so the camera is in the middle of a slide. A step would be
  // refused here, yet the left turn from 3 to 0 is carried out.
  CameraPosZ = 18.5f;  // sliding
  DoMoveAction(left);
  EXPECT_EQ(GameState.PlayerFacing, 0);
  StandAt(5, 5, 0);
  // Codes beyond the action table must change neither facing nor tile.
  for (uint8_t a : {uint8_t(7), uint8_t(200)}) {
    uint8_t action = a;
    DoMoveAction(action);
    EXPECT_EQ(GameState.PlayerFacing, 0);
    EXPECT_EQ(GameState.PlayerTileX, 5);
  }
}

// The answers are 0 for a blocking object, 2 for a walk-over object and 1 when no present object
// stands on the cell. The removed object on the left therefore gives 1.
TEST_F(MapRules, ObjectTestsAnswerForTheCellEachMoveEnters) {
  Floor(0, 0, 19, 19);
  StandAt(5, 5, 1);  // facing -z: ahead (5, 4), back (5, 6), left (6, 5), right (4, 5)
  Object(0, 5, 4, 0, 0);
  Object(1, 5, 6, 0, -1);
  Object(2, 6, 5, 0, 0).Present = 0;
  Object(3, 4, 5, 2, 0);
  Object(4, 4, 5, 2, -1);
  EXPECT_EQ(TestForwardCell(), 0);
  EXPECT_EQ(TestBackCell(), 2);
  EXPECT_EQ(TestStrafeLeftCell(), 1);
  EXPECT_EQ(TestStrafeRightCell(), 0);  // the lower index decides
}

// Mode 1 looks for an object with trigger 1 under the player. Other modes look for trigger 0 on
// the cell ahead, or for kind 31 underfoot with whatever trigger. The answer is the object's
// index, or 255 for none.
TEST_F(MapRules, FindObjectAtTellsStepOnFromExamineObjects) {
  struct Case {
    const char* What;
    int X, Y;
    int16_t Kind, Trigger;
    uint8_t StepOn, Examine;  // FindObjectAt(1), FindObjectAt(0)
  };
  // The player stands on (5, 5) facing 2: the cell ahead is (6, 5).
  const Case cases[] = {
      {"examine object ahead", 6, 5, 13, 0, 255, 7},
      {"step-on object ahead is not examinable", 6, 5, 13, 1, 255, 255},
      {"step-on object underfoot", 5, 5, 14, 1, 7, 255},
      {"examine object underfoot", 5, 5, 13, 0, 255, 255},
      {"emblem underfoot, whatever its trigger", 5, 5, 31, 2, 255, 7},
      {"emblem with trigger 1 underfoot", 5, 5, 31, 1, 7, 7},
      {"emblem ahead is never examined", 6, 5, 31, 0, 255, 255},
      {"trigger 2 ahead", 6, 5, 13, 2, 255, 255},
      {"object beside", 5, 6, 13, 0, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetUp();
    StandAt(5, 5, 2);
    // Index 7 differs from the 0 of a blank answer and from 255, so a hit cannot be mistaken for
    // either.
    Object(7, c.X, c.Y, c.Trigger, -1, c.Kind);
    uint8_t stepOn = 1, examine = 0, other = 9;
    EXPECT_EQ(FindObjectAt(stepOn), c.StepOn);
    EXPECT_EQ(FindObjectAt(examine), c.Examine);
    // A mode that is neither 0 nor 1 is handled as examining.
    EXPECT_EQ(FindObjectAt(other), c.Examine);
    MapEvents[7].Present = 0;
    EXPECT_EQ(FindObjectAt(stepOn), 255);
    EXPECT_EQ(FindObjectAt(examine), 255);
  }
  // The lowest index wins.
  SetUp();
  StandAt(5, 5, 2);
  // The higher index is written first, so an answer of 4 comes from the order of the indices and
  // not from the order of placing.
  Object(9, 6, 5, 0, 0);
  Object(4, 6, 5, 0, 0);
  uint8_t examine = 0;
  EXPECT_EQ(FindObjectAt(examine), 4);
}

TEST_F(MapRules, ExaminingWaitsForTheCooldownAndSetsIt) {
  StandAt(5, 5, 2);
  Object(0, 6, 5, 0, 0);
  uint8_t examine = kActionExamine;
  // A running cooldown makes the action do nothing, and the action does not count it down either:
  // it is still 2 afterwards. Only at 0 is the examine accepted, which sets it to 5.
  InputCooldown = 2;
  DoMoveAction(examine);
  EXPECT_EQ(InputCooldown, 2);
  InputCooldown = 0;
  DoMoveAction(examine);
  EXPECT_EQ(InputCooldown, 5);
  EXPECT_EQ(HoveredHotspot, 255);
}

// The answer is -1 for yes and 0 for no. Unlike the player, an enemy is stopped by walk-over
// objects too. The player's tile is not an obstacle, which is what lets an enemy step onto it and
// make contact.
TEST_F(MapRules, CanEnemyStepRefusesEdgeFloorWallsObjectsAndEnemiesButNotThePlayer) {
  struct Case {
    const char* What;
    std::function<void()> Arrange;
    // The cell stepped from and a direction: 0 is x - 1, 1 is y - 1, 2 is x + 1 and 3 is y + 1. No
    // enemy needs to stand on that cell, since the function works from the coordinates it is
    // given.
    int16_t X, Y, Direction;
    int16_t Answer;
  };
  const Case cases[] = {
      {"free", [] {}, 5, 5, 2, -1},
      {"off the grid", [] {}, 0, 5, 0, 0},
      {"off the grid below", [] {}, 5, 19, 3, 0},
      {"no floor", [] { MapCells(6, 5, kFloorLayer) = kNoCell; }, 5, 5, 2, 0},
      {"own wall 0", [] { MapCells(5, 5, kWallLayer + 2) = 0; }, 5, 5, 2, 0},
      {"own wall 1", [] { MapCells(5, 5, kWallLayer + 2) = 1; }, 5, 5, 2, 0},
      {"own wall 12", [] { MapCells(5, 5, kWallLayer + 2) = 12; }, 5, 5, 2, -1},
      {"walk-over object", [] { Object(3, 6, 5, 2, -1); }, 5, 5, 2, 0},
      {"removed object", [] { Object(3, 6, 5, 2, 0).Present = 0; }, 5, 5, 2, -1},
      {"another enemy", [] { Enemy(4, 6, 5, 0); }, 5, 5, 2, 0},
      {"an inactive enemy", [] { Enemy(4, 6, 5, 0).Active = 0; }, 5, 5, 2, -1},
      {"the player", [] { StandAt(6, 5, 0); }, 5, 5, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetUp();
    Floor(0, 0, 19, 19);
    c.Arrange();
    int16_t x = c.X, y = c.Y, d = c.Direction;
    EXPECT_EQ(CanEnemyStep(x, y, d), c.Answer);
  }
}

// The first draw, as a percentage, is compared with the turn chance of 10. From 10 upwards the
// enemy steps on after one draw; below that, a second draw picks a heading. The same heading means
// standing still, the reverse or a blocked side means stepping on, and an open side means turning
// on the spot.
TEST_F(MapRules, AnEnemyAtRestStepsOnOrDrawsAHeadingByItsTurnChance) {
  struct Case {
    const char* What;
    std::function<bool(float, float)> Draws;
    bool OpenRoom;  // else an east-west corridor walled on both sides
    int16_t X, Y;
    uint8_t Heading;
    int DrawsMade;
  };
  // Truncates, so 0.0999 counts as 9 and 0.1001 as 10. The limit between the two is what the cases
  // with 9 and 10 test.
  auto pct = [](float r) { return int(r * 100.0); };
  auto dir = [](float r) { return int(r * 4.0); };
  const Case cases[] = {
      {"10-99 steps on", [&](float a, float) { return pct(a) == 10; }, true, 6, 5, 2, 1},
      {"99 steps on", [&](float a, float) { return pct(a) == 99; }, false, 6, 5, 2, 1},
      {"0-9 and the same heading: no step",
       [&](float a, float b) { return pct(a) == 9 && dir(b) == 2; }, false, 5, 5, 2, 2},
      {"0-9 and the reverse: steps on",
       [&](float a, float b) { return pct(a) == 0 && dir(b) == 0; }, true, 6, 5, 2, 2},
      {"0-9 and a walled side: steps on",
       [&](float a, float b) { return pct(a) < 10 && dir(b) == 1; }, false, 6, 5, 2, 2},
      {"0-9 and an open side: turns", [&](float a, float b) { return pct(a) < 10 && dir(b) == 3; },
       true, 5, 5, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetUp();
    if (c.OpenRoom) {
      Floor(2, 2, 8, 8);
    } else {
      Floor(2, 5, 8, 5);
      // The rows beside the corridor get floor as well, so that only the walls can be the reason a
      // sideways turn is refused.
      for (int x = 2; x <= 8; ++x) MapCells(x, 4, kFloorLayer) = MapCells(x, 6, kFloorLayer) = 0;
      for (int x = 2; x <= 8; ++x)
        MapCells(x, 5, kWallLayer + 1) = MapCells(x, 5, kWallLayer + 3) = 0;
    }
    StandAt(15, 15, 0);
    Enemy(0, 5, 5, 2, 10);
    const uint32_t seed = SeedWhere(c.Draws);
    EXPECT_EQ(DrawsMadeBy(seed, [] { UpdateEnemyAI(); }), c.DrawsMade);
    // Counting the draws has already moved or turned the enemy, so it is set up afresh and the
    // same seed is replayed to look at the result.
    Enemy(0, 5, 5, 2, 10);
    Randomize(seed);
    UpdateEnemyAI();
    EXPECT_EQ(MapEnemies[0].X, c.X);
    EXPECT_EQ(MapEnemies[0].Y, c.Y);
    EXPECT_EQ(MapEnemies[0].Heading, c.Heading);
  }
}

// With the way ahead walled, the enemy tries heading + 1, then heading + 3, modulo 4. If both are
// shut it still turns to the first: heading 0 ends on 1, heading 3 on 0. It does not step in the
// same call.
TEST_F(MapRules, ABlockedEnemyTurnsToTheFirstFreeSideWithoutDrawing) {
  struct Case {
    uint8_t Heading;
    bool FirstOpen, SecondOpen;
    uint8_t Turned;
  };
  // Sides tried: h 0 -> 1, 3; 1 -> 2, 0; 2 -> 3, 1; 3 -> 0, 2.
  const Case cases[] = {
      {0, true, true, 1},  {0, false, true, 3}, {0, false, false, 1},
      {1, true, false, 2}, {1, false, true, 0}, {2, false, true, 1},
      {2, true, true, 3},  {3, false, true, 2}, {3, false, false, 0},
  };
  static const uint8_t kSides[4][2] = {{1, 3}, {2, 0}, {3, 1}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Heading) + " " + std::to_string(c.FirstOpen) +
                 std::to_string(c.SecondOpen));
    SetUp();
    Floor(0, 0, 19, 19);
    StandAt(15, 15, 0);
    MapCells(5, 5, kWallLayer + c.Heading) = 0;
    if (!c.FirstOpen) MapCells(5, 5, kWallLayer + kSides[c.Heading][0]) = 1;
    // A frozen enemy blocks the second side without deciding anything itself.
    if (!c.SecondOpen)
      Enemy(1, 5 + kFacingX[kSides[c.Heading][1]], 5 + kFacingZ[kSides[c.Heading][1]], 0).Cooldown =
          5;
    Enemy(0, 5, 5, c.Heading);
    // The blocked turn does not depend on chance, so any seed would do. The frozen neighbour must
    // not draw either, or the count would not be 0.
    EXPECT_EQ(DrawsMadeBy(7, [] { UpdateEnemyAI(); }), 0);
    EXPECT_EQ(MapEnemies[0].Heading, c.Turned);
    EXPECT_EQ(MapEnemies[0].X, 5);
    EXPECT_EQ(MapEnemies[0].Y, 5);
  }
}

// Four enemies, each with one reason not to decide, share a single update. One draw by any of them
// would spoil the count of 0.
TEST_F(MapRules, EnemiesDecideOnlyAtRestAndNotFacingTheEdge) {
  Floor(0, 0, 19, 19);
  StandAt(15, 15, 0);
  Enemy(0, 0, 5, 0);                  // facing the edge
  Enemy(1, 5, 5, 2).PosX10 = 199.0f;  // still sliding
  Enemy(2, 8, 8, 3).FacingX = 3;      // still turning
  Enemy(3, 10, 10, 1).Cooldown = 2;   // frozen
  EXPECT_EQ(DrawsMadeBy(3, [] { UpdateEnemyAI(); }), 0);
  EXPECT_EQ(MapEnemies[0].X, 0);
  EXPECT_EQ(MapEnemies[0].Heading, 0);
  // One update takes one off a running cooldown, here from 2 to 1.
  EXPECT_EQ(MapEnemies[3].Cooldown, 1);
}

// The enemy does walk onto the player's cell, but a contact would show in its cooldown, its Active
// flag or the input cooldown, and these must keep their values.
TEST_F(MapRules, NoContactBattleUnderTheBonusTitleOrOnceTheGameUnwinds) {
  Floor(0, 0, 19, 19);
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    SetUp();
    Floor(0, 0, 19, 19);
    StandAt(6, 5, 0);
    if (mode == 0) GameState.TitleState[7] = 2;
    if (mode == 1) QuitToTitle = -1;
    Enemy(0, 5, 5, 2, 10);
    // A first draw of 10 percent or more makes the enemy step straight on, from (5, 5) to the
    // player on (6, 5).
    const uint32_t seed = SeedWhere([](float a, float) { return int(a * 100.0) >= 10; });
    Randomize(seed);
    UpdateEnemyAI();  // steps onto the player
    EXPECT_EQ(MapEnemies[0].X, 6);
    EXPECT_EQ(MapEnemies[0].Cooldown, 0);
    EXPECT_EQ(MapEnemies[0].Active, -1);
    EXPECT_EQ(InputCooldown, 0);
    AnimateCamera();  // the player's side of the contact
    EXPECT_EQ(MapEnemies[0].Cooldown, 0);
    EXPECT_EQ(InputCooldown, 0);
  }
}

TEST_F(MapRules, EnemiesBobSlideAndTurnOneStepAFrame) {
  WanderingEnemy& e = Enemy(0, 6, 5, 2);
  e.PosX10 = 200.0f;  // walked from (5, 5) to (6, 5)
  e.Bob = 8;
  int frames = 0;
  // The position moves by whole numbers, which a float holds exactly, so comparing with != works.
  // The limit of 100 keeps a fault from hanging the test.
  while (e.PosX10 != 240.0f && frames < 100) {
    AnimateEnemies();
    ++frames;
  }
  // At speed 1 the way from 200 to 240 takes 40 frames. The bob needs 2 steps up to 10, 20 down to
  // -10 and 18 up to 8, also 40 in all.
  EXPECT_EQ(frames, 40);
  // 8, 9, 10 (turns), 9, ... -10 (turns), ...: after 40 frames back at 8 going up.
  EXPECT_EQ(e.Bob, 8);
  EXPECT_EQ(e.BobStep, 1);
  EXPECT_EQ(e.Height100, 8.0f);
  e.Heading = 3;
  frames = 0;
  while ((e.FacingX != 0 || e.FacingZ != 10) && frames < 100) {
    AnimateEnemies();
    ++frames;
  }
  // The vector goes from (10, 0) to (0, 10). Ten frames are enough because both parts change by 1
  // in the same frame.
  EXPECT_EQ(frames, 10);
  // A frozen enemy does not even bob.
  e.Cooldown = 1;
  const int16_t bob = e.Bob;
  AnimateEnemies();
  EXPECT_EQ(e.Bob, bob);
}

// The green is 30 times the phase up to 7, which gives 210, and 30 times (16 - phase) from 9 on.
// Phase 8 breaks the pattern with its pale peak.
TEST_F(MapRules, TwinklesGlowGreenPeakPaleAndFade) {
  const TwinkleColour expected[16] = {{0, 0, 0},       {0, 30, 0},  {0, 60, 0},  {0, 90, 0},
                                      {0, 120, 0},     {0, 150, 0}, {0, 180, 0}, {0, 210, 0},
                                      {200, 255, 200}, {0, 210, 0}, {0, 180, 0}, {0, 150, 0},
                                      {0, 120, 0},     {0, 90, 0},  {0, 60, 0},  {0, 30, 0}};
  for (uint8_t p = 0; p < 16; ++p) EXPECT_EQ(TwinkleColourOf(p), expected[p]) << int(p);
}

}  // namespace
