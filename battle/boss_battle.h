#pragma once
// Boss battles: the ordinary battle's player side on a state of its own, fought against up
// to five enemy slots, with the kind's variant adding its behaviour every frame.
#include <array>
#include <cstdint>

#include "battle/battle.h"
#include "world/enemy_record.h"

// One enemy slot of a boss battle.
struct BossSlot {
  int16_t State = 0;   // 0 idle, 1-2 moving, 3 preparing, 4 attacking; the picture column
  float X = 0, Y = 0;  // top-left of the slot's picture
  float TargetX = 0, TargetY = 0;
  float StepX = 0, StepY = 0;
  int16_t Width = 0, Height = 0;
  int16_t HP = 0, MaxHP = 0;
  int16_t Wait = 0;  // -1 ready; -2 never run by BossUpdateEnemy
  int16_t PrepProgress = 0;
  int16_t PrepTime = 0;
  int16_t ChosenAttack = 0;  // 0-5; 255 none
  int16_t Phase = 0;
  int32_t FrameCounter = 0;
  float CentreX = 0, CentreY = 0;  // the attack centre; a falling head's motion per frame
  int16_t NameShown = 0;
  int16_t Weakened = 0;
  int16_t ArmourBroken = 0;
  uint8_t SpecialShotPeriod = 0;
  int16_t Active = 0;  // -1 takes part
  int16_t VariantA = 0, VariantB = 0;
};

inline constexpr int kBossSlotCount = 5;

struct BossSlotsType {
  std::array<BossSlot, kBossSlotCount> Slot{};
  int16_t BossVariant = 0;
  int16_t TargetSlot = 0;  // the slot spells, homing shots and swing sparks aim at
};

struct AuraParticle {
  int16_t X = 0, Y = 0;
  float VX = 0, VY = 0;
  uint8_t R = 0, G = 0, B = 0;
  int16_t Active = 0;
  uint8_t Age = 0;
};

inline constexpr int kAuraParticles = 31;

// The boss battle's own copy of the battle state; it lives as long as the program and a
// boss battle's set-up overwrites only what it names.
extern BattleStateType BossBattleState;
extern std::array<EnemyRecord, kBossSlotCount> BossEnemyData;
extern BossSlotsType BossSlots;
extern std::array<AuraParticle, kAuraParticles> ElementAura;

// 0 won (or ended by QuitToTitle), 1 lost (no game-over screen here), 2 escaped.
int16_t RunBossBattle(uint8_t& kind);

void BossSetUpBattle(uint8_t& kind);
int16_t IsBossDefeated();  // -1 won
void BossShowVictory();
void BossEndBattleEffects();

void RunBossVariantBehaviour();

void BossUpdateAimMode();
void BossUpdateSwordCharge();
void BossUpdateSwordSwing();
int16_t BossUpdateEscape();  // 1 escaped
void BossUpdateMagicDrawing();
void BossUpdateSpellEffect();
void BossOnShieldBlock(int16_t shot);
void BossOnPlayerHit();
void BossApplyWeaponAttribute(int16_t& slot);
void BossSpawnSparks(float x, float y);
void BossSpawnHitFlash(float x, float y);
void BossSpawnPlayerShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                         int16_t element, int16_t power, int16_t extra, int16_t homing,
                         int16_t last);
void BossSpawnDamageNumber(int16_t x, int16_t y, int16_t value);
void BossAddBattleVertexSparkle(float x, float y);
void BossSpawnEnemyShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                        int16_t element, int32_t damage, int16_t impact, int16_t status,
                        int16_t reflectable);
void BossMoveBattleObjects();
void BossDrawBattle();
void BossDrawBattleStatus();
void UpdateElementAura();

void BossUpdateEnemy(int16_t& slot);
// 1 the player lost, 0 a slot was left below 1 hit point this frame, 255 otherwise.
uint8_t BossResolveCollisions();

// Points the shared engine's enemy rectangle at the target slot and its orbit centre at
// slot 0's attack centre, the two things the ordinary code aims at.
void BossPublishAimPoints();
