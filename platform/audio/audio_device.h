#pragma once
// Sound slots and music as the game's services use them: 32 numbered sound buffers (a
// replayed slot restarts) and one piece of MIDI music that loops without end. Volumes are
// hundredths of a decibel (0 = full); gains above full are clamped at the mixer's top.
#include <cstdint>
#include <filesystem>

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

// 10^(cB / 2000).
double GainFromCentibels(int32_t centibels);
// The mixer's volume 0-128 for a level, clamped at 128.
int MixerVolume(int32_t centibels);

}  // namespace audio
