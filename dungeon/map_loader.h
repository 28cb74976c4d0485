#pragma once
// Turns a map file into the current map and its scene.
#include <cstdint>
#include <string>

// The caller sets PlayerTileX, PlayerTileY (and PlayerFacing where it changes) first;
// CurrentMapName still names the previous map on entry.
void LoadMap(const std::string& name);

// The pure rules of a load, shared with the tests.
// An area's music ("" stops it) and point-light colour, by the first character of a
// map's name; SetsLight false keeps the previous colour.
struct AreaStyle {
  char Code;
  const char* Music;
  bool SetsLight;
  float R, G, B;
};
// None for an area code without a style (music and light then stay as they were).
const AreaStyle* AreaStyleOf(char areaCode);
// The sound slot of the water loop of "c" and "d" maps.
inline constexpr uint8_t kWaterSlot = 31;
// The area index of a map, or current for a name of no known area.
int16_t AreaIndexOf(const std::string& name, int16_t current);
// The backdrop picture of a map ("sky.bmp", "night.bmp"), "" for none.
std::string BackdropOf(const std::string& name);
// Maps 500-502: an empty backdrop with twinkles drawn over it.
bool HasTwinkles(const std::string& name);
// The random chest in record 31, from MapCells, MapEvents and the player's cell.
void RollRandomChest(const std::string& name);
