/*
 * Runs Form2_Form_Load once per case against fake services and a real config.dat in a temporary
 * folder. The fixture points the program folder there, swaps StartDialogServices for the fakes and
 * clears the shared variables. The test then writes the case's file, sets Answer and makes the
 * call. The fakes log their names in Calls, and the start fake also reads the file at that moment,
 * so the test can check the order of calls, the final bytes and the bytes the game would have
 * found.
 */
#include "game/start_dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "common/paths.h"

namespace fs = std::filesystem;

namespace {

// What the fakes saw, in order; the file as it was when the game was started.
std::vector<std::string> Calls;
StartDialogAnswer Answer;
// Empty both when the start service has not run and when it ran without a file, so it is compared
// only after Calls ends in a start.
std::optional<std::vector<uint8_t>> FileAtStart;
fs::path ConfigPath;

// A missing file gives nullopt and a file of no bytes gives an empty vector, so a case can tell
// that Cancel created nothing.
std::optional<std::vector<uint8_t>> FileBytes() {
  if (!fs::exists(ConfigPath)) return std::nullopt;
  std::ifstream in(ConfigPath, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The entries are matched to the service fields by position. The lambdas capture nothing, so what
// they record has to live in the variables above.
const StartDialogServicesType kFakes{
    [] {
      Calls.push_back("start");
      FileAtStart = FileBytes();
    },
    [] { Calls.push_back("beep"); },
    [] {
      Calls.push_back("dialog");
      return Answer;
    },
    [] { Calls.push_back("end"); },
};

// Eight 16-bit fields, low byte first, make 16 bytes. The skip value comes last: Record(-1) ends
// in 0xFF, 0xFF and Record(3) in 3, 0.
std::vector<uint8_t> Record(int16_t skip, int16_t first = 1) {
  // Distinct values in every field show that OK rewrites the whole record.
  std::vector<uint8_t> b;
  for (int16_t v :
       {first, int16_t(1), int16_t(20), int16_t(1), int16_t(0), int16_t(70), int16_t(30), skip}) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    // Going through uint16_t makes the shift work on 0xFFFF for -1, with no sign to carry down.
    b.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
  }
  return b;
}

struct StartCase {
  const char* name;
  std::optional<std::vector<uint8_t>> file;
  StartDialogAnswer answer;
  std::vector<std::string> calls;
  std::optional<std::vector<uint8_t>> fileAfter;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartDialog : public ::testing::TestWithParam<StartCase> {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable string and holds
    // the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "start_dialog_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "dat");
    SetProgramFolder(dir_);
    ConfigPath = dir_ / "dat" / "config.dat";
    saved_ = StartDialogServices;
    StartDialogServices = kFakes;
    Calls.clear();
    FileAtStart.reset();
    // The record is global; without this a case with no file or a short one would start from the
    // previous case's fields.
    ConfigRecord = ConfigRecordType{};
  }
  void TearDown() override {
    StartDialogServices = saved_;
    fs::remove_all(dir_);
  }
  fs::path dir_;
  StartDialogServicesType saved_{};
};

TEST_P(StartDialog, FollowsTheSettingsAndTheButton) {
  const StartCase& c = GetParam();
  // A case without a file skips the write. The stream is a temporary, closed at the end of the
  // statement, so the bytes are on disk before the form loads.
  if (c.file)
    std::ofstream(ConfigPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.file->data()),
               static_cast<std::streamsize>(c.file->size()));
  Answer = c.answer;
  Form2_Form_Load();
  EXPECT_EQ(Calls, c.calls);
  EXPECT_EQ(FileBytes(), c.fileAfter);
  // The settings are on disk before the game starts.
  if (!Calls.empty() && Calls.back() == "start") {
    EXPECT_EQ(FileAtStart, c.fileAfter);
  }
}

// The first value is the OK button, the second the tick that makes OK store -1 instead of 0.
const StartDialogAnswer kCancel{false, false};
const StartDialogAnswer kOk{true, false};
const StartDialogAnswer kOkTicked{true, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, StartDialog,
    ::testing::Values(
        StartCase{"SkipMinusOneStartsWithoutTheDialog", Record(-1), kCancel, {"start"}, Record(-1)},
        StartCase{"ZeroBeepsThenShowsAndCancelEndsWithoutWriting",
                  Record(0),
                  kCancel,
                  {"beep", "dialog", "end"},
                  Record(0)},
        StartCase{"AnyOtherValueShowsTheDialog",
                  Record(3),
                  kCancel,
                  {"beep", "dialog", "end"},
                  Record(3)},
        StartCase{"OkTickedStoresMinusOne",
                  Record(0, 1),
                  kOkTicked,
                  {"beep", "dialog", "start"},
                  Record(-1, 1)},
        // What the game made of a value out of its range is what OK writes.
        StartCase{"OkWritesTheValuesHeldToTheirRanges",
                  Record(0, 5),
                  kOk,
                  {"beep", "dialog", "start"},
                  Record(0, 0)},
        StartCase{"OkUntickedStoresZero", Record(3), kOk, {"beep", "dialog", "start"}, Record(0)},
        StartCase{"MissingFileShowsTheDialogAndCancelCreatesNothing",
                  std::nullopt,
                  kCancel,
                  {"beep", "dialog", "end"},
                  std::nullopt},
        // Zero fields, with BackDepth at the least the settings program allows.
        StartCase{"MissingFileOkWritesAWholeRecord",
                  std::nullopt,
                  kOk,
                  {"beep", "dialog", "start"},
                  std::vector<uint8_t>{0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        StartCase{"ShortFileOkWritesAWholeRecord",
                  std::vector<uint8_t>{1, 0, 1},
                  kOkTicked,
                  {"beep", "dialog", "start"},
                  std::vector<uint8_t>{1, 0, 1, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
