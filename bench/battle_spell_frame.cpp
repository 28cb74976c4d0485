// A battle frame while the biggest spell runs: 16 shots of spell 9 on screen and its
// casting lines, through the spell, the objects' move and the whole battle drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/battle.h"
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

namespace {

// The sample installation's pictures; nothing is written there.
void SetUpScreen() {
  host::UseBackend(std::make_unique<headless::Backend>());
  SetProgramFolder(TOLVANE_BINARY_DIR);
  ConfigRecord = ConfigRecordType{};
  ConfigRecord.BackDepth = 10;
  BackBuffer = gfx::Surface(640, 480);
  ScalerSurface = gfx::Surface(640, 480);
  QuitToTitle = 0;
  CreatePictureSurface(0, 320, 240);
  LoadPictureToSurface(0, "system.bmp", 0, 0, 320, 240);
  CreatePictureSurface(1, 320, 240);
  FillRectOnSlot(1, 40, 40, 60, 0, 0, 320, 240);
  CreatePictureSurface(3, 416, 416);
  LoadPictureToSurface(3, "battle_system.bmp", 0, 0, 416, 416);
  CreatePictureSurface(4, 320, 64);
  FillRectOnSlot(4, 120, 30, 30, 0, 0, 320, 64);
  CreatePictureSurface(5, 320, 240);
  FillRectOnSlot(5, 0, 128, 0, 0, 0, 320, 240);
}

// Spell 9 with all 16 shots out, cast again: the new cast's delay draws its lines.
BattleStateType SpellNineFrame() {
  OrdinaryBattle = BattleStateType{};
  ActiveBattle = &OrdinaryBattle;
  GameState.SkillLevel[2] = 30;
  BattleStateType& b = Battle();
  b.EnemyX = 128;
  b.EnemyY = 80;
  b.EnemyWidth = b.EnemyHeight = 64;
  b.BattleHP = b.BattleMaxHP = 41;
  b.BattleInputMode = 0;
  b.SpellSlot = 9;
  b.SpellCounter = -60;
  b.CastX = 140;
  b.CastY = 100;
  Randomize(1);
  for (int i = 0; i < 76; ++i) UpdateSpellEffect();
  b.SpellCounter = -60;
  return b;
}

void BM_BattleFrameDuringSpellNine(benchmark::State& state) {
  SetUpScreen();
  const BattleStateType start = SpellNineFrame();
  int shots = 0;
  for (const BattleShot& s : start.PlayerShots) shots += s.Active != 0;
  for (auto _ : state) {
    Battle() = start;
    UpdateSpellEffect();
    MoveBattleObjects();
    DrawBattle();
    PresentFrame();
  }
  state.counters["frames_per_core_s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(shots) + " shots");
  SetProgramFolder({});
  host::UseBackend(nullptr);
}
BENCHMARK(BM_BattleFrameDuringSpellNine)->Unit(benchmark::kMillisecond);

}  // namespace
