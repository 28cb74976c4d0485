#include "battle/area_music.h"

#include <cstdint>

#include "common/config_record.h"
#include "shell/sound.h"

namespace {
constexpr uint8_t kWaterSlot = 31;
}

void PlayAreaMusic(const std::string& mapName) {
  const char code = mapName.empty() ? '\0' : mapName[0];
  switch (code) {
    case '0':
      PlayMusic("grave.mid");
      break;
    case '1':
      PlayMusic("cave.mid");
      break;
    case '2':
      PlayMusic("biblioteca.mid");
      break;
    case '3':
      PlayMusic("templo.mid");
      break;
    case '4':
      PlayMusic("sanctuary.mid");
      break;
    case '5':
      StopMusic();
      break;
    case '6':
      PlayMusic("divined_terror.mid");
      break;
    case '9':
      PlayMusic("ruin.mid");
      break;
    case 'a':
    case 'b':
      PlayMusic("mine.mid");
      break;
    case 'c':
    case 'd':
      PlayMusic("water.mid");
      LoadSound("45.wav", kWaterSlot);
      SetSoundVolume(kWaterSlot,
                     int32_t(ConfigRecord.EffectVolume) * (code == 'c' ? 60 : 90) - 5000);
      StopSound(kWaterSlot);
      PlaySoundLooped(kWaterSlot);
      break;
    default:
      break;
  }
}
