#pragma once
// Music (one piece at a time, repeated without end) and the 32 sound slots.
#include <cstdint>
#include <string>

extern std::string CurrentMusicName;

void PlayMusic(const std::string& fileName);
void PlayCurrentSegment();
void StopMusic();
void SetMusicVolume(int32_t percent);
void LoadSound(const std::string& fileName, uint8_t slot);
void PlaySound(uint8_t slot);
void StopSound(uint8_t slot);
void StopAllSounds();
// Plays slot 31 looped (the ambient water of some areas) at a volume in hundredths of a dB.
void PlaySoundLooped(uint8_t slot);
void SetSoundVolume(uint8_t slot, int32_t centibels);
