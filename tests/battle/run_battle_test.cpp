// Whole battles on the headless backend with a scripted mouse and keyboard.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "battle/battle.h"
#include "battle_fixture.h"
#include "dungeon/wandering_enemies.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/view3d.h"
#include "world/areas.h"

namespace battle_test {
namespace {

// Runs whole battles with the player's input scripted by presented frame. After each frame the
// machine calls OnFrame, which counts it and runs the action stored for that number, so a battle
// meets the new mouse or key state after that frame. A battle test prepares game state, enemy
// records and script before RunBattle, which returns only when the battle is over. The tests read
// 0 as won or quit, 1 as lost and 2 as escaped or repelled; QuitToTitle tells a quit from a win.
class RunBattleTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    folder->Write("pic/gameover.bmp", test_support::Bmp24(208, 288, [](int32_t, int32_t) {
                    return test_support::RgbTriple{200, 0, 0};
                  }));
    CursorX = 160;
    CursorY = 120;
    machine->OnFrame = [this](int32_t n, const gfx::Surface&) {
      ++presented;
      // A battle that would hang is quit here and leaves QuitToTitle at -1, so a test that expects
      // 0 there fails instead of waiting for ever.
      if (n == 400) machine->SetKey(0x01, true);  // no run outlasts this
      auto it = script.find(n);
      if (it != script.end()) it->second();
    };
  }
  // What the player does after presented frame n.
  void At(int32_t n, std::function<void()> act) { script[n] = std::move(act); }
  // Presses after frame n + every * i and releases one frame later: ClickFrom(6, 4) presses after
  // 6, 8, 10 and 12. A frame holds one action and a later At replaces it, so with every at 1 the
  // next press would overwrite the release.
  void ClickFrom(int32_t n, int count, int32_t every = 2) {
    for (int i = 0; i < count; ++i) {
      At(n + every * i, [this] { machine->SetButtons(true, false); });
      At(n + every * i + 1, [this] { machine->SetButtons(false, false); });
    }
  }
  // Moves the cursor to the left edge, 40 pixels a poll from x 160.
  void ToLeftEdge() {
    for (int32_t n = 1; n <= 4; ++n) At(n, [this] { machine->MoveMouse(-40, 0); });
  }
  std::vector<std::string> MusicPlayed() {
    std::vector<std::string> out;
    for (const audio::AudioCall& c : machine->Recorder().Calls()) {
      if (c.What == audio::AudioCall::kPlayMusic) out.push_back(c.File);
    }
    return out;
  }

  std::map<int32_t, std::function<void()>> script;
  int32_t presented = 0;
};

TEST_F(RunBattleTest, TheRepellentSpendsItselfInsteadOfABattle) {
  GameState.RepellentActive = 1;
  EXPECT_EQ(RunBattle(0), 2);
  EXPECT_EQ(GameState.RepellentActive, 0);
  EXPECT_EQ(TickerLines[0].Text, "魔除けのポプリの効果がなくなった。");
  EXPECT_EQ(presented, 0);
  EXPECT_TRUE(MusicPlayed().empty());
}

TEST_F(RunBattleTest, ASwordSwingWinsAndThePanelCountsTheReward) {
  EnemyRecord e = PlainEnemy();
  // One hit point, so that any hit of the swing below kills.
  e.HP = 1;
  WriteEnemies({e});
  GameState.EquippedWeapon = 0;
  GameState.StoryStage = 1;
  GameState.SkillPoints = 150;
  CursorY = 190;
  // The swing is a press after frame 2, a 20 pixel move while held after frame 5, and the release
  // after frame 6.
  At(2, [this] { machine->SetButtons(true, false); });
  At(5, [this] { machine->MoveMouse(20, 0); });
  At(6, [this] { machine->SetButtons(false, false); });
  ClickFrom(60, 4, 3);
  EXPECT_EQ(RunBattle(0), 0);
  EXPECT_EQ(QuitToTitle, 0);  // the panel ended by its clicks
  EXPECT_EQ(GameState.SkillPoints, 170);
  EXPECT_EQ(GameState.KillCount, 1);
  EXPECT_EQ(GameState.ExperienceTotal, 20);
  EXPECT_EQ(GameState.SwordUseCount, 1);
  EXPECT_GE(GameState.MaxDamage, 1);
  EXPECT_EQ(MusicPlayed(), (std::vector<std::string>{"terror.mid", "grave.mid"}));
  EXPECT_GT(B().BattleEndTime, B().BattleStartTime);
}

