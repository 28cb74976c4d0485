// The tutorial battle: the lesson's step machine, its captions and mouse pictures, the
// enemy held back while the lesson runs, and its loop's own rules.
#include "battle/tutorial_battle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle_fixture.h"
#include "common/data_error.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace battle_test {
namespace {

// Checks the tutorial battle at two levels: single Tutorial functions called on a prepared state,
// and whole battles run through RunTutorialBattle. The lesson lives in two globals,
// TutorialBattleStep and its timer, which tests set by hand after the battle is set up. Blocks,
// charges, swings and escape frames move the step; the caption call moves the timer and carries
// steps 9 and 10 onward. Battle data sits in TutorialBattleState, while the ordinary battle's
// state is the active one again after a call. The loop tests at the end act through a callback on
// each presented frame.
class TutorialBattleTest : public BattleTest {
 protected:
  // The order matters: the sheet must be written before it is loaded into surface 8, and the sword
  // and map are in place before the battle is set up from them.
  void SetUp() override {
    BattleTest::SetUp();
    // Each pixel of the tutorial sheet tells where it came from.
    folder->Write("pic/tutorial00.bmp", test_support::Bmp24(256, 96, [](int32_t x, int32_t y) {
                    // Red holds the column and green twice the row. The sheet is 256 by 96, so the
                    // largest values are 255 and 190 and neither wraps in its byte.
                    return test_support::RgbTriple{uint8_t(x), uint8_t(2 * y), 50};
                  }));
    folder->Write("pic/gameover.bmp", test_support::Bmp24(208, 288, [](int32_t, int32_t) {
                    return test_support::RgbTriple{90, 20, 20};
                  }));
    CreatePictureSurface(8, 256, 96);
    LoadPictureToSurface(8, "tutorial00.bmp", 0, 0, 256, 96);
    GameState.CurrentMapName = "099.map";
    WearSword();
    CursorX = 160;
    CursorY = 120;
    TutorialSetUpBattle(0);
  }
  // Frame callbacks in the loop tests capture locals by reference. Dropping the callback first
  // keeps it from being called on dead variables, even if a run was left by an exception.
  void TearDown() override {
    machine->OnFrame = nullptr;
    BattleTest::TearDown();
  }
  static void WearSword() {
    GameState.EquippedWeapon = 0;
    WeaponTable[0].Reach = 95;
    WeaponTable[0].ChargeTime = 54;
  }
  // Names the tutorial's state directly, because ActiveBattle points at the ordinary battle
  // between Tutorial calls.
  static BattleStateType& T() { return TutorialBattleState; }
  // Writes the polled mouse values straight into the globals, without the machine. The tests pass
  // 1 for a click, 2 for a button held through a charge and 0 for a released one.
  static void Mouse(float x, float y, uint8_t left, uint8_t right = 0) {
    CursorX = x;
    CursorY = y;
    LeftClicked = left;
    RightClicked = right;
  }
  // An enemy shot acting this frame with its centre at (x, y).
  static void ShotAt(size_t i, float x, float y) {
    BattleShot& s = T().EnemyShots[i];
    s = BattleShot{};
    // A shot's position is its top-left corner, 16 pixels from the centre both ways: a centre of
    // (160, 120) is stored as (144, 104).
    s.X = x - 16;
    s.Y = y - 16;
    // Frame 8 is where the shot acts. Loop tests set it back to 7 with a period of 1, so that it
    // acts on the following frame.
    s.Frame = 8;
    s.Status = 255;
    s.Active = -1;
  }
  // A shield box around (160, 120), in aim mode.
  static void ShieldAtCentre() {
    T().BattleInputMode = 0;
    T().ShieldBox = {150, 110, 170, 130};
  }
  // A swing whose newest trail segment crosses the enemy's middle.
  static void SwingThroughEnemy() {
    BattleStateType& b = T();
    b.BattleInputMode = 2;
    b.SwingHits = 0;
    b.ChargeValue = b.ChargeMax;
    const float cx = b.EnemyX + b.EnemyWidth / 2.0f, cy = b.EnemyY + b.EnemyHeight / 2.0f;
    // Index 0 is the newest point. The segment from it to index 1 is 20 pixels long across the
    // enemy's middle; the older points coincide, so no other segment has any length.
    b.TrailX = {cx - 10, cx + 10, cx + 10, cx + 10, cx + 10};
    b.TrailY = {cy, cy, cy, cy, cy};
  }
};

// One row of the step table: the step to start from, an action to perform once, and the step and
// timer expected after it. A timer of 0 shows that the transition restarted it, and 77 that it was
// left alone.
struct StepCase {
  std::string Name;
  uint8_t From;
  std::function<void()> Act;
  uint8_t To;
  int16_t TimerAfter;  // from 77
};

TEST_F(TutorialBattleTest, TheLessonMovesByItsStepTable) {
  // The shots share one point inside the shield box and are resolved in a single call. Each block
  // counts by itself: two from step 1 reach 3, and three from step 0 also stop at 3.
  const auto block = [](int shots) {
    return [shots] {
      ShieldAtCentre();
      for (int i = 0; i < shots; ++i) ShotAt(size_t(i), 160, 120);
      TutorialResolveCollisions();
    };
  };
  // The cursor sits on the aim point with the button held, so the charge goes on instead of being
  // cancelled.
  const auto charge = [] {
    T().BattleInputMode = 1;
    Mouse(T().AimX, T().AimY, 2);
    TutorialUpdateSwordCharge();
  };
  // One frame is left of the swing, so this call ends it. Ending in step 4 means that nothing was
  // hit, and the lesson goes to 5 to ask for another try.
  const auto swingEnds = [] {
    T().BattleInputMode = 2;
    T().SwingFrames = 1;
    TutorialUpdateSwordSwing();
  };
  const auto hit = [] {
    SwingThroughEnemy();
    TutorialResolveCollisions();
  };
  // A physical rate of 0 leaves the swing without damage, yet the hit still moves the lesson on.
  // The changed rate does not reach the next case, which sets the battle up afresh.
  const auto missWithNoDamage = [] {
    T().BattleEnemyData.PhysicalRate = 0;
    SwingThroughEnemy();
    TutorialResolveCollisions();
  };
  const auto escapeFrame = [](uint8_t left, uint8_t right) {
    return [left, right] {
      T().BattleInputMode = 4;
      Mouse(0, 0, left, right);
      TutorialUpdateEscape();
    };
  };
  // Two of three clicks are already made, so this one fills the gauge. From step 6 the same call
  // first enters 7 and then 8.
  const auto fillGauge = [] {
    T().CombatValues[13] = 3;
    T().CombatValues[14] = 2;
    T().BattleInputMode = 4;
    Mouse(0, 0, 1);
    TutorialUpdateEscape();
  };
  const std::vector<StepCase> cases = {
      {"first block", 0, block(1), 1, 77},
      {"second block", 1, block(1), 2, 77},
      {"third block", 2, block(1), 3, 77},
      {"two blocks in one frame move two steps", 1, block(2), 3, 77},
      {"three blocks from step 0", 0, block(3), 3, 77},
      {"blocks from step 3 change nothing", 3, block(2), 3, 77},
      {"nor in step 9", 9, block(1), 9, 77},
      {"charging in step 3", 3, charge, 4, 0},
      {"charging again in step 5", 5, charge, 4, 0},
      {"charging in step 6 changes nothing", 6, charge, 6, 77},
      {"a swing ending in step 4", 4, swingEnds, 5, 0},
      {"a swing ending in step 6", 6, swingEnds, 6, 77},
      {"a sword hit in step 4", 4, hit, 6, 0},
      {"a hit of no damage counts too", 4, missWithNoDamage, 6, 0},
      {"a hit in step 5 changes nothing", 5, hit, 5, 77},
      {"escape mode in step 6", 6, escapeFrame(0, 0), 7, 77},
      {"the gauge filled in step 7", 7, fillGauge, 8, 77},
      {"a right click in step 8", 8, escapeFrame(0, 1), 9, 0},
      {"a right click in step 7 before the gauge is full", 7, escapeFrame(0, 1), 7, 77},
      {"a gauge filled at once in step 6 goes through 7 to 8", 6, fillGauge, 8, 77},
      {"escape mode in step 0", 0, escapeFrame(1, 0), 0, 77},
      {"escape mode in step 5", 5, escapeFrame(1, 0), 5, 77},
      {"escape mode in step 9", 9, escapeFrame(1, 1), 9, 77},
      {"escape mode in step 11", 11, escapeFrame(1, 0), 11, 77},
      {"a full gauge in step 3", 3, fillGauge, 3, 77},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Undoes what the previous action changed. The step and timer are written afterwards, and 77
    // is a value that no transition in the table sets.
    TutorialSetUpBattle(0);
    TutorialBattleStep = c.From;
    TutorialBattleStepTimer = 77;
    c.Act();
    EXPECT_EQ(TutorialBattleStep, c.To);
    EXPECT_EQ(TutorialBattleStepTimer, c.TimerAfter);
  }
  EXPECT_EQ(ActiveBattle, &OrdinaryBattle) << "the ordinary battle's state is back";
  EXPECT_EQ(ActiveBattleHooks, &kOrdinaryBattleHooks);
}

// Letting go returns to aim mode without leaving step 4. The mode then selects the caption, so
// step 4 in aim mode explains the cancelled charge.
TEST_F(TutorialBattleTest, ReleasingTheChargeInStepFourKeepsTheStepAndShowsTheCancelCaption) {
  TutorialBattleStep = 4;
  T().BattleInputMode = 1;
  Mouse(T().AimX, T().AimY, 0);
  TutorialUpdateSwordCharge();
  EXPECT_EQ(T().BattleInputMode, 0);
  EXPECT_EQ(TutorialBattleStep, 4);
  const auto drawn = AdvanceTutorialCaption();
  const std::vector<std::string> lines(drawn.begin(), drawn.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"マウスの左ボタンを離すとチャージをキャンセルします。",
                                             "チャージはやり直しとなります。"}));
}

