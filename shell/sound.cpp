/*
 * Plays one piece of music at a time and up to 32 sound effects through the host's audio device,
 * keeping its own record of what is loaded. Music goes from LoadMusicSegment, which checks the
 * file and remembers its path, to PlayCurrentSegment, which hands it to the device. An effect must
 * be loaded into a slot before it can be played, stopped or changed in volume; on an empty slot
 * those calls do nothing.
 */
#include "shell/sound.h"

#include "common/config_record.h"
#include "common/data_error.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "platform/host/backend.h"
#include "shell/flags.h"

std::string CurrentMusicName;
std::string MusicSegmentFile;
int32_t MusicMasterVolume = 0;
std::array<SoundBuffer, 32> SoundSlot{};

namespace {

std::string SoundPath(const std::string& fileName) { return "\\dat\\sound\\" + fileName; }

audio::Device& Audio() { return host::Current().Audio(); }

// Slots outside 0-31 are never passed by the game; refusing them keeps a stray index
// from reaching past the table.
bool ValidSlot(uint8_t slot) { return slot < SoundSlot.size(); }

}  // namespace

void LoadMusicSegment(const std::string& fileName) {
  const std::string path = SoundPath(fileName);
  if (!GameFileExists(path)) throw DataError(GamePath(path).string() + ": file not found");
  MusicSegmentFile = path;
}

void PlayMusic(const std::string& fileName) {
  if (fileName == CurrentMusicName) return;
  // A missing file throws here, before the name changes, so the failed piece is not taken for the
  // one playing.
  LoadMusicSegment(fileName);
  CurrentMusicName = fileName;
  PlayCurrentSegment();
  SetMusicVolume(80);
}

void PlayCurrentSegment() {
  if (MusicSegmentFile.empty()) return;
  Audio().PlayMusic(GamePath(MusicSegmentFile));
}

void StopMusic() {
  Audio().StopMusic();
  // Without this PlayMusic would take the same piece for still playing and return at once.
  CurrentMusicName = "";
}

void SetMusicVolume(int32_t percent) {
  // With MusicVolume 50 and percent 80 this is 0.5 * 80 * 70 - 5000 = -2200, that is -22 dB.
  MusicMasterVolume =
      CLng(double(ConfigRecord.MusicVolume) / 100.0 * double(percent) * 70.0 - 5000.0);
  Audio().SetMusicVolume(MusicMasterVolume);
}

void LoadSound(const std::string& fileName, uint8_t slot) {
  if (!ValidSlot(slot)) return;
  if (SoundSlot[slot].Loaded) Audio().ReleaseSound(slot);
  // Marked empty before the load, so that a load that throws does not leave the slot looking
  // filled.
  SoundSlot[slot] = SoundBuffer{};
  const int32_t volume = int32_t(ConfigRecord.EffectVolume) * 100 - 5000;
  Audio().LoadSound(slot, GamePath(SoundPath(fileName)), volume);
  SoundSlot[slot] = SoundBuffer{true, volume, fileName};
}

void PlaySound(uint8_t slot) {
  if (QuitToTitle == -1) return;
  if (!ValidSlot(slot) || !SoundSlot[slot].Loaded) return;
  Audio().PlaySound(slot, false);
}

void PlaySoundLooped(uint8_t slot) {
  if (!ValidSlot(slot) || !SoundSlot[slot].Loaded) return;
  Audio().PlaySound(slot, true);
}

void StopSound(uint8_t slot) {
  if (!ValidSlot(slot) || !SoundSlot[slot].Loaded) return;
  Audio().StopSound(slot);
}

void SetSoundVolume(uint8_t slot, int32_t centibels) {
  if (!ValidSlot(slot) || !SoundSlot[slot].Loaded) return;
  SoundSlot[slot].Volume = centibels;
  Audio().SetSoundVolume(slot, centibels);
}

void StopAllSounds() {
  // Slots 0 to 30 stay loaded and can be played again; slot 31 is released and needs a new
  // LoadSound.
  for (uint8_t slot = 0; slot <= 30; ++slot) StopSound(slot);
  if (SoundSlot[31].Loaded) Audio().ReleaseSound(31);
  SoundSlot[31] = SoundBuffer{};
}

void ReleaseSoundSlot(uint8_t slot) {
  if (!ValidSlot(slot)) return;
  if (SoundSlot[slot].Loaded) Audio().ReleaseSound(slot);
  SoundSlot[slot] = SoundBuffer{};
}

void ReleaseSoundSlots() {
  for (uint8_t slot = 0; slot < SoundSlot.size(); ++slot) {
    if (SoundSlot[slot].Loaded) Audio().ReleaseSound(slot);
    SoundSlot[slot] = SoundBuffer{};
  }
}
