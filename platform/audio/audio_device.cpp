#include "platform/audio/audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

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

namespace {

std::optional<std::string> WavChunkProblem(const std::vector<uint8_t>& b) {
  auto tag = [&](size_t at, const char* t) { return std::memcmp(b.data() + at, t, 4) == 0; };
  if (b.size() < 12 || !tag(0, "RIFF") || !tag(8, "WAVE")) return "not a RIFF WAVE file";
  bool format = false, data = false;
  // A few stray bytes at the end are no chunk; the decoder ignores them as well.
  for (size_t at = 12; b.size() - at >= 8;) {
    const uint32_t length = b[at + 4] | uint32_t(b[at + 5]) << 8 | uint32_t(b[at + 6]) << 16 |
                            uint32_t(b[at + 7]) << 24;
    if (length > b.size() - at - 8)
      return "a chunk of " + std::to_string(length) + " bytes at byte " + std::to_string(at) +
             " runs past the end of the file";
    format = format || tag(at, "fmt ");
    data = data || tag(at, "data");
    at += 8 + size_t(length);
    if (length % 2 && at < b.size()) ++at;  // chunks are padded to even lengths
  }
  if (!format || !data) return "no format or no sound data";
  return std::nullopt;
}

}  // namespace

void CheckWavChunks(const std::vector<uint8_t>& bytes, const std::string& name) {
  if (auto problem = WavChunkProblem(bytes))
    throw DataError(name + ": not a sound file (" + *problem + ")");
}

void CheckWavBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
  CheckWavChunks(bytes, name);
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
