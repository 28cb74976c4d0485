// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back (a dungeon trip returns to the town menu).
#include <cstdint>
#include <string>

#include "dungeon/story_scenes.h"

// No story scene is built yet: every name does nothing and the script goes on.
bool RunStoryScene(const std::string&, uint8_t) { return false; }
