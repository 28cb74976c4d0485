// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back (a dungeon trip returns to the town menu).
#include <array>
#include <cstdint>
#include <string>

#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "dungeon/map_state.h"
#include "dungeon/story_scenes.h"
#include "dungeon/tutorial_map.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "town/acquisition.h"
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
// The exploration loop's camera, which event scripts move with the player.
float CameraPosX = 0;
float CameraPosZ = 0;

// No story scene is built yet: every name does nothing and the script goes on.
bool RunStoryScene(const std::string&, uint8_t) { return false; }
void RunTutorialMap() {}
void SaveMapState() {}
// The current map's state, kept here until the map loader owns it.
MapStateType MapState;

void VisitBar() {}
void VisitSmith() {}
void VisitShop() {}

void RunStorageScreen() {}

// Nothing is given: the item is left (0) and no coin is added.
int16_t GiveFoundItem(int16_t&, std::string&) { return 0; }
void GainCoins(int16_t&) {}
void OpenTownItemMenu() {}