// CombatValues 13 holds the clicks needed and 14 the clicks made. A click that reaches the need
// restarts the count at 1: with 3 needed, 1 becomes 2, but 2 becomes 1. The result stays 0 and the
// mode stays 4, so the player never leaves this way.
TEST_F(TutorialBattleTest, TheEscapeNeverSucceedsAndItsGaugeRestarts) {
  struct Case {
    std::string Name;
    int16_t Needed, Made;
    uint8_t Accessory;  // 99 none
    int16_t MadeAfter;
  } cases[] = {{"one short", 3, 1, 99, 2},
               {"full restarts at one", 3, 2, 99, 1},
               {"the escape charm adds two", 3, 0, 5, 2},
               {"and fills at once", 2, 1, 5, 1},
               {"no clicks needed: every click restarts", 0, 0, 99, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    GameState.EquippedAccessory = c.Accessory;
    // 99 stands for no accessory and is not used as an index into the table.
    if (c.Accessory != 99) AccessoryTable[c.Accessory].Effect = 9;
    T().BattleInputMode = 4;
    T().CombatValues[13] = c.Needed;
    T().CombatValues[14] = c.Made;
    Mouse(0, 0, 1);
    EXPECT_EQ(TutorialUpdateEscape(), 0);
    EXPECT_EQ(T().CombatValues[14], c.MadeAfter);
    EXPECT_EQ(T().BattleInputMode, 4);
  }
}

// Here the zero comes from the enemy's record, and the click drops back to aim mode. Step 6
// therefore stays, although entering escape mode would normally move it to 7.
TEST_F(TutorialBattleTest, AnEnemyNeedingNoClicksSendsTheEscapeBackAndStepSixStays) {
  EnemyRecord e = PlainEnemy();
  e.EscapeClicks = 0;
  WriteEnemies({e});
  TutorialSetUpBattle(0);
  TutorialBattleStep = 6;
  T().BattleInputMode = 4;
  Mouse(0, 0, 1);
  EXPECT_EQ(TutorialUpdateEscape(), 0);
  EXPECT_EQ(T().BattleInputMode, 0);
  EXPECT_EQ(TutorialBattleStep, 6);
}

// The gauge's fill at (120-200, 120) with no clicks needed matches a gauge just opened.
TEST_F(TutorialBattleTest, AGaugeOfNoClicksNeededIsDrawnEmpty) {
  // Reads one row through the gauge with two pixels to spare on either side, so a fill running
  // past its ends would show as well.
  const auto gaugeRow = [] {
    std::vector<uint16_t> row;
    for (int x = 118; x < 202; ++x) row.push_back(BackBuffer.Row(124)[x]);
    return row;
  };
  T().BattleInputMode = 4;
  T().CombatValues[13] = 3;
  T().CombatValues[14] = 0;
  TutorialDrawBattle();
  const auto empty = gaugeRow();
  T().CombatValues[14] = 2;
  TutorialDrawBattle();
  // Proves that the sampled row sees the fill at all; without it the comparisons below could pass
  // on a row that never changes.
  EXPECT_NE(gaugeRow(), empty) << "a gauge two-thirds full shows";
  // With 0 needed there is no fraction to draw, so the clicks made must not matter.
  for (int16_t made : {0, 1, 2}) {
    T().CombatValues[13] = 0;
    T().CombatValues[14] = made;
    TutorialDrawBattle();
    EXPECT_EQ(gaugeRow(), empty) << made;
  }
}

// Drawn before its collisions, a shot acting this frame shows its last cell, which lies in
// the hit flashes' column of the battle sheet.
TEST_F(TutorialBattleTest, AShotActingThisFrameIsDrawnOnceFromTheFlashColumn) {
  // A centre of (116, 116) puts the corner at (100, 100), so screen pixel (105, 105) is the shot's
  // own pixel (5, 5).
  ShotAt(0, 116, 116);
  TutorialDrawBattle();
  // The expected colour belongs to sheet pixel (261, 21). The red byte wraps from 261 to 5, just
  // as the cast does.
  EXPECT_EQ(BackBuffer.Row(105)[105], gfx::ConvertRgb(gfx::Rgb(uint8_t(256 + 5), 16 + 5, 200)));
  // The box starts at x 150 and the shot is centred at 116, so the shield does not touch it. The
  // collision pass still ends the shot, which is why it is drawn only once.
  ShieldAtCentre();
  TutorialResolveCollisions();
  EXPECT_EQ(T().EnemyShots[0].Active, 0);
}

// The enemy's update puts its life back to the maximum, so wounds do not last from one frame to
// the next. Step 11 leaves the 3 points alone, and from then on damage adds up.
TEST_F(TutorialBattleTest, TheEnemyIsRefilledEachFrameUntilTheLessonEnds) {
  for (uint8_t step : {0, 3, 5, 10, 11}) {
    SCOPED_TRACE(int(step));
    TutorialBattleStep = step;
    T().EnemyHP = 3;
    T().EnemyState = 1;
    T().EnemyAttackFrame = 0;
    TutorialUpdateEnemy();
    EXPECT_EQ(T().EnemyHP, step == 11 ? 3 : T().EnemyMaxHP);
  }
}

TEST_F(TutorialBattleTest, AOneFrameKillWinsBeforeTheRefill) {
  WeaponTable[0].Attack = 250;
  // Set up again after the attack is raised, so that the battle starts from the stronger weapon.
  TutorialSetUpBattle(0);
  TutorialBattleStep = 4;
  SwingThroughEnemy();
  EXPECT_EQ(TutorialResolveCollisions(), 0);
  // The collision call does not refill, so a single blow that empties the life leaves it below 1
  // for the loop to see. The hit also counts for the lesson and moves step 4 to 6.
  EXPECT_LT(T().EnemyHP, 1);
  EXPECT_EQ(TutorialBattleStep, 6);
}

// Choice 0 is the given kind in every phase, with a 100 percent chance.
EnemyRecord EnemyChoosing(int16_t kind) {
  EnemyRecord e = PlainEnemy();
  for (size_t p = 0; p < 3; ++p) {
    e.AttackKinds(0, p) = uint8_t(kind);
    // A wait of 17 is easy to recognise: finding it in EnemyWait later shows that it came from the
    // chosen entry of this record.
    e.AttackWaits(0, p) = 17;
  }
  return e;
}

// New attacks are allowed in steps 0 and 2 and again in 11, and held back in the steps tried from
// 3 to 10. A held attack becomes a move in state 1 or 2 with no choice stored, but keeps the wait
// of the entry it replaced.
TEST_F(TutorialBattleTest, AttacksChosenInTheMiddleStepsBecomeMoves) {
  struct Case {
    uint8_t Step;
    int16_t Kind;
    bool Attacks;
  } cases[] = {{0, 0, true},   {2, 40, true}, {3, 0, false},  {3, 40, false}, {7, 2, false},
               {10, 0, false}, {11, 0, true}, {11, 40, true}, {5, 39, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Step) + " kind " + std::to_string(c.Kind));
    WriteEnemies({EnemyChoosing(c.Kind)});
    TutorialSetUpBattle(0);
    TutorialBattleStep = c.Step;
    // One frame of waiting is left, so the update that follows makes the choice.
    T().EnemyWait = 1;
    TutorialUpdateEnemy();
    if (c.Attacks) {
      EXPECT_EQ(T().EnemyState, 3);
      EXPECT_EQ(T().EnemyChoice, 0);
    } else {
      EXPECT_TRUE(T().EnemyState == 1 || T().EnemyState == 2);
      EXPECT_EQ(T().EnemyChoice, 255);
      EXPECT_EQ(T().EnemyWait, 17);
      EXPECT_EQ(T().EnemyAttackFrame, 0);
    }
  }
}

