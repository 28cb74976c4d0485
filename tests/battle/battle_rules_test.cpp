// Rules of the ordinary battle held where they act: whole battles on the headless backend
// with a scripted mouse, and single frames of the battle picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle_fixture.h"
#include "common/random.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace battle_test {
namespace {

using audio::AudioCall;

class BattleRulesTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    folder->Write("sound/divined_terror.mid", test_support::TinyMidi());
    CursorX = 160;
    CursorY = 120;
    OrdinaryBattle.BattleEndTime = 0;
    machine->OnFrame = [this](int32_t, const gfx::Surface&) {
      ++frame;
      if (frame == lastFrame) machine->SetKey(0x01, true);  // no run outlasts this
      if (everyFrame) everyFrame(frame);
      auto it = script.find(frame);
      if (it != script.end()) it->second();
    };
  }
  // What the player does after frame n of the battle (the white frame is 1).
  void At(int32_t n, std::function<void()> act) { script[n] = std::move(act); }
  // A battle of its own: the script, the frame count and the keys start afresh after it.
  int16_t Run() {
    frame = 0;
    const int16_t result = RunBattle(0);
    script.clear();
    machine->SetKey(0x01, false);
    machine->SetButtons(false, false);
    return result;
  }
  // One swing across an enemy of 1 hit point.
  void ScriptOneSwing() {
    EnemyRecord e = PlainEnemy();
    e.HP = 1;
    WriteEnemies({e});
    GameState.EquippedWeapon = 0;
    CursorX = 160;
    CursorY = 190;
    At(2, [this] { machine->SetButtons(true, false); });
    At(5, [this] { machine->MoveMouse(20, 0); });
    At(6, [this] { machine->SetButtons(false, false); });
  }
  // The swing, then four clicks through the results panel.
  void ScriptOneSwingWin() {
    ScriptOneSwing();
    for (int i = 0; i < 4; ++i) {
      At(60 + 3 * i, [this] { machine->SetButtons(true, false); });
      At(61 + 3 * i, [this] { machine->SetButtons(false, false); });
    }
  }
  std::vector<AudioCall> MusicCalls() {
    std::vector<AudioCall> out;
    for (const AudioCall& c : machine->Recorder().Calls()) {
      if (c.What == AudioCall::kPlayMusic || c.What == AudioCall::kStopMusic) out.push_back(c);
    }
    return out;
  }
  static uint16_t Screen(int x, int y) { return BackBuffer.Row(y)[x]; }
  static uint16_t Sheet(int x, int y) { return PictureSlot[3].Row(y)[x]; }
  static uint16_t Colour(uint8_t r, uint8_t g, uint8_t b) {
    return gfx::ConvertRgb(gfx::Rgb(r, g, b));
  }

  std::map<int32_t, std::function<void()>> script;
  std::function<void(int32_t)> everyFrame;
  int32_t frame = 0;
  int32_t lastFrame = 400;
};

TEST_F(BattleRulesTest, DecayWearsTheArmourDownToOneHitPointAndNoFurther) {
  GameState.EquippedArmour = 2;
  GameState.ArmourDurability[2] = 3;
  GameState.ArmourDecay[2] = 1;
  std::vector<int16_t> hp;
  everyFrame = [&](int32_t) { hp.push_back(B().BattleHP); };
  EXPECT_EQ(Run(), 0);  // ended by Esc
  ASSERT_FALSE(hp.empty());
  EXPECT_EQ(hp.front(), 4);
  EXPECT_EQ(*std::min_element(hp.begin(), hp.end()), 1);
  // A frame takes at most one point: the loss comes now and then, not all at once.
  for (size_t i = 1; i < hp.size(); ++i) EXPECT_LE(hp[i - 1] - hp[i], 1) << i;
  EXPECT_GT(std::find(hp.begin(), hp.end(), 1) - hp.begin(), 30);  // three losses at 1 in 50
  EXPECT_EQ(GameState.ArmourDurability[2], 0);
  EXPECT_EQ(GameState.ArmourDecay[2], 1);
}

