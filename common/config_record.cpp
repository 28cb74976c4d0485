/*
 * Turns the 16 bytes of the settings file into a ConfigRecordType and back, and holds the
 * process-wide record. Reading runs through three steps: ReadConfigFile fetches the bytes,
 * ConfigFromBytes decodes them, and GameConfigFromBytes corrects the values in between and
 * collects the note. The result is returned, not stored in ConfigRecord, so the caller assigns it.
 * Writing encodes the fields as they stand; ranges are enforced on reading only.
 */
#include "common/config_record.h"

#include <algorithm>
#include <iostream>

#include "common/paths.h"
#include "common/record_io.h"

ConfigRecordType ConfigRecord;

namespace {
constexpr std::size_t kConfigBytes = 16;
}

ConfigRecordType ConfigFromBytes(const std::vector<uint8_t>& bytes) {
  // A short file reads as if zero bytes followed it, half a field included.
  std::vector<uint8_t> whole(kConfigBytes, 0);
  for (std::size_t i = 0; i < kConfigBytes && i < bytes.size(); ++i) whole[i] = bytes[i];
  // The padded buffer matches the eight 16-bit fields exactly, so the reader cannot run past its
  // end; bytes after the sixteenth are ignored.
  RecordReader reader(std::move(whole), kConfigFile);
  ConfigRecordType r;
  reader(r);
  return r;
}

ConfigRecordType GameConfigFromBytes(const std::vector<uint8_t>& bytes, std::string& note) {
  ConfigRecordType r = ConfigFromBytes(bytes);
  note.clear();
  // offset is where the field starts in the file. With an empty file BackDepth decodes as 0 and
  // becomes 10, but 4 < 0 is false, so nothing is noted.
  auto hold = [&](const char* name, int16_t& v, int16_t kept, const char* range,
                  std::size_t offset) {
    if (v == kept) return;
    // A value the file lacks is no fault of the file.
    if (offset < bytes.size()) {
      note += std::string(note.empty() ? "" : ", ") + name + " " + std::to_string(v) +
              " is outside " + range + " (" + std::to_string(kept) + " is used)";
    }
    v = kept;
  };
  auto clamp = [](int16_t v, int16_t low, int16_t high) { return std::clamp(v, low, high); };
  hold("ScreenMode", r.ScreenMode, r.ScreenMode == 1 ? 1 : 0, "0-1", 0);
  // A stored 2 ends as 1 here but as 0 in ScreenMode.
  hold("ShowMouse", r.ShowMouse, r.ShowMouse == 0 ? 0 : 1, "0-1", 2);
  hold("BackDepth", r.BackDepth, clamp(r.BackDepth, 10, 25), "10-25", 4);
  hold("FogOff", r.FogOff, r.FogOff == 0 ? 0 : 1, "0-1", 6);
  hold("ShowArrows", r.ShowArrows, r.ShowArrows == 1 ? 1 : 0, "0-1", 8);
  hold("MusicVolume", r.MusicVolume, clamp(r.MusicVolume, 0, 100), "0-100", 10);
  hold("EffectVolume", r.EffectVolume, clamp(r.EffectVolume, 0, 50), "0-50", 12);
  hold("SkipStartDialog", r.SkipStartDialog, r.SkipStartDialog == -1 ? -1 : 0, "-1 or 0", 14);
  return r;
}

std::vector<uint8_t> ConfigToBytes(const ConfigRecordType& r) { return RecordBytes(r); }

ConfigRecordType ReadConfigFile() {
  std::string note;
  const ConfigRecordType r = GameConfigFromBytes(ReadGameFileIfExists(kConfigFile), note);
  if (!note.empty()) std::cerr << "tolvane: " << ShownPath(kConfigFile) << ": " << note << "\n";
  return r;
}

bool WriteConfigFile(const ConfigRecordType& r, std::string* error) {
  return WriteGameFileAtomic(kConfigFile, ConfigToBytes(r), error);
}