// The move replacing an attack draws as the ordinary move does: same target, same stream.
TEST_F(TutorialBattleTest, AHeldAttackMovesExactlyAsTheOrdinaryMove) {
  // The ordinary battle moves by kind 39, the tutorial by an attack that step 5 holds back. Both
  // start from the same seed, and the number drawn afterwards must also match, which shows that
  // the replacement used as many random draws.
  for (uint32_t seed : {3u, 11u, 25u, 40u}) {
    SCOPED_TRACE(seed);
    WriteEnemies({EnemyChoosing(39)});
    SetUpBattle(0);
    B().EnemyWait = 1;
    Randomize(seed);
    UpdateEnemy();
    const float ordinaryTarget = B().EnemyTargetX;
    const int16_t ordinaryState = B().EnemyState;
    const float ordinaryNext = Rnd();

    WriteEnemies({EnemyChoosing(0)});
    TutorialSetUpBattle(0);
    TutorialBattleStep = 5;
    T().EnemyWait = 1;
    Randomize(seed);
    TutorialUpdateEnemy();
    EXPECT_FLOAT_EQ(T().EnemyTargetX, ordinaryTarget);
    EXPECT_EQ(T().EnemyState, ordinaryState);
    EXPECT_FLOAT_EQ(Rnd(), ordinaryNext);
  }
}

