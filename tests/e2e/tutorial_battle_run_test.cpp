// The tutorial battle on the sample installation, played with the mouse from a new game
// standing on the tutorial map: the whole lesson, the kill and the results; Esc mid-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "battle/tutorial_battle.h"
#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "dungeon/wandering_enemies.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/object_models.h"
#include "shell/sound.h"
#include "support/golden_png.h"
#include "tutorial_fighter.h"
#include "world/new_game.h"

namespace driver_test {
namespace {

// Plays the tutorial battle from a scripted list of steps. Each test first queues its steps,
// callbacks that look at the battle's global state and move the mouse or check values, and only
// then calls Fight(), which sets up the map and runs the battle under them. Waiting steps hold the
// queue until their condition is true, so the order of the calls is the order of the lesson. What
// the battle returned and the music it left are checked after Fight().
class TutorialBattleRun : public DriverRun {
 protected:
  // The tutorial map as its own start leaves it: "099.map" loaded, its pictures in slot 8.
  void Fight() {
    // The battle's return value and the music name are stored inside the run, right after the
    // battle ends, so the test body can check them once Fight() is back.
    RunScreen(
        [&] {
          InitNewGame();
          GameState.PlayerTileX = 9;
          GameState.PlayerTileY = 12;
          GameState.PlayerFacing = 3;
          LoadObjectModels();
          LoadMap("099.map");
          InitExploration();
          CreatePictureSurface(8, 256, 96);
          LoadPictureToSurface(8, "tutorial00.bmp", 0, 0, 256, 96);
          CursorX = 160;
          CursorY = 120;
          uint8_t kind = MapEnemies[0].Kind;
          result = RunTutorialBattle(kind);
          music = CurrentMusicName;
        },
        8000);
  }

  static BattleStateType& T() { return TutorialBattleState; }
  static float EnemyCentreX() { return T().EnemyX + T().EnemyWidth / 2.0f; }

  bool Toward(float x, float y) { return MouseToward(machine, x, y); }
  // A player step that acts at every frame until it reports done.
  void Drive(const std::string& what, std::function<bool()> act) { WaitFor(what, std::move(act)); }
  // One thing done at one frame; the next step waits for the frame after.
  void Once(const std::string& what, std::function<void()> act) {
    // The flag is shared because the callback outlives this call and may be copied. The first look
    // acts and returns false, the second finds the flag set and returns true.
    auto done = std::make_shared<bool>(false);
    Drive(what, [act, done] {
      if (*done) return true;
      act();
      *done = true;
      return false;
    });
  }
  // The picture is compared in the step right after the wait. Conditions that use == match a
  // single frame or timer value, so the steps queued before must finish ahead of it.
  void Golden(const std::string& what, std::function<bool()> when, const std::string& file) {
    WaitFor(what, std::move(when));
    Then("frame " + file, [this, file] { golden::ExpectMatchesGolden(Picture(), "e2e/" + file); });
  }

  std::function<bool()> BlockThree() { return BlockThreeShots(machine); }
  std::function<bool()> ChargeAndCut(std::function<bool()> done) {
    // The namespace has to be written out: inside the class the plain name finds this one-argument
    // member and hides the free function.
    return driver_test::ChargeAndCut(machine, std::move(done));
  }

