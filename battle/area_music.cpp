/*
 * Looks up the area style for the map name's first character, switches the music to match, and
 * restarts the water loop where needed.
 */
#include "battle/area_music.h"

#include <cstdint>

#include "common/config_record.h"
#include "dungeon/map_loader.h"
#include "shell/sound.h"

void PlayAreaMusic(const std::string& mapName) {
  const char code = mapName.empty() ? '\0' : mapName[0];
  if (const AreaStyle* s = AreaStyleOf(code)) {
    if (*s->Music) {
      PlayMusic(s->Music);
    } else {
      StopMusic();
    }
  }
  if (code == 'c' || code == 'd') {
    LoadSound("45.wav", kWaterSlot);
    // With EffectVolume 50, "c" gives -2000 and "d" gives -500.
    SetSoundVolume(kWaterSlot, int32_t(ConfigRecord.EffectVolume) * (code == 'c' ? 60 : 90) - 5000);
    StopSound(kWaterSlot);
    PlaySoundLooped(kWaterSlot);
  }
}
