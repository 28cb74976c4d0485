// Battles the way the game starts them: a journal page planted on "000.map", continued
// from the title, and a step onto the cell of a wandering enemy.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "battle/battle.h"
#include "common/record_io.h"
#include "driver_run.h"
#include "dungeon/wandering_enemies.h"
#include "shell/view3d.h"
#include "world/journal.h"

namespace driver_test {
namespace {

// Runs the whole program from the title with input scripted per frame. Each test first writes a
// page and the journal index into the test's folder, then lines up its waits, clicks and key
// presses, and these are played only while RunGameToEnd runs. So the page must be written and
// every step given before that call. PlayBattle adds a second player that reads the battle's state
// and works the mouse for as long as a battle is on. The checks inside Then look at the game's
// globals while it is still running.
class BattleContact : public DriverRun {
 public:
  // A page saved on "000.map" at (9, 16) facing +z, the slime of slot 3 one cell ahead.
  void WriteMapPage(const std::function<void(GameStateType&)>& tweak = {}) {
    GameStateType g;
    g.CurrentMapName = "000.map";
    g.StoryStage = 1;
    g.SkillLevel = {10, 4, 4, 2};
    g.BagExtent = 3;
    g.BagGrid.Items.fill(-1);
    g.EquippedWeapon = 2;
    g.EquippedShield = 0;
    g.EquippedAccessory = 99;
    g.EquippedArmour = 1;
    g.ArmourDurability[1] = 40;
    g.MagicPoints = 3;
    g.PlayerTileX = 9;
    g.PlayerTileY = 16;
    g.PlayerFacing = 3;
    // Runs after the defaults and before the bytes are taken, so a test can override any field
    // above.
    if (tweak) tweak(g);
    folder->Write("save/save01.dlq", GameStateFileBytes(g));
    JournalIndexType index;
    // Entry 1 of the three arrays describes the one page in use, the same page as save01.dlq and
    // CurrentJournalPage; the other entries stay at 255 or 0.
    index.JournalPageChapters = {255, 1, 255, 255, 255};
    index.JournalPageLocations = {255, 0, 255, 255, 255};
    index.JournalPageLevels = {0, 2, 0, 0, 0};
    index.CurrentJournalPage = 1;
    folder->Write("save/savedata.dlq", RecordBytes(index));
  }
  static bool InBattle() { return OrdinaryBattle.BattleStartTime != 0; }
  // Continues the page and steps forward until a wandering enemy is met.
  void ContinueIntoBattle() {
    WaitFor("title", OnTitle);
    WaitFor("glide", [] { return GlideIndex == 255; });
    Click();
    WaitFor("pages", OnContinueScreen);
    ClickAt(160, 112);
    WaitFor("exploring", Exploring);
    Then("step forward", [this] { machine->SetKey(kKeyUp, true); });
    WaitFor("a contact", InBattle);
    // The key has been held since the step forward; left down, it would walk the player on once
    // the battle is over.
    Then("", [this] { machine->SetKey(kKeyUp, false); });
  }
  void QuitFromTitle() {
    WaitFor("title", OnTitle);
    ClickAt(60, 224);
  }
  // A player of the battle itself, after the driver's steps of each frame.
  void PlayBattle(std::function<void(const BattleStateType&)> play) {
    // The handler set before is kept and called first, so the driver's steps still advance during
    // a battle and play has the last word on the mouse in that frame.
    auto inner = machine->OnFrame;
    machine->OnFrame = [inner, play](int32_t n, const gfx::Surface& picture) {
      inner(n, picture);
      if (InBattle()) play(OrdinaryBattle);
    };
  }
};

TEST_F(BattleContact, EscapedByEdgeClicksTheEnemyCoolsDownLowered) {
  WriteMapPage();
  ContinueIntoBattle();
  MoveTo(2, 120);
  for (int i = 0; i < 4; ++i) Click();  // the first press opens the escape, three count
  WaitFor("exploring again", [] { return !InBattle() || Exploring(); });
  WaitFor("exploring", Exploring);
  Then("escaped", [] {
    EXPECT_EQ(GameState.EscapeCount, 1);
    // The armour keeps the battle's HP less one: 41 HP left means a durability of 40.
    EXPECT_EQ(GameState.ArmourDurability[1], OrdinaryBattle.BattleHP - 1);
    int cooling = 0;
    for (size_t i = 0; i < MapEnemies.size(); ++i) {
      // Active is -1 for an enemy still on the map; those without a cool-down were not met, which
      // leaves the one escaped from.
      if (MapEnemies[i].Active != -1 || MapEnemies[i].Cooldown == 0) continue;
      ++cooling;
      EXPECT_GT(MapEnemies[i].Cooldown, 90);
      // Frozen while it cools down: 100 units lowered, 10 raised again.
      EXPECT_LT(EnemyFrames[i].GetPosition(SceneFrame).y, -80.0f) << i;
    }
    EXPECT_EQ(cooling, 1);
  });
  Press(kKeyEsc);
  QuitFromTitle();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(BattleContact, WonWithTheSwordTheEnemyIsGone) {
  WriteMapPage();
  // Phases: 0 aims, 1 presses, 2 holds and then swings, 3 lets go, 9 is after the win. The lambda
  // holds these by reference, which works because RunGameToEnd returns before they go out of
  // scope.
  int phase = 0, wait = 0, tick = 0;
  PlayBattle([&](const BattleStateType& b) {
    if (GameState.KillCount != 0) {  // over: the driver's steps go on alone
      // Lets go of the buttons once only; doing so on every frame would undo the clicks the
      // driver's steps make later.
      if (phase != 9) machine->SetButtons(false, false);
      phase = 9;
      return;
    }
    ++tick;
    if (b.BattleEndTime != 0) {  // the results panel: click it away
      machine->SetButtons(tick % 6 == 0, false);
      return;
    }
    // Moves at most 40 a frame on each axis and reports arrival from the gap before the move: a
    // gap of 100 takes moves of 40, 40 and 20, and the next call returns true.
    const auto toward = [&](float x, float y) {
      const int dx = int(std::lround(x - CursorX)), dy = int(std::lround(y - CursorY));
      machine->MoveMouse(std::clamp(dx, -40, 40), std::clamp(dy, -40, 40));
      return std::abs(dx) <= 1 && std::abs(dy) <= 1;
    };
    switch (phase) {
      case 0:  // in front of the enemy's middle
        // The swing goes 30 to the right, so it starts 15 left of the middle: for an enemy at 100
        // with a width of 60 it runs from 115 to 145.
        if (toward(b.EnemyX + b.EnemyWidth / 2.0f - 15, b.EnemyY + b.EnemyHeight / 2.0f)) phase = 1;
        break;
      case 1:
        machine->SetButtons(true, false);
        wait = 0;
        phase = 2;
        break;
      case 2:
        // Counted from the frame after the press, with the button still down; the release waits
        // for the next frame.
        if (++wait == 7) {
          machine->MoveMouse(30, 0);
          phase = 3;
        }
        break;
      default:
        machine->SetButtons(false, false);
        // A new stroke is aimed only after the battle has left the sword's input mode.
        if (b.BattleInputMode == 0) phase = 0;
        break;
    }
  });
  ContinueIntoBattle();
  WaitFor("won and exploring", [] { return GameState.KillCount == 1 && Exploring(); });
  Then("the enemy is gone", [] {
    EXPECT_EQ(QuitToTitle, 0);
    EXPECT_GT(GameState.SkillPoints, 0);
    int active = 0;
    for (const WanderingEnemy& e : MapEnemies) active += e.Active == -1;
    EXPECT_EQ(active, 7);  // of the eight placed
  });
  Press(kKeyEsc);
  QuitFromTitle();
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(BattleContact, LostWithoutArmourGoesToTheTitle) {
  WriteMapPage([](GameStateType& g) {
    g.EquippedArmour = 99;
    g.EquippedShield = 99;
  });
  ContinueIntoBattle();
  WaitFor("back at the title", OnTitle);
  Then("lost", [] {
    EXPECT_LT(OrdinaryBattle.BattleHP, 1);
    EXPECT_EQ(GameState.KillCount, 0);
  });
  ClickAt(60, 224);
  EXPECT_EQ(RunGameToEnd(), 0);
}

TEST_F(BattleContact, TheRepellentTurnsAwayTheFirstContact) {
  WriteMapPage([](GameStateType& g) { g.RepellentActive = 1; });
  // The steps of ContinueIntoBattle are spelled out here because that method waits for a battle,
  // and this contact starts none.
  WaitFor("title", OnTitle);
  WaitFor("glide", [] { return GlideIndex == 255; });
  Click();
  WaitFor("pages", OnContinueScreen);
  ClickAt(160, 112);
  WaitFor("exploring", Exploring);
  Then("step forward", [this] { machine->SetKey(kKeyUp, true); });
  WaitFor("repelled", [] { return GameState.RepellentActive == 0; });
  Then("no battle, a cool-down", [this] {
    machine->SetKey(kKeyUp, false);
    EXPECT_FALSE(InBattle());
    bool cooling = false;
    for (const WanderingEnemy& e : MapEnemies)
      cooling = cooling || (e.Active == -1 && e.Cooldown > 0);
    EXPECT_TRUE(cooling);
  });
  Press(kKeyEsc);
  QuitFromTitle();
  EXPECT_EQ(RunGameToEnd(), 0);
}

}  // namespace
}  // namespace driver_test