// Holding back applies to the choice only. An attack already in state 4 still fires its shot, then
// returns to state 0 with the record's wait of 17.
TEST_F(TutorialBattleTest, AnAttackUnderWayWhenStepThreeBeginsRunsToItsEnd) {
  WriteEnemies({EnemyChoosing(0)});
  TutorialSetUpBattle(0);
  TutorialBattleStep = 3;
  T().EnemyChoice = 0;
  T().EnemyState = 4;
  T().EnemyAttackFrame = 0;
  TutorialUpdateEnemy();  // the attack's step fires on frame 1
  int shots = 0;
  for (const BattleShot& s : T().EnemyShots) shots += s.Active != 0;
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(T().EnemyState, 0);
  EXPECT_EQ(T().EnemyWait, 17);
}

// Even a magic skill of 40 gives no magic points here, and the right click leaves the player in
// aim mode with no circle begun.
TEST_F(TutorialBattleTest, ARightClickNeverStartsACircle) {
  GameState.SkillLevel[2] = 40;
  TutorialSetUpBattle(0);
  EXPECT_EQ(T().BattleMP, 0);
  EXPECT_EQ(T().BattleMaxMP, 0);
  Mouse(160, 120, 0, 1);
  TutorialUpdateAimMode();
  EXPECT_EQ(T().BattleInputMode, 0);
  EXPECT_EQ(CircleDrawing, 0);
}

