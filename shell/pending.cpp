// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back.
#include <cstdlib>

#include "shell/game_driver.h"

void RunGame() { std::exit(0); }
