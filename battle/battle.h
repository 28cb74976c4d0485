#pragma once
// The ordinary battle.
#include <cstdint>

// A battle against enemy kind `kind`: 0 won, 1 lost (game over already shown), 2 escaped
// or no battle.
int16_t RunBattle(uint8_t kind);
