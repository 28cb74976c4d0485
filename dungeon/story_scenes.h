#pragma once
// The story scenes that script command 16 runs by name (boss encounters, enemy checks,
// the obelisk, the final confrontation, the merchant, the warp crystal).
#include <cstdint>
#include <string>
#include <vector>

// Runs the story scene of that name for event record `event`; true when the scene ends
// the script. Names that are not story scenes do nothing and give false.
bool RunStoryScene(const std::string& name, uint8_t event);
// Every message the scenes show in the message window, as the scenes give them.
std::vector<std::string> StorySceneMessages();
