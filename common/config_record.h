#pragma once
// The settings file "\dat\config.dat": eight signed 16-bit fields, 16 bytes.
#include <cstdint>
#include <string>
#include <vector>

struct ConfigRecordType {
  int16_t ScreenMode = 0;       // 0 stretched to the display, 1 unscaled at (160, 140)
  int16_t ShowMouse = 0;        // 1 keeps the system pointer visible
  int16_t BackDepth = 0;        // 10-25; the 3D back clip is BackDepth + 10
  int16_t FogOff = 0;           // 0 or 1
  int16_t ShowArrows = 0;       // 0 or 1: on-screen arrow buttons while exploring
  int16_t MusicVolume = 0;      // 0-100
  int16_t EffectVolume = 0;     // 0-50
  int16_t SkipStartDialog = 0;  // -1 skips the start-up dialog, 0 shows it
  bool operator==(const ConfigRecordType&) const = default;
};

template <class IO>
void Transfer(IO& io, ConfigRecordType& r) {
  io(r.ScreenMode);
  io(r.ShowMouse);
  io(r.BackDepth);
  io(r.FogOff);
  io(r.ShowArrows);
  io(r.MusicVolume);
  io(r.EffectVolume);
  io(r.SkipStartDialog);
}

inline constexpr const char* kConfigFile = "\\dat\\config.dat";

// The process-wide settings record of the game.
extern ConfigRecordType ConfigRecord;

// Reads the record from the start of the bytes; fields past a short file's end stay 0.
ConfigRecordType ConfigFromBytes(const std::vector<uint8_t>& bytes);
// The record as the game takes it: every field held to the range the settings program
// writes, keeping what the game makes of the value (a flag the game tests against 0
// stays set, one it tests against 1 or -1 is cleared, a number is clamped). note names
// the values the bytes held outside their ranges; empty when there were none.
ConfigRecordType GameConfigFromBytes(const std::vector<uint8_t>& bytes, std::string& note);
std::vector<uint8_t> ConfigToBytes(const ConfigRecordType& r);
// Reads "\dat\config.dat" as the game's start-up dialog does, with GameConfigFromBytes: a
// missing or short file gives zero fields (held to their ranges, so BackDepth 10), and
// out-of-range values are noted on standard error.
ConfigRecordType ReadConfigFile();
// Writes all 16 bytes atomically; false (with a reason) when it cannot.
bool WriteConfigFile(const ConfigRecordType& r, std::string* error = nullptr);
