// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back (a dungeon trip returns to the town menu).
#include <array>
#include <cstdint>
#include <string>

#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "dungeon/map_state.h"
#include "dungeon/tutorial_map.h"
#include "dungeon/wandering_enemies.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "town/bar.h"
#include "town/item_bag.h"
#include "town/opening.h"
#include "town/shop.h"
#include "town/smith.h"
#include "town/storage.h"

void PlayOpening() {}

// The map becomes the current one; nothing of it is built yet.
void LoadMap(const std::string& name) { GameState.CurrentMapName = name; }
void RunExploration() {}
void RunTutorialMap() {}
void SaveMapState() {}

void VisitBar() {}
void VisitSmith() {}
void VisitShop() {}

void RunStorageScreen() {}
void OpenTownItemMenu() {}

// The current map's wandering enemies; none are placed yet.
std::array<WanderingEnemy, kWanderingEnemies> MapEnemies{};
