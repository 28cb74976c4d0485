#pragma once
// The backdrop behind a map's 3D view: a sky or night picture in picture slot 7, drawn
// under the view while SkyFlag is -1.
#include <string>

// The backdrop picture of a map ("sky.bmp", "night.bmp"), "" for none.
std::string BackdropOf(const std::string& name);
// Maps 500-502: an empty backdrop with twinkles drawn over it.
bool HasTwinkles(const std::string& name);
// Picture slot 7 and SkyFlag as a map needs them: its backdrop loaded, an empty one for
// the twinkle maps, or none. The map load sets them, and whatever borrowed slot 7 on the
// map (a boss battle's parts) puts them back.
void LoadBackdrop(const std::string& name);
