#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>

namespace audio {

double GainFromCentibels(int32_t centibels) { return std::pow(10.0, centibels / 2000.0); }

int MixerVolume(int32_t centibels) {
  const double volume = std::min(1.0, GainFromCentibels(centibels)) * 128.0;
  return int(std::nearbyint(volume));
}

}  // namespace audio
