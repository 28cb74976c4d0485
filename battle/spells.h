#pragma once
// The spell in effect in a battle: its delay, then its heal, shots, barrier or wall.

// Once per battle frame, after the enemy.
void UpdateSpellEffect();
