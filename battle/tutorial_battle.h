#pragma once
// The first battle of a new game, fought as a lesson: the ordinary battle run on a state
// of its own while captions and mouse pictures lead through blocking, the sword, escaping
// and magic circles. Until the lesson is over the enemy's hit points are refilled, it
// attacks only while blocking is taught, and escaping never succeeds.
#include <cstdint>
#include <vector>

#include "battle/battle.h"

// The lesson's step 0-11 and the frames counted in it; never reset, since the lesson is
// fought once a program run.
extern uint8_t TutorialBattleStep;
extern int16_t TutorialBattleStepTimer;

// The tutorial battle's own state; its BattleEnemyData is the tutorial's enemy record.
extern BattleStateType TutorialBattleState;
inline EnemyRecord& TutorialEnemyData() { return TutorialBattleState.BattleEnemyData; }

// The lesson against enemy kind `kind`: 0 won (or ended by QuitToTitle), 1 lost (game over
// shown). Picture slot 8 holds the tutorial pictures.
int16_t RunTutorialBattle(uint8_t& kind);

// The mouse picture(s) of the current step, from picture slot 8.
void DrawTutorialMouseHint();
// The current step's timer rule, then its caption's lines by the new timer; ends steps 9
// and 10 when their time is up.
std::vector<const char*> AdvanceTutorialCaption();
// AdvanceTutorialCaption's lines drawn shadowed at the top left.
void DrawTutorialCaption();

// The battle's procedures on the tutorial's state, with the lesson's differences.
void TutorialSetUpBattle(uint8_t kind);
void TutorialUpdateAimMode();
void TutorialUpdateSwordCharge();
void TutorialUpdateSwordSwing();
int16_t TutorialUpdateEscape();  // always 0: the lesson cannot be fled
void TutorialUpdateEnemy();
void TutorialOnShieldBlock(int16_t shot);
void TutorialOnPlayerHit();
void TutorialApplyWeaponAttribute();
uint8_t TutorialResolveCollisions();  // 1 lost, 0 won, 255 the battle goes on
void TutorialSpawnSparks(float x, float y);
void TutorialSpawnHitFlash(float x, float y);
void TutorialSpawnEnemyShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                            int16_t element, int32_t damage, int16_t impact, int16_t status,
                            int16_t reflectable);
void TutorialSpawnPlayerShot(float x, float y, float vx, float vy, int16_t orbitStep,
                             int16_t period, int16_t element, int16_t power, int16_t extra,
                             int16_t homing, int16_t last);
void TutorialSpawnDamageNumber(int16_t x, int16_t y, int16_t value);
void TutorialMoveBattleObjects();
void TutorialDrawBattle();
void TutorialDrawBattleStatus();
void TutorialShowVictory();
void TutorialEndBattleEffects();
