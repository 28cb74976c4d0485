/*
 * Chooses a map's backdrop by its exact file name and prepares picture slot 7 and SkyFlag to
 * match. BackdropOf is asked first; only when it returns an empty string does HasTwinkles decide
 * between an empty slot and no backdrop.
 */
#include "world/backdrops.h"

#include <algorithm>
#include <initializer_list>

#include "shell/display.h"
#include "shell/drawing.h"

namespace {

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

std::string BackdropOf(const std::string& name) {
  if (OneOf(name, {"300.map", "301.map", "302.map", "305.map", "306.map", "307.map", "308.map",
                   "309.map", "310.map", "311.map", "317.map", "318.map", "319.map"}))
    return "sky.bmp";
  if (OneOf(name, {"402.map", "404.map", "406.map", "408.map", "410.map", "412.map", "414.map",
                   "416.map"}))
    return "night.bmp";
  return "";
}

bool HasTwinkles(const std::string& name) { return OneOf(name, {"500.map", "501.map", "502.map"}); }

void LoadBackdrop(const std::string& name) {
  const std::string backdrop = BackdropOf(name);
  if (!backdrop.empty()) {
    CreatePictureSurface(7, 320, 240);
    LoadPictureToSurface(7, backdrop, 0, 0, 320, 240);
    SkyFlag = -1;
  } else if (HasTwinkles(name)) {
    CreatePictureSurface(7, 320, 240);
    SkyFlag = -1;
  } else {
    // Only the flag changes here: the slot is neither cleared nor recreated, so SkyFlag alone
    // tells whether slot 7 counts as a backdrop.
    SkyFlag = 0;
  }
}
