#pragma once
// Sound slots and music as the game's services use them: 32 numbered sound buffers (a
// replayed slot restarts) and one piece of MIDI music that loops without end. Volumes are
// hundredths of a decibel: 0 is full for sounds, the music runs up to +600 (below).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audio {

inline constexpr int kSoundSlots = 32;

class Device {
 public:
  virtual ~Device() = default;
  // Throws std::runtime_error when no sound device can be opened.
  virtual void Open() = 0;
  virtual void Close() = 0;

  // Replaces the slot's buffer with the .wav file. Throws DataError naming the file when
  // it is missing or not a sound.
  virtual void LoadSound(int slot, const std::filesystem::path& file, int32_t centibels) = 0;
  virtual void ReleaseSound(int slot) = 0;
  // From the beginning; looped plays until stopped.
  virtual void PlaySound(int slot, bool looped) = 0;
  virtual void StopSound(int slot) = 0;
  virtual void SetSoundVolume(int slot, int32_t centibels) = 0;
  virtual bool SoundPlaying(int slot) = 0;

  // A new piece from its start, replacing (and so silencing) the previous one; loops
  // without end. Throws DataError naming the file when it is missing or not MIDI.
  virtual void PlayMusic(const std::filesystem::path& file) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(int32_t centibels) = 0;
  virtual bool MusicPlaying() = 0;

  virtual void Beep() = 0;
};

// Far beyond any sound effect; a larger .wav file is damaged or foreign.
inline constexpr uint64_t kMaxSoundBytes = 32 * 1024 * 1024;

// The .wav file's bytes; DataError naming the file when it is missing or too large.
std::vector<uint8_t> ReadSoundFile(const std::filesystem::path& file);
// DataError naming the file unless the bytes are a RIFF WAVE file with a format and sound
// data whose every chunk lies inside it: the decoder allocates what a chunk claims before
// it finds the file shorter.
void CheckWavChunks(const std::vector<uint8_t>& bytes, const std::string& name);
// The bytes decoded as a sound; DataError naming the file when they are not one.
void CheckWavBytes(const std::vector<uint8_t>& bytes, const std::string& name);
// The file read and decoded so.
void CheckWavFile(const std::filesystem::path& file);

// At or below this level a sound or the music is silent.
inline constexpr int32_t kSilenceCentibels = -10000;
// The loudest music level any screen sets (full music volume at 80 %). The mixer's scale
// stops at full, so music is mapped this far down to keep every difference the game makes.
inline constexpr int32_t kMusicHeadroomCentibels = 600;

// 10^(cB / 2000).
double GainFromCentibels(int32_t centibels);
// The mixer's volume 0-128 for a sound level: 0 cB is 128, louder clamps there, anything
// above the silence floor is at least 1.
int MixerVolume(int32_t centibels);
// The same for the music, with +600 cB as 128.
int MusicMixerVolume(int32_t centibels);

}  // namespace audio
