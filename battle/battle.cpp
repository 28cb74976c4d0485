// The battle state instances and the circle being drawn.
#include "battle/battle.h"

BattleStateType OrdinaryBattle;
BattleStateType* ActiveBattle = &OrdinaryBattle;

int16_t CircleVertexCount = 0;
float CirclePrevCursorX = 0, CirclePrevCursorY = 0;
float CircleLastVertexX = 0, CircleLastVertexY = 0;
int16_t CircleDrawing = 0;
