// Rules of the boss battle held where they act: a slot's frames from preparing to
// attacking, the countdown's music, the break-up of the victory and the damage taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss_fixture.h"
#include "shell/display.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/sound.h"

namespace battle_test {
namespace {

using audio::AudioCall;

TEST_F(BossTest, APreparedAttackIsAnnouncedSeventyBeforeItsEndAndStartsFromTheSlot) {
  for (uint8_t kind : {uint8_t(0), uint8_t(2)}) {
    SCOPED_TRACE(int(kind));
    SetUpKind(kind);
    EnemyAttackTable[5].PrepTime = 100;
    EnemyAttackTable[5].Steps[0].OffsetX = 3;
    EnemyAttackTable[5].Steps[0].OffsetY = -4;
    EnemyRecord& e = BossEnemyData[0];
    e.AttackKinds(0, 0) = 5;
    e.ChargeSpeed = 10;
    // The slot's own size differs from its record's frame: each rule reads the one it names.
    BossSlot& s = Slot(0);
    s.X = 50;
    s.Y = 40;
    s.Width = 100;
    s.Height = 30;
    s.State = 3;
    s.ChosenAttack = 0;
    s.PrepProgress = 0;
    s.PrepTime = 100;
    s.NameShown = 0;
    for (auto& shot : B().EnemyShots) shot.Active = 0;
    ClearTickerMessages();
    std::vector<int> announced;  // the frames that played sound 24
    int16_t s0 = 0;
    for (int frame = 1; frame <= 10; ++frame) {
      BossUpdateEnemy(s0);
      for (int sound : TakePlayedSounds()) {
        if (sound == 24) announced.push_back(frame);
      }
      if (frame == 3) {
        EXPECT_EQ(TickerLines[0].Text, "攻撃5");
      }
      if (frame < 10) {
        EXPECT_EQ(s.State, 3) << frame;
      }
    }
    EXPECT_EQ(announced, std::vector<int>{3});  // 100 - 30 = 70
    EXPECT_EQ(s.State, 4);
    const float y = kind == 2 ? 50 : 40;  // the second pair of heads lunges 10 down
    EXPECT_FLOAT_EQ(s.Y, y);
    EXPECT_FLOAT_EQ(s.CentreX, 50 + 32);
    EXPECT_FLOAT_EQ(s.CentreY, y + 32);
    BossUpdateEnemy(s0);  // attack frame 1 fires step 0 from the slot's own centre
    const BattleShot& shot = B().EnemyShots[0];
    ASSERT_EQ(shot.Active, -1);
    EXPECT_FLOAT_EQ(shot.X, 50 + 50 + 3);
    EXPECT_FLOAT_EQ(shot.Y, y + 15 - 4);
  }
}

TEST_F(BossTest, TheCountdownFadesTheMusicOutToSilenceAndBackToEighty) {
  ConfigRecord.MusicVolume = 100;
  SetUpKind(3);
  BossEnemyData[0].AttackKinds(4, 1) = 21;
  BossEnemyData[0].ChargeSpeed = 100;
  machine->Recorder().ClearCalls();
  Slot(0).Phase = 1;
  int16_t s0 = 0;
  // 80 frames of fading out, the forced attack's preparation and its one attacking
  // frame, and 80 more while the music returns.
  for (int frame = 0; frame < 200; ++frame) {
    if (Slot(0).State >= 3) BossUpdateEnemy(s0);
    RunBossVariantBehaviour();
  }
  EXPECT_EQ(Slot(0).VariantA, 3);
  std::vector<int32_t> volumes;
  for (const AudioCall& c : machine->Recorder().Calls()) {
    if (c.What == AudioCall::kSetMusicVolume) volumes.push_back(c.Centibels);
  }
  // The levels the game's own volume rule gives for 79 % down to 0 %, then 1 % up to 80 %.
  std::vector<int32_t> want;
  for (int p = 79; p >= 0; --p) {
    SetMusicVolume(p);
    want.push_back(MusicMasterVolume);
  }
  for (int p = 1; p <= 80; ++p) {
    SetMusicVolume(p);
    want.push_back(MusicMasterVolume);
  }
  EXPECT_EQ(volumes, want);
  EXPECT_LT(want[79], want[0]);
  EXPECT_GT(want[159], want[80]);
}

TEST_F(BossTest, TheBreakUpTakesSlotZerosPictureWhereTheLastBossStood) {
  struct Case {
    const char* What;
    uint8_t Kind;
    int16_t FallState;  // slot 0's VariantA
    bool AtSlotOne;
  };
  const std::vector<Case> cases = {
      {"one boss", 0, 0, false},
      {"two heads, the first fallen", 2, 0, true},
      {"two heads, the first still standing", 2, 255, false},
  };
  const uint16_t mark = gfx::ConvertRgb(gfx::Rgb(248, 0, 248));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetUpKind(c.Kind);
    Slot(0).X = 40;
    Slot(0).Y = 100;
    Slot(0).VariantA = c.FallState;
    Slot(1).X = 200;
    Slot(1).Y = 60;
    FillRectOnSlot(1, 0, 0, 0, 0, 0, 320, 240);
    FillRectOnSlot(6, 248, 0, 248, 0, 0, 320, 64);  // only slot 0's picture bears the mark
    std::vector<uint16_t> first;
    int32_t width = 0, height = 0;
    machine->OnFrame = [&](int32_t, const gfx::Surface& f) {
      if (!first.empty()) return;
      width = f.Width;
      height = f.Height;
      for (int32_t y = 0; y < f.Height; ++y)
        first.insert(first.end(), f.Row(y), f.Row(y) + f.Width);
      QuitToTitle = -1;  // the first frame of the break-up is enough
    };
    BossShowVictory();
    QuitToTitle = 0;
    ASSERT_FALSE(first.empty());
    const auto at = [&](int x, int y) {
      return first[size_t(y * height / 240) * size_t(width) + size_t(x * width / 320)];
    };
    // On the first frame every strip has risen 24 to 54 pixels: row 9 of the picture's
    // place is covered by every strip whatever its rise.
    const int sx = c.AtSlotOne ? 200 : 40, sy = c.AtSlotOne ? 60 : 100;
    const int ox = c.AtSlotOne ? 40 : 200, oy = c.AtSlotOne ? 100 : 60;
    for (int i = 0; i < 32; ++i) {
      EXPECT_EQ(at(sx + 2 * i, sy + 9), mark) << i;
      EXPECT_NE(at(ox + 2 * i, oy + 9), mark) << i;
    }
  }
}

TEST_F(BossTest, TheDamageTakenCountsWhatTheShotTookOff) {
  struct Case {
    const char* What;
    int16_t Reflectable;
    int16_t Barrier;
    uint8_t Resist;
    int32_t Taken;
  };
  const std::vector<Case> cases = {
      {"plain", 0, 0, 1, 20},
      {"magical", -1, 0, 0, 20},
      {"magical, resisted: 35 % off", -1, 0, 1, 13},
      {"magical, stopped by the barrier", -1, 5, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetUpKind(0);
    for (BossSlot& s : BossSlots.Slot) s.Active = 0;
    GameState.DamageTakenTotal = 100;
    B().BarrierTimer = c.Barrier;
    B().ResistElementFlags = {};
    B().ResistElementFlags[2] = c.Resist;
    EnemyShot(20, c.Reflectable, 2);
    EXPECT_EQ(BossResolveCollisions(), 255);
    EXPECT_EQ(B().BattleHP, 60 - c.Taken);
    EXPECT_EQ(GameState.DamageTakenTotal, 100 + c.Taken);
  }
}

}  // namespace
}  // namespace battle_test
