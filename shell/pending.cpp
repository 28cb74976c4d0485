// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back.
#include <cstdlib>

#include "dungeon/object_models.h"
#include "shell/game_driver.h"
#include "shell/journal.h"

void RunGame() { std::exit(0); }

// Nothing is saved yet, so there are no map states to delete.
void DeleteMapStates(int16_t) {}
