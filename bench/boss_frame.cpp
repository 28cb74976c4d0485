// What one boss battle frame of the element-changing boss costs with every object pool
// full and its aura in flight: the player's mode, the slots, the variant, the objects, the
// collisions, the drawing and the frame end, on the headless backend over the sample
// installation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/battle.h"
#include "battle/boss_battle.h"
#include "battle/spells.h"
#include "common/config_record.h"
#include "common/paths.h"
#include "common/random.h"
#include "platform/headless/headless_backend.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "world/game_data.h"

namespace {

namespace fs = std::filesystem;

// A copy of the sample installation, so that the set-up and shutdown write their files
// there and not into the build's own.
struct Installation {
  fs::path Root = fs::temp_directory_path() / ("tolvane_bench_boss_" + std::to_string(::getpid()));
  Installation() {
    fs::remove_all(Root);
    fs::create_directories(Root);
    fs::copy(fs::path(TOLVANE_BINARY_DIR) / "dat", Root / "dat", fs::copy_options::recursive);
    SetProgramFolder(Root);
  }
  ~Installation() {
    SetProgramFolder({});
    fs::remove_all(Root);
  }
};

void FillPools() {
  BattleStateType& b = Battle();
  for (int i = 0; i < kEnemyShotPool; ++i) {
    SpawnEnemyShot(float(9 * i), float(5 * i), 0.5f, 0.5f, int16_t(i % 3 == 0 ? 10 : 0), 3,
                   int16_t(i % 7), 1, 0, 255, 0);
  }
  for (int i = 0; i < kPlayerShotPool; ++i)
    SpawnPlayerShot(float(18 * i), 40, 0, 0, 0, 3, int16_t(i % 7), 1, 0, i % 2, -1);
  for (int i = 0; i < 8; ++i) SpawnSparks(float(30 * i), 100);
  for (int i = 0; i < kHitFlashPool; ++i) SpawnHitFlash(float(20 * i), 150);
  for (int i = 0; i < kDamageNumberPool; ++i) SpawnDamageNumber(int16_t(25 * i), 60, 123);
  for (int i = 0; i < kVertexSparklePool; ++i) AddBattleVertexSparkle(float(40 * i), 200);
  b.BattleHP = b.BattleMaxHP = 200;
  BossSlots.Slot[0].HP = 30000;
  for (AuraParticle& p : ElementAura) p.Active = 0;
  for (int i = 0; i < 9; ++i) UpdateElementAura();
}

void BM_BossFrameVariantSix(benchmark::State& state) {
  auto backend = std::make_unique<headless::Backend>();
  host::UseBackend(std::move(backend));
  Installation files;
  ConfigRecord = ConfigRecordType{};
  ConfigRecord.BackDepth = 10;
  InitDirectX();
  LoadGameData();
  Randomize(3);
  GameState = GameStateType{};
  GameState.CurrentMapName = "000.map";
  GameState.EquippedWeapon = GameState.EquippedShield = 0;
  GameState.EquippedArmour = GameState.EquippedAccessory = 99;
  CursorX = 160;
  CursorY = 120;
  uint8_t kind = 6;
  BossSetUpBattle(kind);
  BossSlots.Slot[0].VariantB = 2;
  QuitToTitle = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FillPools();
    state.ResumeTiming();
    PollMouse();
    BossUpdateAimMode();
    for (int16_t slot = 0; slot < kBossSlotCount; ++slot) {
      if (BossSlots.Slot[size_t(slot)].Active == -1) BossUpdateEnemy(slot);
    }
    RunBossVariantBehaviour();
    BossUpdateSpellEffect();
    BossMoveBattleObjects();
    BossResolveCollisions();
    BossDrawBattle();
    PresentFrame();
  }
  state.counters["frames_per_core_s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  ActiveBattle = &OrdinaryBattle;
  ShutdownSystem();
  host::UseBackend(nullptr);
}
BENCHMARK(BM_BossFrameVariantSix)->Unit(benchmark::kMillisecond);

}  // namespace
