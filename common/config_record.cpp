/*
 * Turns the settings record into its 16 file bytes and back through the one Transfer field list,
 * and loads and saves it through the game-path helpers.
 */
#include "common/config_record.h"

#include "common/paths.h"
#include "common/record_io.h"

ConfigRecordType ConfigRecord;

namespace {
constexpr std::size_t kConfigBytes = 16;
}

ConfigRecordType ConfigFromBytes(const std::vector<uint8_t>& bytes) {
  // A short file reads as if zero bytes followed it, half a field included.
  std::vector<uint8_t> whole(kConfigBytes, 0);
  // Bytes past the 16th are dropped; a file of just 01 00 02 gives ScreenMode 1, ShowMouse 2 and
  // zeros after.
  for (std::size_t i = 0; i < kConfigBytes && i < bytes.size(); ++i) whole[i] = bytes[i];
  RecordReader reader(std::move(whole), kConfigFile);
  ConfigRecordType r;
  reader(r);
  return r;
}

std::vector<uint8_t> ConfigToBytes(const ConfigRecordType& r) { return RecordBytes(r); }

ConfigRecordType ReadConfigFile() { return ConfigFromBytes(ReadGameFileIfExists(kConfigFile)); }

bool WriteConfigFile(const ConfigRecordType& r, std::string* error) {
  return WriteGameFileAtomic(kConfigFile, ConfigToBytes(r), error);
}
