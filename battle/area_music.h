#pragma once
// The music (and the water loop) of the area a map belongs to, by its first character.
#include <string>

// Plays the area's music for map `mapName`; on "c" and "d" maps also the water loop of
// sound slot 31 at the area's own volume.
void PlayAreaMusic(const std::string& mapName);
