/*
 * Checks how the 16 bytes of the configuration file become a record of eight signed 16-bit fields,
 * low byte first, and back. ConfigFromBytes only decodes, while GameConfigFromBytes also holds
 * each field to its range and notes what it changed. ReadConfigFile is tested last, on real files
 * below a temporary program folder, where it gives the held values and prints the note to stderr.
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
  // Two bytes a field: 25 is stored as 25, 0 and -1 as 0xFF, 0xFF.
  const std::vector<uint8_t> bytes = {1, 0, 0, 0, 25, 0, 1, 0, 1, 0, 100, 0, 50, 0, 0xFF, 0xFF};
  EXPECT_EQ(ConfigToBytes(r), bytes);
  EXPECT_EQ(ConfigFromBytes(bytes), r);
}

TEST(ConfigRecord, ShortFileReadsAsZerosAndLongFileAsItsFirstSixteenBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    ConfigRecordType expected;
  };
  // Bytes past the end count as zero, so a lone 0xFF in the fifteenth place reads as 255 and not
  // as -1.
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

// Each value held as the game reads it: a flag tested against 0 stays set, one tested
// against 1 or -1 is cleared, a number is clamped; a value the file lacks is not noted.
TEST(ConfigRecord, TheGameHoldsEveryFieldToItsRange) {
  struct Case {
    std::vector<uint8_t> bytes;
    ConfigRecordType expected;
    const char* note;
  };
  // BackDepth has a least value of 10, so an empty file gives 10 there, without a note because the
  // value was absent rather than wrong. In the last case -2 becomes 1 in ShowMouse and FogOff, but
  // 2 becomes 0 in ScreenMode and ShowArrows.
  const Case cases[] = {
      {{1, 0, 1, 0, 25, 0, 1, 0, 1, 0, 100, 0, 50, 0, 0xFF, 0xFF},
       {1, 1, 25, 1, 1, 100, 50, -1},
       ""},
      {{0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 10, 0, 0, 0, 0, 0}, ""},
      {{}, {0, 0, 10, 0, 0, 0, 0, 0}, ""},
      {{1, 0, 0, 0, 30}, {1, 0, 25, 0, 0, 0, 0, 0}, "BackDepth 30 is outside 10-25 (25 is used)"},
      {{2, 0, 0xFE, 0xFF, 9, 0, 0xFE, 0xFF, 2, 0, 101, 0, 51, 0, 1, 0},
       {0, 1, 10, 1, 0, 100, 50, 0},
       "ScreenMode 2 is outside 0-1 (0 is used), ShowMouse -2 is outside 0-1 (1 is used), "
       "BackDepth 9 is outside 10-25 (10 is used), FogOff -2 is outside 0-1 (1 is used), "
       "ShowArrows 2 is outside 0-1 (0 is used), MusicVolume 101 is outside 0-100 (100 is "
       "used), EffectVolume 51 is outside 0-50 (50 is used), SkipStartDialog 1 is outside -1 "
       "or 0 (0 is used)"},
  };
  for (const Case& c : cases) {
    // Starts with text in it, so the cases without a note show that the call empties the string.
    std::string note = "stale";
    EXPECT_EQ(GameConfigFromBytes(c.bytes, note), c.expected) << c.bytes.size() << " bytes";
    EXPECT_EQ(note, c.note);
  }
}

TEST(ConfigRecord, FileRoundTripInTheProgramFolder) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("tolvane-config-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Dat");
  SetProgramFolder(root);

  // Missing: zero fields, BackDepth held to its least.
  EXPECT_EQ(ReadConfigFile(), (ConfigRecordType{0, 0, 10, 0, 0, 0, 0, 0}));

  // Every value lies within its range, so reading it back changes nothing.
  const ConfigRecordType r{0, 1, 18, 0, 1, 58, 37, 0};
  std::string error;
  ASSERT_TRUE(WriteConfigFile(r, &error)) << error;
  EXPECT_EQ(fs::file_size(root / "Dat" / "config.dat"), 16u);
  EXPECT_EQ(ReadConfigFile(), r);

  // The temporary stream closes at the end of the statement, so the single byte is on disk before
  // the read.
  std::ofstream(root / "Dat" / "config.dat", std::ios::binary | std::ios::trunc) << '\x01';
  EXPECT_EQ(ReadConfigFile(), (ConfigRecordType{1, 0, 10, 0, 0, 0, 0, 0}));

  // Random bytes: the game starts on values the settings program could have written, and
  // says which it could not.
  std::ofstream(root / "Dat" / "config.dat", std::ios::binary | std::ios::trunc)
      .write("\x05\x00\x00\x00\xD5\x74\xE4\x02\x00\x00\xF6\xFF\x20\x00\x00\x00", 16);
  // Low byte first, D5 74 is 29909, E4 02 is 740 and F6 FF is -10. The 20 00 is 32, a valid
  // EffectVolume, so it is kept and not noted.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadConfigFile(), (ConfigRecordType{0, 0, 25, 1, 0, 0, 32, 0}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tolvane: " + (root / "Dat" / "config.dat").string() +
                ": ScreenMode 5 is outside 0-1 (0 is used), BackDepth 29909 is outside 10-25 (25 "
                "is used), FogOff 740 is outside 0-1 (1 is used), MusicVolume -10 is outside "
                "0-100 (0 is used)\n");

  // The folder setting is shared by the whole process, so it is reset before the folder is
  // removed.
  SetProgramFolder({});
  fs::remove_all(root);
}

}  // namespace
