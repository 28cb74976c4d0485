#pragma once
// Turns a map file into the current map and its scene.
#include <string>

// The caller sets PlayerTileX, PlayerTileY (and PlayerFacing where it changes) first;
// CurrentMapName still names the previous map on entry.
void LoadMap(const std::string& name);
