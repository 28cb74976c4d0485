// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back (a dungeon trip returns to the town menu).
#include <array>
#include <cstdint>
#include <string>

#include "battle/battle.h"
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

void RunTutorialMap() {}

// No battle: as if the player had escaped.
int16_t RunBattle(uint8_t) { return 2; }
// The bag closes at once.
void OpenItemBag() {}
// No story scene is built yet: every name does nothing and the script goes on.
bool RunStoryScene(const std::string&, uint8_t) { return false; }

void VisitBar() {}
void VisitSmith() {}
void VisitShop() {}

void RunStorageScreen() {}

// Nothing is given: the item is left (0) and no coin is added.
int16_t GiveFoundItem(int16_t, const std::string&) { return 0; }
void GainCoins(int16_t) {}
void OpenTownItemMenu() {}
