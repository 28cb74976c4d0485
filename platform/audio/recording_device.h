#pragma once
// An audio device that plays nothing and records every call, for the headless backend:
// tests read what was loaded, played, stopped and at which volumes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace audio {

struct AudioCall {
  enum Kind {
    kLoadSound,
    kReleaseSound,
    kPlaySound,
    kStopSound,
    kSetSoundVolume,
    kPlayMusic,
    kStopMusic,
    kSetMusicVolume,
    kBeep
  };
  Kind What = kBeep;
  int Slot = -1;          // sound calls
  std::string File;       // file name (without folders) for loads and music
  int32_t Centibels = 0;  // loads and volume calls
  bool Looped = false;    // sound plays
  bool operator==(const AudioCall&) const = default;
};

class RecordingDevice : public Device {
 public:
  struct SlotState {
    bool Loaded = false;
    bool Playing = false;
    bool Looped = false;
    int32_t Centibels = 0;
    std::string File;
  };

  void Open() override { open_ = true; }
  void Close() override;
  void LoadSound(int slot, const std::filesystem::path& file, int32_t centibels) override;
  void ReleaseSound(int slot) override;
  void PlaySound(int slot, bool looped) override;
  void StopSound(int slot) override;
  void SetSoundVolume(int slot, int32_t centibels) override;
  bool SoundPlaying(int slot) override;
  void PlayMusic(const std::filesystem::path& file) override;
  void StopMusic() override;
  void SetMusicVolume(int32_t centibels) override;
  bool MusicPlaying() override { return musicPlaying_; }
  void Beep() override;

  bool IsOpen() const { return open_; }
  const std::vector<AudioCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Calls of one kind, in order.
  std::vector<AudioCall> CallsOf(AudioCall::Kind kind) const;
  const SlotState& Slot(int slot) const { return slots_.at(size_t(slot)); }
  const std::string& MusicFile() const { return musicFile_; }
  int32_t MusicCentibels() const { return musicCentibels_; }

 private:
  SlotState& At(int slot, const char* what);
  bool open_ = false;
  std::array<SlotState, kSoundSlots> slots_{};
  bool musicPlaying_ = false;
  std::string musicFile_;
  int32_t musicCentibels_ = 0;
  std::vector<AudioCall> calls_;
};

}  // namespace audio
