#pragma once
// Music (one piece at a time, repeated without end) and the 32 sound slots.
#include <array>
#include <cstdint>
#include <string>

extern std::string CurrentMusicName;
// The file MusicSegment holds (a game path; "" before set-up).
extern std::string MusicSegmentFile;
// The master music volume last set, in hundredths of a decibel.
extern int32_t MusicMasterVolume;

struct SoundBuffer {
  bool Loaded = false;
  int32_t Volume = 0;  // hundredths of a decibel, set when loaded
  std::string FileName;
};
extern std::array<SoundBuffer, 32> SoundSlot;

// Set-up: MusicSegment := the file below "\dat\sound\" (not played). Throws DataError
// naming the file when it is missing.
void LoadMusicSegment(const std::string& fileName);
// Shutdown: releases every sound slot.
void ReleaseSoundSlots();

void PlayMusic(const std::string& fileName);
void PlayCurrentSegment();
void StopMusic();
void SetMusicVolume(int32_t percent);
// Throws DataError naming the file when it is missing or not a sound.
void LoadSound(const std::string& fileName, uint8_t slot);
void PlaySound(uint8_t slot);
void StopSound(uint8_t slot);
void StopAllSounds();
// Releases one slot (it holds no sound afterwards).
void ReleaseSoundSlot(uint8_t slot);
// Plays slot 31 looped (the ambient water of some areas) at a volume in hundredths of a dB.
void PlaySoundLooped(uint8_t slot);
void SetSoundVolume(uint8_t slot, int32_t centibels);
