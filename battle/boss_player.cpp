// The player's side of a boss battle: the ordinary battle's controls, spells and object
// pools on the boss battle's state, aimed at the target slot instead of one enemy.
#include <algorithm>

#include "battle/battle_records.h"
#include "battle/boss_battle.h"
#include "battle/spells.h"
#include "shell/game_state.h"
#include "shell/input.h"

void BossUpdateAimMode() { UpdateAimMode(); }

void BossUpdateSwordCharge() {
  BossPublishAimPoints();
  UpdateSwordCharge();
}

void BossUpdateSwordSwing() { UpdateSwordSwing(); }

int16_t BossUpdateEscape() {
  if (BossSlots.BossVariant != 4) {
    Battle().BattleInputMode = 0;
    return 0;
  }
  return CountEscapeClicks();
}

void BossUpdateMagicDrawing() { UpdateMagicDrawing(); }

void BossUpdateSpellEffect() {
  BossPublishAimPoints();
  UpdateSpellEffect();
}

void BossOnShieldBlock(int16_t shot) { OnShieldBlock(shot); }

void BossOnPlayerHit() { OnPlayerHit(); }

void BossApplyWeaponAttribute(int16_t& slot) {
  BattleStateType& b = Battle();
  if (!(GameState.TitleState[2] == 2 || b.ChargeValue == b.ChargeMax)) return;
  if (slot < 0 || slot >= kBossSlotCount) return;
  BossSlot& s = BossSlots.Slot[size_t(slot)];
  switch (b.CombatValues[0]) {
    case 1:
      s.Weakened = 1;
      break;
    case 2:
      s.ArmourBroken = 1;
      break;
    case 5:
      b.BattleMP =
          std::min<int16_t>(int16_t(std::min<int32_t>(b.BattleMP + 15, INT16_MAX)), b.BattleMaxMP);
      break;
    default:
      // Stun, instant kill and poison do nothing against bosses.
      break;
  }
}

void BossSpawnSparks(float x, float y) { SpawnSparks(x, y); }
void BossSpawnHitFlash(float x, float y) { SpawnHitFlash(x, y); }
void BossSpawnPlayerShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                         int16_t element, int16_t power, int16_t extra, int16_t homing,
                         int16_t last) {
  SpawnPlayerShot(x, y, vx, vy, orbitStep, period, element, power, extra, homing, last);
}
void BossSpawnDamageNumber(int16_t x, int16_t y, int16_t value) { SpawnDamageNumber(x, y, value); }
void BossAddBattleVertexSparkle(float x, float y) { AddBattleVertexSparkle(x, y); }

// The boss state's own enemy is never weakened, so the ordinary spawner's 0.75 does not
// apply; a weakened slot halves its damage before it gets here.
void BossSpawnEnemyShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                        int16_t element, int32_t damage, int16_t impact, int16_t status,
                        int16_t reflectable) {
  Battle().EnemyWeakened = 0;
  SpawnEnemyShot(x, y, vx, vy, orbitStep, period, element, damage, impact, status, reflectable);
}

void BossMoveBattleObjects() {
  BossPublishAimPoints();
  MoveBattleObjects();
}