// The mode is part of the case because step 4 shows one caption while charging and another in aim
// mode. Only the first line is compared, which is enough to tell the captions apart.
struct CaptionCase {
  uint8_t Step;
  int16_t Mode;
  int16_t Timer, TimerAfter;
  std::string FirstLine;  // empty: no caption
};

// The timer moves first and the caption is picked from the new value. In step 6, 118 becomes 119
// and keeps the first text, while 119 becomes 120 and already shows the second. 299 goes back to
// 0, so the two texts alternate for as long as the step lasts.
TEST_F(TutorialBattleTest, EachStepsTimerRuleComesBeforeItsCaption) {
  const std::vector<CaptionCase> cases = {
      {0, 0, 5, 5, "戦闘ではマウスのみを使います。"},
      {2, 0, 5, 5, "戦闘ではマウスのみを使います。"},
      {3, 0, 5, 5, "次に、敵に攻撃をしてみましょう。"},
      {4, 0, 55, 55, "マウスの左ボタンを離すとチャージをキャンセルします。"},
      {4, 1, 118, 119, "剣アイコンの下にあるゲージが"},
      {4, 1, 119, 120, "チャージはできましたか？"},
      {4, 1, 299, 0, "剣アイコンの下にあるゲージが"},
      {5, 0, 5, 5, "もう一度チャージをして、今度は敵を斬り付けましょう。"},
      {6, 0, 118, 119, "攻撃はできましたか？"},
      {6, 0, 119, 120, "次に逃走方法です。"},
      {6, 0, 299, 0, "攻撃はできましたか？"},
      {7, 4, 299, 0, "このまま左クリックを連打するとゲージが溜まります。"},
      {8, 4, 119, 0, "本来ならこれで逃走できますが、今回はやめておきましょう。"},
      {8, 4, 118, 119, "本来ならこれで逃走できますが、今回はやめておきましょう。"},
      {10, 0, 5, 6, "では、この敵を倒して先へ進んでください。"},
      {11, 0, 100, 100, ""},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Step) + " at " + std::to_string(c.Timer));
    TutorialBattleStep = c.Step;
    TutorialBattleStepTimer = c.Timer;
    T().BattleInputMode = c.Mode;
    const auto lines = AdvanceTutorialCaption();
    EXPECT_EQ(TutorialBattleStepTimer, c.TimerAfter);
    EXPECT_EQ(TutorialBattleStep, c.Step);
    EXPECT_EQ(lines.empty() ? std::string() : std::string(lines[0]), c.FirstLine);
  }
}

TEST_F(TutorialBattleTest, StepsNineAndTenShowTheirCaptionsForTheirFrames) {
  TutorialBattleStep = 9;
  TutorialBattleStepTimer = 0;
  // Runs of (step, first line) frame by frame.
  std::vector<std::pair<std::string, int>> runs;
  for (int frame = 0; frame < 800; ++frame) {
    // Read before the call, so a frame that moves the lesson on is counted under the step it began
    // in.
    const uint8_t step = TutorialBattleStep;
    const auto lines = AdvanceTutorialCaption();
    const std::string key =
        std::to_string(step) + (lines.empty() ? std::string() : " " + std::string(lines[0]));
    // Equal neighbouring frames are folded into one run with its length, so both the order of the
    // captions and their exact durations are compared.
    if (runs.empty() || runs.back().first != key) runs.push_back({key, 0});
    ++runs.back().second;
  }
  // Step 9 lasts 119 + 130 + 252 = 501 frames and step 10 another 100. Of the 800 frames, 199
  // remain for step 11, which shows no caption.
  const std::vector<std::pair<std::string, int>> expected = {
      {"9 ゲームを進めると魔導が使えるようになります。", 119},
      {"9 正しく魔導陣が描かれると魔導が発動します。", 130},
      {"9 戦闘チュートリアルは以上です。", 252},
      {"10 では、この敵を倒して先へ進んでください。", 100},
      {"11", 800 - 601}};
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(TutorialBattleStep, 11);
  EXPECT_EQ(TutorialBattleStepTimer, 100) << "step 11 leaves the timer where 10 left it";
}