  // Starts at a value other than the expected 0, so a run that stores no result fails the check.
  int16_t result = -1;
  std::string music;
};

TEST_F(TutorialBattleRun, TheWholeLessonWithTheMouseThenTheKill) {
  // Shared by two callbacks that run later: one stores the frame number, the other counts from it.
  // If the white frame is 20, the picture is taken at 30.
  auto white = std::make_shared<int32_t>(0);
  WaitFor("the white frame", [this, white] {
    *white = Frame();
    return true;
  });
  Golden(
      "step 0's caption", [this, white] { return Frame() == *white + 10; }, "tutorial_step0.png");
  Then("still step 0", [] { EXPECT_EQ(TutorialBattleStep, 0); });
  Then("terror plays", [] { EXPECT_EQ(CurrentMusicName, "terror.mid"); });
  Drive("three shots blocked", BlockThree());
  Then("step 3", [] { EXPECT_EQ(TutorialBattleStep, 3); });
  // A charge, released; another, swung away from the enemy.
  Drive("to the upper left", [this] { return Toward(60, 50); });
  Once("press", [this] { machine->SetButtons(true, false); });
  Golden(
      "charging",
      [] {
        return TutorialBattleStep == 4 && T().BattleInputMode == 1 && TutorialBattleStepTimer == 10;
      },
      "tutorial_step4_charging.png");
  Once("release", [this] { machine->SetButtons(false, false); });
  Then("cancelled in step 4", [] {
    EXPECT_EQ(T().BattleInputMode, 0);
    EXPECT_EQ(TutorialBattleStep, 4);
  });
  Once("press again", [this] { machine->SetButtons(true, false); });
  // The swing away must start from a full charge, the same condition ChargeAndCut waits for before
  // it cuts.
  WaitFor("full", [] { return T().BattleInputMode == 1 && T().ChargeValue == T().ChargeMax; });
  Drive("swing away", [this] {
    // The step is looked at before the mouse moves, so no further move is sent in the frame that
    // finds step 5.
    if (TutorialBattleStep == 5) return true;
    machine->MoveMouse(-40, -40);
    return false;
  });
  Once("release", [this] { machine->SetButtons(false, false); });
  Then("missed: step 5", [] {
    EXPECT_EQ(TutorialBattleStep, 5);
    EXPECT_EQ(T().EnemyState == 3 || T().EnemyState == 4, false) << "no attack is prepared";
  });
  // A charge and a hit.
  Drive("charge and hit", ChargeAndCut([] { return TutorialBattleStep == 6; }));
  Then("hit: step 6, the enemy whole again", [] { EXPECT_EQ(TutorialBattleStepTimer, 0); });
  Golden(
      "step 6", [] { return TutorialBattleStep == 6 && TutorialBattleStepTimer == 30; },
      "tutorial_step6.png");
  Then("refilled", [] { EXPECT_EQ(T().EnemyHP, T().EnemyMaxHP); });
  // The edge, the gauge and the right click.
  Drive("to the edge", [this] { return T().BattleInputMode == 0 && Toward(3, 120); });
  Once("press at the edge", [this] { machine->SetButtons(true, false); });
  Once("release", [this] { machine->SetButtons(false, false); });
  WaitFor("escaping", [] { return TutorialBattleStep == 7 && T().BattleInputMode == 4; });
  ClickUntil("the gauge filled", [] { return TutorialBattleStep == 8; });
  // Filling the gauge moves the lesson on to step 8 but leaves the mode at 4, so the right click
  // below still has an escape to cancel.
  Then("still in the battle", [] {
    EXPECT_EQ(T().BattleInputMode, 4);
    EXPECT_EQ(T().CombatValues[14], 1);
  });
  Golden(
      "step 8", [] { return TutorialBattleStep == 8 && TutorialBattleStepTimer == 30; },
      "tutorial_step8.png");
  RightClickUntil("cancelled", [] { return TutorialBattleStep == 9; });
  Golden(
      "step 9's last caption",
      [] { return TutorialBattleStep == 9 && TutorialBattleStepTimer == 300; },
      "tutorial_step9_last.png");
  WaitFor("the lesson over", [] { return TutorialBattleStep == 11; });
  // The fight itself.
  Drive("to the enemy", [this] { return Toward(EnemyCentreX(), 100); });
  Drive("the kill", ChargeAndCut([] { return T().EnemyHP < 1; }));
  auto killed = std::make_shared<int32_t>(0);
  Then("killed", [this, killed] { *killed = Frame(); });
  // With the kill seen at frame 500, this first holds at frame 541.
  WaitFor("the enemy gone", [this, killed] { return Frame() > *killed + 40; });
  for (int i = 0; i < 4; ++i) {
    Click();
    // True at the first look; it only puts a wait between one click and the next.
    WaitFor("a frame", [] { return true; });
  }
  Fight();
  // Leaving with Esc gives 0 as well, so it is the step and the kill count below that tell the win
  // apart.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(TutorialBattleStep, 11);
  EXPECT_EQ(GameState.SkillPoints, 5);
  EXPECT_EQ(GameState.KillCount, 1);
  EXPECT_EQ(music, "grave.mid");
  EXPECT_GE(GameState.ArmourDurability[0], 1);
  EXPECT_LE(GameState.ArmourDurability[0], 50);
}

TEST_F(TutorialBattleRun, EscInMidLessonReturnsZeroAndKeepsTheStep) {
  Drive("three shots blocked", BlockThree());
  Drive("to the upper left", [this] { return Toward(60, 50); });
  Once("press", [this] { machine->SetButtons(true, false); });
  WaitFor("charging", [] { return TutorialBattleStep == 4; });
  // The button is still held here, so Esc arrives during a charge in step 4.
  Press(kKeyEsc);
  Fight();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(TutorialBattleStep, 4);
  EXPECT_EQ(music, "grave.mid");
  EXPECT_EQ(GameState.KillCount, 0);
}

}  // namespace
}  // namespace driver_test