TEST_F(BattleRulesTest, TheBarrierRunsOutEightyFramesAfterItIsCast) {
  // The barrier spell recognised after frame 1, with its short delay.
  At(1, [this] {
    B().SpellSlot = 10;
    B().SpellCounter = -5;
  });
  std::vector<int16_t> timer;
  everyFrame = [&](int32_t) { timer.push_back(B().BarrierTimer); };
  lastFrame = 120;
  Run();
  const auto cast = std::find(timer.begin(), timer.end(), 80);
  ASSERT_NE(cast, timer.end());
  for (int i = 0; i <= 80; ++i) EXPECT_EQ(cast[i], 80 - i) << i;
  EXPECT_EQ(timer.back(), 0);
}

TEST_F(BattleRulesTest, TheRewardIsDoubledByTheAccessoryAndTripledByTheTitle) {
  struct Case {
    uint8_t Accessory;
    uint8_t Title;
    int32_t Reward;
  };
  for (const Case& c :
       {Case{99, 0, 20}, Case{8, 0, 40}, Case{7, 2, 60}, Case{8, 2, 120}, Case{9, 1, 20}}) {
    SCOPED_TRACE(testing::Message()
                 << "accessory " << int(c.Accessory) << ", title " << int(c.Title));
    GameState.EquippedAccessory = c.Accessory;
    GameState.TitleState[1] = c.Title;
    GameState.SkillPoints = 150;
    GameState.ExperienceTotal = 0;
    ScriptOneSwingWin();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(QuitToTitle, 0);
    EXPECT_EQ(GameState.SkillPoints, 150 + c.Reward);
    EXPECT_EQ(GameState.ExperienceTotal, c.Reward);
  }
}

TEST_F(BattleRulesTest, TheStoneShieldBreaksAfterAVictoryWhileItsSuccessorIsNotYetTaken) {
  struct Case {
    uint8_t Successor;  // ShieldState of the successor
    bool Breaks;
  };
  for (const Case& c : {Case{0, true}, Case{3, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(testing::Message() << "successor state " << int(c.Successor));
    GameState.EventVars[30] = 1000;
    GameState.ShieldState[3] = 1;
    GameState.ShieldState[11] = c.Successor;
    GameState.EquippedShield = 3;
    GameState.BagExtent = 3;
    GameState.BagGrid(2, 1) = 103;
    ScriptOneSwingWin();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(GameState.EventVars[30], c.Breaks ? 1001 : 1000);
    EXPECT_EQ(GameState.EquippedShield, c.Breaks ? 11 : 3);
    EXPECT_EQ(GameState.ShieldState[3], c.Breaks ? 3 : 1);
    EXPECT_EQ(GameState.ShieldState[11], c.Breaks ? 2 : c.Successor);
    EXPECT_EQ(GameState.BagGrid(2, 1), c.Breaks ? 111 : 103);
  }
}

TEST_F(BattleRulesTest, TheFourthTitleRefillsTheMagicOnEveryDrawingFrame) {
  for (uint8_t title : {uint8_t(2), uint8_t(0)}) {
    SCOPED_TRACE(testing::Message() << "title 4 state " << int(title));
    GameState.TitleState[4] = title;
    GameState.StoryStage = 1;
    GameState.SkillLevel[2] = 4;  // 10 magic points
    GameState.MagicPoints = 10;
    CursorX = 100;
    CursorY = 60;
    // A right press, then three resting points between moves, then the release.
    At(2, [this] { machine->SetButtons(false, true); });
    At(4, [this] { machine->MoveMouse(30, 0); });
    At(6, [this] { machine->MoveMouse(0, 30); });
    At(8, [this] { machine->SetButtons(false, false); });
    At(10, [this] { machine->SetKey(0x01, true); });
    std::vector<int16_t> mp;
    int16_t vertices = 0;
    everyFrame = [&](int32_t) {
      if (B().BattleInputMode != 3) return;
      mp.push_back(B().BattleMP);
      vertices = CircleVertexCount;
    };
    Run();
    QuitToTitle = 0;
    EXPECT_EQ(vertices, 4);
    ASSERT_FALSE(mp.empty());
    if (title == 2) {
      for (int16_t v : mp) EXPECT_EQ(v, 10);
    } else {
      EXPECT_EQ(mp.back(), 7);
    }
  }
}

TEST_F(BattleRulesTest, TheSpecialAttackWaitsTwentyToTwentyNineFrames) {
  EnemyRecord e = PlainEnemy();
  e.Attack = 0;  // its shots hit without harm
  for (size_t p = 0; p < 3; ++p) e.AttackKinds(0, p) = 40;
  WriteEnemies({e});
  std::vector<int16_t> waits;
  int16_t before = 0;
  everyFrame = [&](int32_t) {
    if (before == 4 && B().EnemyState == 0) waits.push_back(B().EnemyWait);
    before = B().EnemyState;
  };
  lastFrame = 2500;
  Run();
  ASSERT_GE(waits.size(), 60u);
  EXPECT_EQ(*std::min_element(waits.begin(), waits.end()), 20);
  EXPECT_EQ(*std::max_element(waits.begin(), waits.end()), 29);
}

TEST_F(BattleRulesTest, TheTenthArmourMendsAboutOneFrameInThirty) {
  GameState.EquippedArmour = 10;
  GameState.ArmourDurability[10] = 0;
  ArmourTable[10].MaxDurability = 250;
  int32_t mended = 0;
  int16_t before = 1;
  everyFrame = [&](int32_t) {
    mended += B().BattleHP > before;
    before = B().BattleHP;
  };
  lastFrame = 900;
  Run();
  EXPECT_GE(mended, 15);
  EXPECT_LE(mended, 50);
  EXPECT_EQ(GameState.ArmourDurability[10], mended);
}

TEST_F(BattleRulesTest, AreaSixKeepsItsMusicThroughTheBattleAndTheVictory) {
  struct Case {
    const char* Map;
    std::vector<AudioCall> Music;
  };
  AudioCall stop;
  stop.What = AudioCall::kStopMusic;
  const auto play = [](const char* file) {
    AudioCall c;
    c.What = AudioCall::kPlayMusic;
    c.File = file;
    return c;
  };
  const std::vector<Case> cases = {
      {"001.map", {play("terror.mid"), stop, play("grave.mid")}},
      {"601.map", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Map);
    GameState.CurrentMapName = c.Map;
    StopMusic();
    PlayMusic("divined_terror.mid");
    machine->Recorder().ClearCalls();
    ScriptOneSwingWin();
    EXPECT_EQ(Run(), 0);
    const std::vector<AudioCall> calls = MusicCalls();
    ASSERT_EQ(calls.size(), c.Music.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].What, c.Music[i].What) << i;
      if (c.Music[i].What == AudioCall::kPlayMusic) {
        EXPECT_EQ(calls[i].File, c.Music[i].File) << i;
      }
    }
  }
}

