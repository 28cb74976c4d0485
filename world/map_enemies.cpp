/*
 * Holds the single shared table of wandering enemies; slots start inactive.
 */
#include "world/map_enemies.h"

std::array<WanderingEnemy, kWanderingEnemies> MapEnemies;
