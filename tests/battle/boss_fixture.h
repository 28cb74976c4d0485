#pragma once
// Boss battle tests: the battle fixture with forty enemy records, every boss picture, and
// the engine working on the boss battle's state.
#include <string>
#include <vector>

#include "battle/boss_battle.h"
#include "battle_fixture.h"
#include "shell/drawing.h"
#include "support/tiny_midi.h"

namespace battle_test {

class BossTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    for (int i = 0; i < 40; ++i) {
      EnemyRecord e = PlainEnemy();
      e.Name = "ボス" + std::to_string(i);
      e.Picture = "boss" + std::to_string(i);
      e.HP = int16_t(200 + i);
      e.Attack = 40;
      e.EscapeClicks = uint8_t(i);
      records.push_back(e);
    }
    records[30].FrameWidth = 176;
    records[30].FrameHeight = 198;
    Write();
    for (const char* p :
         {"enemy92.bmp", "enemy32.bmp", "enemy93.bmp", "enemy60.bmp", "enemy63.bmp", "hmap0.bmp"}) {
      folder->Write(std::string("pic/") + p,
                    test_support::Bmp24(720, 249, [](int32_t x, int32_t y) {
                      return test_support::RgbTriple{uint8_t(x), uint8_t(y), 60};
                    }));
    }
    for (const char* m : {"chaos.mid", "divined_terror.mid"}) {
      folder->Write(std::string("sound/") + m, test_support::TinyMidi());
    }
    folder->Write("sound/30.wav", Wav());
    ActiveBattle = &BossBattleState;
  }

  void Write() { WriteEnemies(records); }

  // A boss battle set up as kind `k` starts it.
  void SetUpKind(uint8_t k) {
    uint8_t kind = k;
    BossSetUpBattle(kind);
    B().BattleHP = B().BattleMaxHP = 60;
    TakePlayedSounds();
  }

  static BossSlot& Slot(int i) { return BossSlots.Slot[size_t(i)]; }

  // A player shot acting this frame with its centre at (cx, cy).
  static BattleShot& PlayerShot(float cx, float cy, uint8_t damage, uint8_t element = 0,
                                size_t index = 0) {
    BattleShot& s = Battle().PlayerShots[index];
    s = BattleShot{};
    s.X = cx - 16;
    s.Y = cy - 16;
    s.Frame = 8;
    s.Damage = damage;
    s.Element = element;
    s.Active = -1;
    return s;
  }
  // An enemy shot hitting the player this frame.
  static BattleShot& EnemyShot(uint8_t damage, int16_t reflectable, uint8_t element = 0) {
    BattleShot& s = Battle().EnemyShots[0];
    s = BattleShot{};
    s.X = 300;
    s.Y = 10;
    s.Frame = 8;
    s.Damage = damage;
    s.Element = element;
    s.Status = 255;
    s.Reflectable = reflectable;
    s.Active = -1;
    return s;
  }

  std::vector<EnemyRecord> records;
};

}  // namespace battle_test
