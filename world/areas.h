#pragma once
// The areas of the world, by the first character of a map file's name ("0"-"6", "9",
// "a"-"d", "t" the town): their music and light, their indexes and their names.
#include <cstdint>
#include <string>

// The area code of a map: the first character of its name, '\0' for no name.
inline char AreaCodeOf(const std::string& name) { return name.empty() ? '\0' : name[0]; }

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

// Plays the area's music for map `mapName`; on "c" and "d" maps also the water loop of
// sound slot 31 at the area's own volume.
void PlayAreaMusic(const std::string& mapName);

// The display name of an area from its code, the first character of a map file name;
// "" for any other text.
std::string LocationNameOf(const std::string& areaCode);
// From the first character of a map name: "t" 7, "a"-"d" 10-13, a digit its value.
int16_t LocationCodeOf(const std::string& mapName);
// "location:..." by LocationCode, "" for a code with no text.
std::string JournalLocationText(int16_t code);
