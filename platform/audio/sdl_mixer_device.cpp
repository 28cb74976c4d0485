#include "platform/audio/sdl_mixer_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "common/data_error.h"
#include "common/paths.h"
#include "platform/audio/midi_check.h"

namespace audio {

namespace {

constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// The beep has its own channel after the 32 sound slots.
constexpr int kBeepChannel = kSoundSlots;

// A short square-wave tone as an in-memory .wav; the mixer converts it to its format.
std::vector<uint8_t> BeepWav() {
  constexpr uint32_t kRate = 22050;
  // Multiplying first matters in whole numbers, since 15 / 100 alone would be 0. The result is
  // 3307 samples, about 0.15 seconds.
  constexpr uint32_t kSamples = kRate * 15 / 100;
  std::vector<uint8_t> w;
  w.reserve(44 + kSamples * 2);
  // The .wav format stores numbers lowest byte first, whatever the machine's own order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(uint8_t(v));
    w.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(uint8_t(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 6650 for a file of 6658.
  u32(36 + kSamples * 2);
  tag("WAVE");
  tag("fmt ");
  // The format block of 16 bytes: PCM, one channel, the rate, bytes per second, bytes per sample
  // frame, bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(kSamples * 2);
  // The level flips every 12 samples, so a full wave takes 24 and the tone is 22050 / 24, about
  // 919 Hz.
  for (uint32_t i = 0; i < kSamples; ++i) u16(uint16_t(((i / 12) % 2) ? 6000 : -6000));
  return w;
}

class SdlMixerDevice : public Device {
 public:
  // Close returns at once on a closed device, so an earlier explicit Close does not lead to a
  // second release.
  ~SdlMixerDevice() override { Close(); }

  void Open() override {
    if (open_) return;
    std::string fonts;
    for (const auto& f : ExistingSoundFonts()) fonts += (fonts.empty() ? "" : ";") + f;
    if (fonts.empty())
      throw std::runtime_error(
          "no General MIDI soundfont found (install the package timgm6mb-soundfont)");
    Mix_SetSoundFonts(fonts.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return PlayWithoutSound(SDL_GetError());
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      std::string error = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return PlayWithoutSound(error);
    }
    Mix_AllocateChannels(kSoundSlots + 1);
    const auto beep = BeepWav();
    beep_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(beep.data(), int(beep.size())), 1);
    open_ = true;
  }

  void Close() override {
    silent_ = false;
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& c : chunks_) FreeChunk(c);
    FreeChunk(beep_);
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
  }

  void LoadSound(int slot, const std::filesystem::path& file, int32_t centibels) override {
    if (silent_) return CheckWavFile(file);
    if (!open_) throw std::runtime_error("sound device not open");
    ReleaseSound(slot);
    const std::vector<uint8_t> bytes = ReadSoundFile(file);
    CheckWavChunks(bytes, file.string());
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) throw DataError(file.string() + ": not a sound file (" + Mix_GetError() + ")");
    chunks_.at(size_t(slot)) = chunk;
    Mix_VolumeChunk(chunk, MixerVolume(centibels));
  }

  void ReleaseSound(int slot) override {
    Mix_Chunk*& c = chunks_.at(size_t(slot));
    if (!c) return;
    // The channel must let go of the chunk before it is freed.
    Mix_HaltChannel(slot);
    FreeChunk(c);
  }

  void PlaySound(int slot, bool looped) override {
    Mix_Chunk* c = chunks_.at(size_t(slot));
    if (c) Mix_PlayChannel(slot, c, looped ? -1 : 0);
  }

  void StopSound(int slot) override {
    if (chunks_.at(size_t(slot))) Mix_HaltChannel(slot);
  }

  void SetSoundVolume(int slot, int32_t centibels) override {
    if (Mix_Chunk* c = chunks_.at(size_t(slot))) Mix_VolumeChunk(c, MixerVolume(centibels));
  }

  bool SoundPlaying(int slot) override {
    return chunks_.at(size_t(slot)) && Mix_Playing(slot) != 0;
  }

  void PlayMusic(const std::filesystem::path& file) override {
    // Checked in full before the player gets it: it would spin on a piece it cannot read.
    std::vector<uint8_t> bytes = ReadMidiFile(file);
    if (silent_) return;
    if (!open_) throw std::runtime_error("sound device not open");
    // A halted piece would resume where it stopped; a new one starts at its beginning.
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_ = std::move(bytes);
    music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), int(musicBytes_.size())), 1);
    if (!music_)
      throw DataError(file.string() + ": not a playable MIDI file (" + Mix_GetError() + ")");
    Mix_VolumeMusic(MusicMixerVolume(musicCentibels_));
    Mix_PlayMusic(music_, -1);
  }

  void StopMusic() override {
    if (open_) Mix_HaltMusic();
  }

  void SetMusicVolume(int32_t centibels) override {
    musicCentibels_ = centibels;
    if (open_) Mix_VolumeMusic(MusicMixerVolume(centibels));
  }

  bool MusicPlaying() override { return open_ && Mix_PlayingMusic() != 0; }

  void Beep() override {
    if (open_ && beep_) {
      Mix_PlayChannel(kBeepChannel, beep_, 0);
    } else {
      // Before the sound device is up (the start-up dialog), the terminal's bell.
      std::fputc('\a', stderr);
      std::fflush(stderr);
    }
  }

 private:
  // A machine without a sound device plays on in silence; the files are still checked, so
  // a damaged one is named as it would be with sound.
  void PlayWithoutSound(const std::string& why) {
    silent_ = true;
    if (toldSilent_) return;
    toldSilent_ = true;
    std::fprintf(stderr,
                 "tolvane: no sound: the sound device cannot be opened (%s); "
                 "the game plays on without sound\n",
                 why.c_str());
  }

  // Takes the pointer by reference so that the owner's slot becomes null along with the release.
  static void FreeChunk(Mix_Chunk*& c) {
    if (c) Mix_FreeChunk(c);
    c = nullptr;
  }

  bool open_ = false;
  bool silent_ = false, toldSilent_ = false;
  std::vector<uint8_t> musicBytes_;  // the playing piece reads from these
  std::array<Mix_Chunk*, kSoundSlots> chunks_{};
  Mix_Chunk* beep_ = nullptr;
  Mix_Music* music_ = nullptr;
  int32_t musicCentibels_ = 0;
};

}  // namespace

std::vector<std::string> ExistingSoundFonts() {
  std::vector<std::string> found;
  for (const char* f : kSoundFonts)
    if (std::filesystem::exists(f)) found.emplace_back(f);
  return found;
}

std::unique_ptr<Device> MakeSdlMixerDevice() { return std::make_unique<SdlMixerDevice>(); }

}  // namespace audio