TEST_F(BattleRulesTest, TheBreakUpLastsTwentyEightFrames) {
  // A click takes a poll with the button down after one with it up, so clicks come every
  // second frame: one run clicks on the even frames of the sequence, one on the odd. The
  // break-up shows 28 frames and ends in a 29th poll that it does not show, which reads
  // the same buttons as the panel's first frame: the panel takes its first click in frame
  // 29 or 30 after the break-up began.
  std::vector<int32_t> untilClick;
  for (int32_t parity : {0, 1}) {
    SCOPED_TRACE(parity);
    ScriptOneSwing();
    int32_t firstBreakUp = 0, firstClick = 0;
    everyFrame = [&](int32_t n) {
      if (B().BattleEndTime == 0) return;
      if (firstBreakUp == 0) firstBreakUp = n;
      for (const AudioCall& c : machine->Recorder().Calls()) {
        if (c.What == AudioCall::kPlaySound && c.Slot == 0 && firstClick == 0) firstClick = n;
      }
      machine->Recorder().ClearCalls();
      machine->SetButtons((n + 1 - firstBreakUp) % 2 == parity, false);  // for poll n + 1
    };
    OrdinaryBattle.BattleEndTime = 0;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(QuitToTitle, 0);
    ASSERT_NE(firstBreakUp, 0);
    untilClick.push_back(firstClick - firstBreakUp);
  }
  EXPECT_EQ(std::min(untilClick[0], untilClick[1]), 29);
  EXPECT_EQ(std::max(untilClick[0], untilClick[1]), 30);
}

TEST_F(BattleRulesTest, AMoveDrawsItsDirectionBeforeItsDistance) {
  EnemyRecord e = PlainEnemy();
  e.MoveMaxX = 80;
  WriteEnemies({e});
  struct Case {
    float Direction, Distance;
    int16_t State;
    float Target;
  };
  for (const Case& c :
       {Case{0.25f, 0.875f, 1, 100 + 40 + 35}, Case{0.75f, 0.375f, 2, 100 - 40 - 15}}) {
    SCOPED_TRACE(c.Direction);
    SetUpBattle(0);
    B().EnemyX = 100;
    B().EnemyWait = 1;
    ScriptRnd({0.1f, c.Direction, c.Distance});  // choice 0, the move
    UpdateEnemy();
    EXPECT_EQ(ScriptedRndLeft(), 0u);
    EXPECT_EQ(B().EnemyState, c.State);
    EXPECT_FLOAT_EQ(B().EnemyTargetX, c.Target);
  }
}