TEST_F(TutorialBattleTest, CaptionsAreShadowedTextsOneLineApart) {
  TutorialBattleStep = 4;
  T().BattleInputMode = 1;
  TutorialBattleStepTimer = 0;
  // Clears the screen to black, so a pixel that is not 0 afterwards was drawn by the caption.
  FillRect(0, 0, 0, 0, 0, 320, 240);
  DrawTutorialCaption();
  const auto lit = [](int x, int y) { return BackBuffer.Row(y)[x] != 0; };
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    bool any = false;
    // The three lines start at rows 31, 47 and 63. A fourth would start at 79, and row 81 is
    // checked across the whole width to show that there is none.
    for (int y = 31 + 16 * n; y < 31 + 16 * n + 14; ++y)
      for (int x = 15; x < 120; ++x) any = any || lit(x, y);
    EXPECT_TRUE(any);
  }
  for (int x = 0; x < 320; ++x) EXPECT_FALSE(lit(x, 31 + 16 * 3 + 2)) << "no fourth line";
  // White over gray: some pixel of the first line is the pure white of the top text.
  bool white = false;
  for (int y = 31; y < 45; ++y)
    for (int x = 15; x < 120; ++x) white = white || BackBuffer.Row(y)[x] == 0xffff;
  EXPECT_TRUE(white);
}

// The sheet pixel (sx, sy), as the tutorial sheet of this fixture holds it.
uint16_t SheetPixel(int sx, int sy) {
  // Goes through the same 16-bit conversion as the loaded picture, so both sides lose the same
  // colour bits.
  return gfx::ConvertRgb(gfx::Rgb(uint8_t(sx), uint8_t(2 * sy), 50));
}

TEST_F(TutorialBattleTest, TheMousePictureFollowsTheStepAndTimer) {
  // What (5, 130), (5, 200) and (5, 220) show: the sheet columns of the picture at the top
  // and of the one at the bottom, or -1 for nothing there.
  struct Case {
    uint8_t Step;
    int16_t Timer;
    int Top, Bottom;
    bool Tall;  // the bottom picture reaches 96 rows (A, B, F)
  } cases[] = {
      {0, 0, 64, 64, true},     // A
      {2, 0, 64, 64, true},     // A
      {3, 0, 128, -1, false},   // C
      {4, 0, 128, 128, true},   // B
      {5, 0, 128, -1, false},   // C
      {6, 21, 64, 64, true},    // D and F
      {6, 20, 128, 64, true},   // C and F
      {6, 61, 64, 64, true},    // D and F
      {7, 4, 64, -1, false},    // D
      {7, 5, 128, -1, false},   // C
      {7, 12, 64, -1, false},   // D
      {8, 21, 64, -1, false},   // D
      {8, 20, 192, -1, false},  // E
      {9, 0, -1, -1, false},   {10, 0, -1, -1, false}, {11, 0, -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Step) + " at " + std::to_string(c.Timer));
    TutorialBattleStep = c.Step;
    TutorialBattleStepTimer = c.Timer;
    FillRect(0, 0, 0, 0, 0, 320, 240);
    DrawTutorialMouseHint();
    // Drawing the hint only reads the timer; advancing it is left to the caption call.
    EXPECT_EQ(TutorialBattleStepTimer, c.Timer);
    // Screen row 128 is the picture's row 0, so rows 130, 200 and 220 show sheet rows 2, 72 and
    // 92. Column 5 lies five pixels into the picture.
    EXPECT_EQ(BackBuffer.Row(130)[5], c.Top < 0 ? 0 : SheetPixel(c.Top + 5, 2));
    EXPECT_EQ(BackBuffer.Row(200)[5], c.Bottom < 0 ? 0 : SheetPixel(c.Bottom + 5, 72));
    EXPECT_EQ(BackBuffer.Row(220)[5],
              c.Tall ? SheetPixel((c.Bottom < 0 ? 0 : c.Bottom) + 5, 92) : 0);
    EXPECT_EQ(BackBuffer.Row(130)[70], 0) << "64 wide";
  }
}

// Life is the armour's durability plus one, so ending with 31 leaves 30. The running status timers
// set no magic seal afterwards, and the dragon's blood stays active for a later battle.
TEST_F(TutorialBattleTest, TheEndKeepsTheSealAndTheDragonsBlood) {
  GameStateType& g = GameState;
  g.EquippedArmour = 2;
  g.ArmourDurability[2] = 40;
  g.DragonBloodActive = 1;
  g.SkillLevel[2] = 2;  // a cap of 5
  TutorialSetUpBattle(0);
  T().BattleHP = 31;
  T().StatusTimers[3] = 1;
  T().StatusTimers[2] = 1;
  TutorialEndBattleEffects();
  EXPECT_EQ(g.ArmourDurability[2], 30);
  EXPECT_EQ(g.ArmourDecay[2], 1);
  EXPECT_EQ(g.MagicSealed, 0);
  EXPECT_EQ(g.DragonBloodActive, 1);
  EXPECT_EQ(g.MagicPoints, 1) << "the regain of at least one";
  g.SkillLevel[2] = 0;
  TutorialEndBattleEffects();
  EXPECT_EQ(g.MagicPoints, 0) << "capped by the magic skill";
}

