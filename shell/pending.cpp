// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back (a dungeon trip returns to the town menu).
#include <cstdint>
#include <string>

#include "dungeon/tutorial_map.h"

void RunTutorialMap() {}
