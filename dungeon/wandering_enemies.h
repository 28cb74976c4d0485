#pragma once
// The wandering enemies of the current map: their walking decisions, their frames and
// the battles they start by walking onto the player.
#include <cstdint>

#include "world/map_enemies.h"

// Decisions and walk-in contacts of every enemy, then the cool-downs.
void UpdateEnemyAI();
// Bob, slide or turn, and frame placement of every active enemy not cooling down.
void AnimateEnemies();
// AnimateEnemies; without `walk` the enemies only bob, in place and facing as they are.
void AnimateEnemiesWith(bool walk);
// -1 when an enemy on (x, y) may step one cell in direction 0-3, else 0.
int16_t CanEnemyStep(int16_t& x, int16_t& y, int16_t& direction);
// The start state at a map's load and at the start of exploration (two random draws):
// bob, position on its cell, turn chance, facing, frame placed.
void ResetEnemyStartState(WanderingEnemy& e, int index);
// The battle of a contact with enemy i and what it leaves: 2 (no battle) freezes it for
// 100 frames, any other result removes it.
void RunContactBattle(int index);
// What a contact battle's result leaves for enemy i; `cooldown` (the loop's input
// cool-down) becomes 5.
void SettleContactBattle(int index, int16_t result, int16_t& cooldown);
