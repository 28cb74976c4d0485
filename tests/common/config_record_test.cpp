/*
 * Pins the configuration record to its file form, eight 16-bit little-endian fields. Two tests
 * convert between records and bytes in memory; the third goes through config.dat on disk. That one
 * redirects the shared program folder first, and resets it before deleting the temporary tree.
 */
#include "common/config_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/paths.h"

namespace fs = std::filesystem;

namespace {

TEST(ConfigRecord, SixteenBytesInFieldOrder) {
  const ConfigRecordType r{1, 0, 25, 1, 1, 100, 50, -1};
  const std::vector<uint8_t> bytes = {1, 0, 0, 0, 25, 0, 1, 0, 1, 0, 100, 0, 50, 0, 0xFF, 0xFF};
  EXPECT_EQ(ConfigToBytes(r), bytes);
  EXPECT_EQ(ConfigFromBytes(bytes), r);
}

TEST(ConfigRecord, ShortFileReadsAsZerosAndLongFileAsItsFirstSixteenBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    ConfigRecordType expected;
  };
  // Missing bytes count as zero, so a lone final 0xFF gives 255 and not -1. In the last case bytes
  // 14 and 15 give 3 and the three nines are ignored.
  const Case cases[] = {
      {{}, {}},
      {{1, 0, 1, 0, 25}, {1, 1, 25, 0, 0, 0, 0, 0}},  // half a field: its low byte
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}, {0, 0, 0, 0, 0, 0, 0, 0xFF}},
      {{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 9, 9, 9}, {5, 0, 0, 0, 0, 0, 0, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConfigFromBytes(c.bytes), c.expected) << c.bytes.size() << " bytes";
  }
}

TEST(ConfigRecord, FileRoundTripInTheProgramFolder) {
  const fs::path root = fs::temp_directory_path() / ("tolvane-config-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Dat");
  SetProgramFolder(root);

  EXPECT_EQ(ReadConfigFile(), ConfigRecordType{});  // missing: zero fields

  const ConfigRecordType r{0, 1, 18, 0, 1, 58, 37, 0};
  std::string error;
  ASSERT_TRUE(WriteConfigFile(r, &error)) << error;
  EXPECT_EQ(fs::file_size(root / "Dat" / "config.dat"), 16u);
  EXPECT_EQ(ReadConfigFile(), r);

  // Truncating to one byte also shows that nothing of the earlier record, such as 18 or 58,
  // survives a short read.
  std::ofstream(root / "Dat" / "config.dat", std::ios::binary | std::ios::trunc) << '\x01';
  EXPECT_EQ(ReadConfigFile(), (ConfigRecordType{1, 0, 0, 0, 0, 0, 0, 0}));

  SetProgramFolder({});
  fs::remove_all(root);
}

}  // namespace
