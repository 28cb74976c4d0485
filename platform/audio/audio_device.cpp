#include "platform/audio/audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "common/data_error.h"
#include "common/paths.h"

namespace audio {

double GainFromCentibels(int32_t centibels) { return std::pow(10.0, centibels / 2000.0); }

namespace {

// `top` is the level that is full mixer volume; wider than int32 so that the shift of an
// extreme level cannot overflow.
int ScaledMixerVolume(int32_t centibels, int32_t top) {
  if (centibels <= kSilenceCentibels) return 0;
  const int64_t below = std::min<int64_t>(0, int64_t(centibels) - top);
  const double volume = std::pow(10.0, double(below) / 2000.0) * 128.0;
  // The quietest level the game asks for must still be heard, not rounded away.
  return std::max(1, int(std::nearbyint(volume)));
}

}  // namespace

int MixerVolume(int32_t centibels) { return ScaledMixerVolume(centibels, 0); }

int MusicMixerVolume(int32_t centibels) {
  return ScaledMixerVolume(centibels, kMusicHeadroomCentibels);
}

std::vector<uint8_t> ReadSoundFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw DataError(file.string() + ": file not found");
  return ReadFileBytes(file, kMaxSoundBytes);
}

void CheckWavBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buffer,
                      &length))
    throw DataError(name + ": not a sound file (" + SDL_GetError() + ")");
  SDL_FreeWAV(buffer);
}

void CheckWavFile(const std::filesystem::path& file) {
  CheckWavBytes(ReadSoundFile(file), file.string());
}

}  // namespace audio
