// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back (a dungeon trip returns to the town menu).
#include <array>
#include <cstdint>
#include <string>

#include "dungeon/map_events.h"
#include "dungeon/message_window.h"
#include "dungeon/tutorial_map.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "town/notebook.h"

void RunTutorialMap() {}

// The script does nothing.
void RunMapEvent(uint8_t) {}

// The message is not shown; it returns at once as if confirmed.
void ShowMessage(const std::string&, int16_t) {}
