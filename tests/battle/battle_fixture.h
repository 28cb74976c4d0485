#pragma once
// Battle tests on the headless backend: the shell set up in a small installation of its
// own (tables in memory, a battle sheet, one enemy file), the battle state fresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "common/random.h"
#include "platform/audio/recording_device.h"
#include "shell/data_tables.h"
#include "shell/game_state.h"
#include "shell/headless_game.h"
#include "shell/sound.h"
#include "support/bmp_writer.h"
#include "support/installation_fixture.h"
#include "support/tiny_midi.h"
#include "world/enemy_record.h"

namespace battle_test {

// An enemy 64 x 64 at the bottom centre: plain rates, no attacks but sideways moves.
inline EnemyRecord PlainEnemy() {
  EnemyRecord e;
  e.Name = "テスト魔";
  e.HP = 50;
  e.Attack = 20;
  e.ElementRates.fill(100);
  e.MoveMinX = 40;
  e.MoveMaxX = 40;
  e.ChargeSpeed = 10;
  e.PhaseThresholds = {32767, 20, 10};
  for (size_t p = 0; p < 3; ++p) {
    for (size_t c = 0; c < 6; ++c) {
      e.AttackKinds(c, p) = 39;
      e.AttackWaits(c, p) = 30;
    }
    e.AttackChances(0, p) = 100;
  }
  e.SkillPoints = 20;
  e.Picture = "foe";
  e.FrameWidth = 64;
  e.FrameHeight = 64;
  e.PhysicalRate = 100;
  e.MagicRate = 100;
  e.EscapeClicks = 3;
  return e;
}

class BattleTest : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    for (const char* m : {"terror.mid", "grave.mid", "water.mid", "cave.mid"}) {
      folder->Write(std::string("sound/") + m, test_support::TinyMidi());
    }
    folder->Write("sound/45.wav", Wav());
    for (int i = 0; i < 30; ++i) LoadSound(std::to_string(i) + ".wav", uint8_t(i));
    WeaponTable = test_support::SampleWeapons();
    ShieldTable = test_support::SampleShields();
    ArmourTable = test_support::SampleArmour();
    AccessoryTable = test_support::SampleAccessories();
    SpellTable = test_support::SampleSpells();
    EnemyAttackTable = test_support::SampleAttacks();
    // Every sheet pixel drawn, so that a draw from the sheet shows.
    folder->Write("pic/battle_system.bmp", test_support::Bmp24(416, 416, [](int32_t x, int32_t y) {
                    return test_support::RgbTriple{uint8_t(x), uint8_t(y), 200};
                  }));
    WriteEnemies({PlainEnemy()});
    GameState.EquippedWeapon = GameState.EquippedShield = 99;
    GameState.EquippedArmour = GameState.EquippedAccessory = 99;
    GameState.CurrentMapName = "000.map";
    Randomize(1);
  }

  void WriteEnemies(const std::vector<EnemyRecord>& kinds) {
    folder->Write("dat/Data012.dlq", EnemyFileBytes(kinds));
    for (const EnemyRecord& e : kinds) {
      folder->Write("pic/" + e.Picture + ".bmp",
                    test_support::Bmp24(5 * e.FrameWidth, e.FrameHeight, [](int32_t x, int32_t) {
                      return test_support::RgbTriple{uint8_t(40 * (x / 64)), 90, 30};
                    }));
    }
  }

  // A seed whose first draws satisfy `wanted`, for the rolls a case needs.
  static uint32_t SeedWhere(int draws,
                            const std::function<bool(const std::vector<float>&)>& wanted) {
    for (uint32_t seed = 1; seed < 2000000; ++seed) {
      Randomize(seed);
      std::vector<float> r;
      for (int i = 0; i < draws; ++i) r.push_back(Rnd());
      if (wanted(r)) return seed;
    }
    ADD_FAILURE() << "no seed gives the draws wanted";
    return 1;
  }
  // The slots PlaySound played, in order, since the last call.
  std::vector<int> TakePlayedSounds() {
    std::vector<int> out;
    for (const audio::AudioCall& c : machine->Recorder().Calls()) {
      if (c.What == audio::AudioCall::kPlaySound) out.push_back(c.Slot);
    }
    machine->Recorder().ClearCalls();
    return out;
  }

  BattleStateType& B() { return Battle(); }
};

}  // namespace battle_test
