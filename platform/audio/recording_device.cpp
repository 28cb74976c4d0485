/*
 * Keeps the state a sound device would have, for each slot and for the music, and appends an entry
 * to calls_ for what it is told to do; Open, Close and the queries leave none. Files still go
 * through the real checks, and a bad one throws before state or log change. Nothing ends by
 * itself: a sound or piece counts as playing until a later call changes that.
 */
#include "platform/audio/recording_device.h"

#include <stdexcept>

#include "platform/audio/midi_check.h"

namespace audio {

RecordingDevice::SlotState& RecordingDevice::At(int slot, const char* what) {
  if (slot < 0 || slot >= kSoundSlots)
    throw std::out_of_range(std::string(what) + ": sound slot " + std::to_string(slot));
  return slots_[size_t(slot)];
}

// The call log, the music's file name and its volume stay, so they can still be read after
// closing.
void RecordingDevice::Close() {
  for (auto& s : slots_) s = SlotState{};
  musicPlaying_ = false;
  open_ = false;
}

void RecordingDevice::LoadSound(int slot, const std::filesystem::path& file, int32_t centibels) {
  SlotState& s = At(slot, "LoadSound");
  // The same files the real mixer would refuse are refused here, so a broken installation
  // shows up in headless runs too.
  CheckWavFile(file);
  // A fresh state, so loading over a playing sound also ends it.
  s = SlotState{true, false, false, centibels, file.filename().string()};
  calls_.push_back({AudioCall::kLoadSound, slot, s.File, centibels, false});
}

void RecordingDevice::ReleaseSound(int slot) {
  At(slot, "ReleaseSound") = SlotState{};
  calls_.push_back({AudioCall::kReleaseSound, slot, "", 0, false});
}

void RecordingDevice::PlaySound(int slot, bool looped) {
  SlotState& s = At(slot, "PlaySound");
  // An empty slot plays nothing and logs nothing, while StopSound and SetSoundVolume log their
  // call even then.
  if (!s.Loaded) return;
  s.Playing = true;
  s.Looped = looped;
  calls_.push_back({AudioCall::kPlaySound, slot, s.File, s.Centibels, looped});
}

void RecordingDevice::StopSound(int slot) {
  SlotState& s = At(slot, "StopSound");
  s.Playing = false;
  calls_.push_back({AudioCall::kStopSound, slot, s.File, 0, false});
}

void RecordingDevice::SetSoundVolume(int slot, int32_t centibels) {
  SlotState& s = At(slot, "SetSoundVolume");
  s.Centibels = centibels;
  calls_.push_back({AudioCall::kSetSoundVolume, slot, s.File, centibels, false});
}

bool RecordingDevice::SoundPlaying(int slot) { return At(slot, "SoundPlaying").Playing; }

void RecordingDevice::PlayMusic(const std::filesystem::path& file) {
  // Called for its check alone; the bytes are dropped.
  ReadMidiFile(file);
  musicFile_ = file.filename().string();
  musicPlaying_ = true;
  // The slot is -1 for calls that concern no slot; the level is the one last set, or 0.
  calls_.push_back({AudioCall::kPlayMusic, -1, musicFile_, musicCentibels_, true});
}

void RecordingDevice::StopMusic() {
  musicPlaying_ = false;
  calls_.push_back({AudioCall::kStopMusic, -1, musicFile_, 0, false});
}

void RecordingDevice::SetMusicVolume(int32_t centibels) {
  musicCentibels_ = centibels;
  calls_.push_back({AudioCall::kSetMusicVolume, -1, musicFile_, centibels, false});
}

void RecordingDevice::Beep() { calls_.push_back({AudioCall::kBeep, -1, "", 0, false}); }

std::vector<AudioCall> RecordingDevice::CallsOf(AudioCall::Kind kind) const {
  std::vector<AudioCall> out;
  for (const auto& c : calls_)
    if (c.What == kind) out.push_back(c);
  return out;
}

}  // namespace audio