// The record keeps its attack of 400, but the shot's damage and impact stop at 255 instead of
// wrapping to 144.
TEST_F(TutorialBattleTest, AStrongRecordIsClampedAndAMissingOneNamesTheFile) {
  EnemyRecord e = EnemyChoosing(40);
  e.Attack = 400;
  WriteEnemies({e});
  TutorialSetUpBattle(0);
  EXPECT_EQ(T().BattleEnemyData.Attack, 400);
  T().EnemyChoice = 0;
  T().EnemyState = 4;
  T().EnemyAttackFrame = 0;
  TutorialUpdateEnemy();
  const BattleShot& s = T().EnemyShots[0];
  ASSERT_EQ(s.Active, -1);
  EXPECT_EQ(s.Damage, 255);
  EXPECT_EQ(s.Impact, 255);
  try {
    // Only one record was written, so index 5 asks for data that is not there.
    TutorialSetUpBattle(5);
    ADD_FAILURE() << "no error";
  } catch (const DataError& err) {
    EXPECT_NE(std::string(err.what()).find("Data012.dlq"), std::string::npos) << err.what();
  }
}

// --- whole battles, frame by frame ---

class TutorialLoopTest : public TutorialBattleTest {
 protected:
  // Runs the battle with `each` called at every presented frame (its number from 1).
  int16_t Run(std::function<void(int32_t)> each, uint8_t kind = 0) {
    int32_t n = 0;
    // Counts from 1 in each run, whatever number the machine passes. The callback holds references
    // to locals of this call, so it is cleared again right after the battle.
    machine->OnFrame = [&](int32_t, const gfx::Surface&) { each(++n); };
    const int16_t r = RunTutorialBattle(kind);
    machine->OnFrame = nullptr;
    frames = n;
    return r;
  }
  int32_t frames = 0;
};

TEST_F(TutorialLoopTest, EscEndsTheLessonWithZeroAndTheNextBattleGoesOnFromItsStep) {
  GameState.EquippedArmour = 2;
  GameState.ArmourDurability[2] = 40;
  GameState.RepellentActive = 1;
  TutorialBattleStep = 6;
  TutorialBattleStepTimer = 10;
  std::string musicDuring;
  // Writing QuitToTitle stands in for the Esc key. It is set during frame 20, by which time the
  // timer has moved 19 times, from 10 to 29.
  EXPECT_EQ(Run([&](int32_t n) {
              if (n == 3) musicDuring = CurrentMusicName;
              if (n == 20) QuitToTitle = -1;
            }),
            0);
  EXPECT_EQ(musicDuring, "terror.mid");
  EXPECT_EQ(CurrentMusicName, "grave.mid");
  EXPECT_EQ(GameState.RepellentActive, 1) << "the repellent neither stops it nor is used up";
  EXPECT_EQ(TutorialBattleStep, 6);
  EXPECT_EQ(TutorialBattleStepTimer, 10 + 19);
  EXPECT_EQ(GameState.ArmourDurability[2], 40);
  EXPECT_EQ(ActiveBattle, &OrdinaryBattle);

  // The flag is still -1 from the first run and would end the second one as well. Step and timer
  // are deliberately not reset, since the lesson must resume where it stopped.
  QuitToTitle = 0;
  uint8_t seenStep = 255;
  Run([&](int32_t n) {
    if (n == 2) seenStep = TutorialBattleStep;
    if (n == 5) QuitToTitle = -1;
  });
  EXPECT_EQ(seenStep, 6);
}

// On map 099 grave.mid follows the battle; here the battle's own music is still the current one
// afterwards.
TEST_F(TutorialLoopTest, OnAreaSixTerrorPlaysAndNothingFollows) {
  GameState.CurrentMapName = "600.map";
  std::string musicDuring;
  Run([&](int32_t n) {
    if (n == 3) musicDuring = CurrentMusicName;
    if (n == 5) QuitToTitle = -1;
  });
  EXPECT_EQ(musicDuring, "terror.mid");
  EXPECT_EQ(CurrentMusicName, "terror.mid") << "no area music started after it";
}

TEST_F(TutorialLoopTest, TheHeavyArmourRegainsNothingHere) {
  GameState.EquippedArmour = 10;
  GameState.ArmourDurability[10] = 5;
  // Enemy attacks are held back in this step, so nothing wears the armour down either. After 400
  // frames, a durability of 5 means that none was regained.
  TutorialBattleStep = 5;  // no attacks
  Run([&](int32_t n) {
    if (n == 400) QuitToTitle = -1;
  });
  EXPECT_EQ(GameState.ArmourDurability[10], 5);
}

