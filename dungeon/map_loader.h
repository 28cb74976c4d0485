#pragma once
// Turns a map file into the current map and its scene.
#include <cstdint>
#include <string>

// The caller sets PlayerTileX, PlayerTileY (and PlayerFacing where it changes) first;
// CurrentMapName still names the previous map on entry.
void LoadMap(const std::string& name);

// The pure rules of a load, shared with the tests.
// The random chest in record 31, from MapCells, MapEvents and the player's cell.
void RollRandomChest(const std::string& name);
