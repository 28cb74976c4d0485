/*
 * Turns the first character of a map name into what depends on the area: music, light, index and
 * names. AreaStyleOf is the lookup behind PlayAreaMusic, while the other functions hold tables of
 * their own, so a new area needs an entry in each. AreaIndexOf and LocationCodeOf number the areas
 * differently ('2' is 3 in one and 2 in the other), and JournalLocationText takes the latter's
 * codes.
 */
#include "world/areas.h"

#include <cstdint>

#include "common/config_record.h"
#include "shell/sound.h"

namespace {

const AreaStyle kAreaStyles[] = {
    {'0', "grave.mid", true, 1, 1, 0.8f},        {'1', "cave.mid", true, 0.5f, 1, 1},
    {'2', "biblioteca.mid", true, 1, 0.5f, 1},   {'3', "templo.mid", true, 1, 1, 0.8f},
    {'4', "sanctuary.mid", true, 0.8f, 1, 0.8f}, {'5', "", true, 1, 0.5f, 0.5f},
    {'6', "divined_terror.mid", false, 0, 0, 0}, {'9', "ruin.mid", true, 1, 0.5f, 0.5f},
    {'a', "mine.mid", true, 1, 0.8f, 0.8f},      {'b', "mine.mid", true, 1, 0.8f, 0.8f},
    {'c', "water.mid", true, 0.5f, 0.5f, 1},     {'d', "water.mid", true, 0.5f, 0.5f, 1},
};

}  // namespace

const AreaStyle* AreaStyleOf(char areaCode) {
  for (const AreaStyle& s : kAreaStyles)
    if (s.Code == areaCode) return &s;
  return nullptr;
}

int16_t AreaIndexOf(const std::string& name, int16_t current) {
  static const std::string kCodes = "0123456789abcd";
  // Parallel to kCodes. -1 marks the area whose index depends on the map number, -2 a code that
  // keeps the current index.
  static const int16_t kIndexes[] = {-1, 1, 3, 5, 6, 7, 7, -2, -2, 9, 10, 11, 12, 13};
  const size_t at = kCodes.find(AreaCodeOf(name));
  if (name.empty() || at == std::string::npos || kIndexes[at] == -2) return current;
  if (kIndexes[at] >= 0) return kIndexes[at];
  int n = 0;
  // Reads up to two digits after the area character: "015.map" gives 15 and so index 2. Below 13
  // the index is 0, above 23 it is 4.
  for (size_t i = 1; i < 3 && i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    n = n * 10 + (name[i] - '0');
  return n < 13 ? 0 : n <= 23 ? 2 : 4;
}

void PlayAreaMusic(const std::string& mapName) {
  const char code = AreaCodeOf(mapName);
  if (const AreaStyle* s = AreaStyleOf(code)) {
    if (*s->Music) {
      PlayMusic(s->Music);
    } else {
      StopMusic();
    }
  }
  if (code == 'c' || code == 'd') {
    LoadSound("45.wav", kWaterSlot);
    // With an EffectVolume of 50, "c" maps get 50 * 60 - 5000 = -2000 and "d" maps -500.
    SetSoundVolume(kWaterSlot, int32_t(ConfigRecord.EffectVolume) * (code == 'c' ? 60 : 90) - 5000);
    StopSound(kWaterSlot);
    PlaySoundLooped(kWaterSlot);
  }
}

std::string LocationNameOf(const std::string& areaCode) {
  struct Entry {
    const char* Code;
    const char* Name;
  };
  static constexpr Entry kNames[] = {
      {"0", "蛇の道"},        {"1", "賢王の霊廟"}, {"2", "王立図書院跡"}, {"3", "神殿"},
      {"4", "封印の聖域"},    {"5", "？？？"},     {"6", "魔導研究所"},   {"t", "錆びついた街"},
      {"9", "居住区跡"},      {"a", "炭鉱跡"},     {"b", "炭鉱跡 下層"},  {"c", "地下水脈"},
      {"d", "地下水脈 下層"},
  };
  // Compares the whole text, so callers must pass the single area character, not a map name.
  for (const Entry& e : kNames)
    if (areaCode == e.Code) return e.Name;
  return "";
}

int16_t LocationCodeOf(const std::string& mapName) {
  const char c = AreaCodeOf(mapName);
  switch (c) {
    case 't':
      return 7;
    case 'a':
      return 10;
    case 'b':
      return 11;
    case 'c':
      return 12;
    case 'd':
      return 13;
    default:
      break;
  }
  // The numeric value of the character; anything that is no digit counts as 0.
  return (c >= '0' && c <= '9') ? int16_t(c - '0') : 0;
}

// The table's order must match LocationCodeOf's values. 255 is the only code beyond the table that
// has a text.
std::string JournalLocationText(int16_t code) {
  static const char* const kTexts[14] = {
      "location:蛇の道",     "location:王の霊廟",      "location:王立図書院跡",
      "location:神殿",       "location:封印の聖域",    "location:？？？",
      "location:魔導研究所", "location:錆びついた街",  "location:クリアデータ",
      "location:居住区跡",   "location:炭鉱跡",        "location:炭鉱跡 下層",
      "location:地下水脈",   "location:地下水脈 下層",
  };
  if (code >= 0 && code <= 13) return kTexts[code];
  if (code == 255) return "location:データなし";
  return "";
}