// The frame is drawn before its collisions, so a shot meets the shield box of this frame.
TEST_F(TutorialLoopTest, AShotMeetsTheShieldWhereThisFrameDrewIt) {
  GameState.EquippedShield = 2;
  GameState.EquippedArmour = 2;
  GameState.ArmourDurability[2] = 40;
  TutorialSetUpBattle(0);
  TutorialBattleStep = 0;
  int16_t hpAfter = 0;
  uint8_t stepAfter = 255;
  Run([&](int32_t n) {
    BattleStateType& b = TutorialBattleState;
    if (n == 2) {
      // Cursor, aim and shield are put on the same point, so the next frame finds nothing to move
      // and draws the box around the shot.
      CursorX = b.AimX = b.ShieldX = 100;
      CursorY = b.AimY = b.ShieldY = 100;
      b.ShieldBox = {240, 180, 262, 196};  // where the last frame drew it
      ShotAt(0, 100, 100);
      // Period 1 takes the shot from frame 7 to 8 on the next update. Tested against the old box
      // around (251, 188) it would miss the shield, hurt the player and leave the lesson at step
      // 0.
      b.EnemyShots[0].Frame = 7;
      b.EnemyShots[0].Period = 1;
    }
    if (n == 3) {
      hpAfter = b.BattleHP;
      stepAfter = TutorialBattleStep;
      QuitToTitle = -1;
    }
  });
  EXPECT_EQ(stepAfter, 1) << "blocked";
  // Still the full life: 40 from the armour and one of the player's own.
  EXPECT_EQ(hpAfter, 41);
}

TEST_F(TutorialLoopTest, WithoutAWeaponTheLessonWaitsAtStepThreeUntilEsc) {
  // 99 means no weapon, so the presses cannot start a charge, and step 3 waits for one. Attacks
  // are held back in that step too, so neither side can end the battle.
  GameState.EquippedWeapon = 99;
  WriteEnemies({EnemyChoosing(0)});
  TutorialSetUpBattle(0);
  TutorialBattleStep = 3;
  bool down = false;
  int attacks = 0;
  EXPECT_EQ(Run([&](int32_t n) {
              down = !down;  // presses in the middle of the screen
              machine->SetButtons(down, false);
              attacks += TutorialBattleState.EnemyState >= 3;
              if (n == 300) QuitToTitle = -1;
            }),
            0);
  EXPECT_EQ(TutorialBattleStep, 3);
  EXPECT_EQ(attacks, 0);
  EXPECT_EQ(TutorialBattleState.EnemyHP, TutorialBattleState.EnemyMaxHP);
}

TEST_F(TutorialLoopTest, ALossRunsTheGameOverAndReturnsOne) {
  // No armour: one hit point; a shot lands where no shield is.
  TutorialBattleStep = 0;
  bool shot = false;
  const int16_t r = Run([&](int32_t) {
    // Waits for aim mode before placing the shot and does so only once. Its damage of 5 exceeds
    // the single hit point, so one landing is enough.
    if (!shot && TutorialBattleState.BattleInputMode == 0) {
      ShotAt(0, 40, 40);
      TutorialBattleState.EnemyShots[0].Frame = 7;
      TutorialBattleState.EnemyShots[0].Period = 1;
      TutorialBattleState.EnemyShots[0].Damage = 5;
      shot = true;
    }
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_GT(frames, 40) << "the game-over frames ran";
}

// A kill in one frame wins in any step: the refill comes only with the next frame.
TEST_F(TutorialLoopTest, TheVictoryStopsTheMusicOnEveryMapAndPaysAsUsual) {
  struct Case {
    const char* Map;
    uint8_t Step, StepAfter;
  } cases[] = {{"099.map", 11, 11}, {"600.map", 11, 11}, {"099.map", 4, 6}, {"099.map", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Map) + " step " + std::to_string(c.Step));
    QuitToTitle = 0;
    GameState.CurrentMapName = c.Map;
    GameState.SkillPoints = 0;
    WeaponTable[0].Attack = 250;
    TutorialBattleStep = c.Step;
    // A marker that is neither a file name nor the empty name, so only the first frame after the
    // kill is recorded.
    std::string musicAfterKill = "unset";
    bool down = false;
    const int16_t r = Run([&](int32_t) {
      BattleStateType& b = TutorialBattleState;
      if (b.EnemyHP >= 1 && b.BattleInputMode == 0) {
        SwingThroughEnemy();
        // Three frames keep the swing going past the next update, so it is still active when the
        // collisions are resolved.
        b.SwingFrames = 3;
      }
      if (b.EnemyHP < 1 && musicAfterKill == "unset") musicAfterKill = CurrentMusicName;
      down = !down;  // clicks through the results panel
      machine->SetButtons(down, false);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(musicAfterKill, "") << "stopped";
    EXPECT_EQ(GameState.SkillPoints, 20);
    EXPECT_EQ(TutorialBattleStep, c.StepAfter);
  }
}

}  // namespace
}  // namespace battle_test