TEST_F(BattleRulesTest, TheTrailIsColouredByItsStyleBrightestAtTheNewestSegment) {
  struct Case {
    uint8_t Style;
    std::function<uint16_t(uint8_t)> Shade;  // by the segment's brightness a
  };
  const std::vector<Case> cases = {
      {0, [](uint8_t a) { return Colour(a, a, a); }},
      {1, [](uint8_t a) { return Colour(a, a, 255); }},
      {2, [](uint8_t a) { return Colour(a, 255, a); }},
      {3, [](uint8_t a) { return Colour(255, a, a); }},
      {4, [](uint8_t a) { return Colour(a, a, 255); }},
      {5, [](uint8_t) { return Colour(0, 0, 0); }},
  };
  SetUpBattle(0);
  FillRectOnSlot(1, 0, 0, 0, 0, 0, 320, 240);
  B().BattleInputMode = 2;
  // Point m of the trail at (60 + 20m, 60 + 20m): segment m is centred on 70 + 20m.
  for (size_t m = 0; m < 5; ++m) B().TrailX[m] = B().TrailY[m] = float(60 + 20 * m);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Style));
    B().TrailStyle = c.Style;
    DrawBattle();
    for (int m = 0; m <= 3; ++m) {
      EXPECT_EQ(Screen(70 + 20 * m, 70 + 20 * m), c.Shade(uint8_t(255 - 32 * m))) << m;
    }
  }
}

TEST_F(BattleRulesTest, TheChargeGaugeFillsFromTheSlowedRowWhileSlowed) {
  SetUpBattle(0);
  B().BattleInputMode = 1;
  B().AimX = 100;
  B().AimY = 50;
  B().ChargeMax = 100;
  B().ChargeValue = 50;  // 24 pixels of fill
  for (int16_t slow : {int16_t(0), int16_t(400)}) {
    SCOPED_TRACE(slow);
    B().StatusTimers[4] = slow;
    DrawBattle();
    EXPECT_EQ(Screen(110, 69), Sheet(10, slow != 0 ? 9 : 5));
    EXPECT_EQ(Screen(140, 69), Sheet(40, 1));  // the empty gauge past the fill
  }
}

TEST_F(BattleRulesTest, CastingLinesTakeTheirColourDrawsBeforeTheirEnds) {
  struct Case {
    int16_t Spell;
    std::vector<float> Colour;  // the draws of one line's colour
    uint16_t Want;
  };
  // Each line ends in a corner of its own: (40, 60), (280, 60), (40, 180), (280, 180).
  const std::vector<std::vector<float>> ends = {
      {0.125f, 0.25f}, {0.875f, 0.25f}, {0.125f, 0.75f}, {0.875f, 0.75f}};
  const std::vector<Case> cases = {
      {2, {0.5f}, Colour(255, 127, 0)},
      {3, {0.25f}, Colour(255, 63, 0)},
      {0, {0.5f, 0.25f, 0.75f}, Colour(64, 160, 224)},
      {8, {0.5f}, Colour(64, 32, 64)},
      {11, {}, Colour(255, 255, 255)},
  };
  SetUpBattle(0);
  FillRectOnSlot(1, 0, 0, 0, 0, 0, 320, 240);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Spell);
    B().SpellSlot = c.Spell;
    B().SpellCounter = -30;
    B().CastX = 160;
    B().CastY = 120;
    std::vector<float> draws;
    for (const auto& end : ends) {
      draws.insert(draws.end(), c.Colour.begin(), c.Colour.end());
      draws.insert(draws.end(), end.begin(), end.end());
    }
    ScriptRnd(draws);
    DrawBattle();
    EXPECT_EQ(ScriptedRndLeft(), 0u);
    for (int x : {40, 280}) {
      for (int y : {60, 180}) EXPECT_EQ(Screen(x, y), c.Want) << x << " " << y;
    }
  }
}

}  // namespace
}  // namespace battle_test