TEST_F(RunBattleTest, AShotThatHitsThePlayerWithoutArmourLosesTheBattle) {
  EnemyAttackTable[0].Steps[0].FramePeriod = 1;
  EnemyAttackTable[0].Steps[0].VelocityX = 0;
  EnemyRecord e = PlainEnemy();
  e.AttackKinds(0, 0) = 0;
  WriteEnemies({e});
  // No input is scripted: the enemy's shot alone has to end the battle, well before the Esc of
  // frame 400.
  EXPECT_EQ(RunBattle(0), 1);
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_GE(GameState.DamageTakenTotal, 1);
}

TEST_F(RunBattleTest, EdgeClicksEscapeAndTheEnemyFramesStayLow) {
  MapEnemies[3].Active = -1;
  EnemyFrames[3] = RMEngine.CreateFrame(SceneFrame);
  EnemyFrames[3].SetPosition(SceneFrame, 12, 0.5f, 20);
  ToLeftEdge();
  ClickFrom(6, 4);  // the first press enters the mode, three count
  EXPECT_EQ(RunBattle(0), 2);
  EXPECT_EQ(QuitToTitle, 0);
  EXPECT_EQ(GameState.EscapeCount, 1);
  EXPECT_FLOAT_EQ(EnemyFrames[3].GetPosition(SceneFrame).y, 0.5f - 90);
  // The presses fall after frames 6, 8, 10 and 12; the last three count, and no frame follows the
  // third of them.
  EXPECT_EQ(presented, 12);  // the white frame, then frames until the fourth press
}

TEST_F(RunBattleTest, TheBattleRunsOnItsOwnStateAfterAnotherInstance) {
  BattleStateType other;
  // Points away from the ordinary battle, so RunBattle has to set the pointer back itself;
  // otherwise it would fill other and leave a pointer to a dead local.
  ActiveBattle = &other;
  At(3, [this] { machine->SetKey(0x01, true); });
  RunBattle(0);
  EXPECT_EQ(ActiveBattle, &OrdinaryBattle);
  EXPECT_EQ(OrdinaryBattle.EnemyMaxHP, 50);
  EXPECT_EQ(other.EnemyMaxHP, 0);
}

TEST_F(RunBattleTest, EscMidBattleCarriesTheDurabilityBack) {
  GameState.EquippedArmour = 2;
  GameState.ArmourDurability[2] = 30;
  GameState.ArmourDecay[2] = 0;
  At(4, [this] { machine->SetKey(0x01, true); });
  // Esc gives 0 just as a win does; QuitToTitle at -1 and no kill show that it was a quit.
  EXPECT_EQ(RunBattle(0), 0);
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(GameState.ArmourDurability[2], 30);
  EXPECT_EQ(GameState.KillCount, 0);
}

TEST_F(RunBattleTest, AnEnemyWithoutEscapeClicksCannotBeFled) {
  EnemyRecord e = PlainEnemy();
  e.EscapeClicks = 0;
  WriteEnemies({e});
  ToLeftEdge();
  // Six presses, two more than are enough to escape in the test above; Esc after frame 20 then
  // ends the battle.
  ClickFrom(6, 6);
  At(20, [this] { machine->SetKey(0x01, true); });
  EXPECT_EQ(RunBattle(0), 0);
  EXPECT_EQ(GameState.EscapeCount, 0);
}

TEST_F(RunBattleTest, WaterAreasLoopTheWaterAtTheirOwnVolume) {
  ConfigRecord.EffectVolume = 40;
  // With EffectVolume 40 the factors 60 and 90 give -2600 and -1400 centibels.
  for (auto [map, centibels] :
       {std::pair{"c01.map", 40 * 60 - 5000}, {"d01.map", 40 * 90 - 5000}}) {
    SCOPED_TRACE(map);
    machine->Recorder().ClearCalls();
    // Both areas play water.mid, so the name left by the first pass is cleared to let the second
    // start afresh.
    CurrentMusicName.clear();
    PlayAreaMusic(map);
    bool looped = false, volume = false;
    for (const audio::AudioCall& c : machine->Recorder().Calls()) {
      // Each match overwrites the flag, so the last volume set on slot 31 decides.
      if (c.What == audio::AudioCall::kSetSoundVolume && c.Slot == 31)
        volume = c.Centibels == centibels;
      if (c.What == audio::AudioCall::kPlaySound && c.Slot == 31) looped = c.Looped;
    }
    EXPECT_TRUE(volume);
    EXPECT_TRUE(looped);
    EXPECT_EQ(MusicPlayed(), std::vector<std::string>{"water.mid"});
  }
}

}  // namespace
}  // namespace battle_test
