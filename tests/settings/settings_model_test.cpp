/*
 * Drives the settings dialog without a window, from loading the file to saving or leaving.
 * Form_Load reads dat/config.dat under the program folder into the global Form1, or creates it;
 * the tests then move controls, press the buttons through their click functions and compare the
 * file byte for byte. Message boxes and program end go through a host object whose callbacks only
 * record what happened. Because the form, the config record and the program folder are global
 * state, the fixture sets them afresh before a test loads anything.
 */
#include "settings/settings_model.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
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

using Fields = std::array<int16_t, 8>;  // in file order, ScreenMode first

// Builds the expected file: eight 16-bit values, low byte first, 16 bytes in all. For example 25
// becomes 19 00 and -1 becomes FF FF. Shifting rather than copying memory keeps this independent
// of the machine's byte order.
std::vector<uint8_t> Bytes(const Fields& f) {
  std::vector<uint8_t> b;
  for (int16_t v : f) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
  }
  return b;
}

// The values of a newly created file: depth 25 in the third place, music 100 in the sixth and
// sound effects 50 in the seventh.
const Fields kDesign{0, 0, 25, 0, 0, 100, 50, 0};

class SettingsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
    // afterwards holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "settings_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "dat");
    // Must come before Form_Load, or the dialog would look for its file outside the temporary
    // folder.
    SetProgramFolder(dir_);
    Form1 = SettingsFormType{};
    ConfigRecord = ConfigRecordType{};
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File() const { return dir_ / "dat" / "config.dat"; }
  void WriteFile(const std::vector<uint8_t>& bytes) const {
    std::ofstream(File(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // A missing file gives nullopt, which differs from an empty file and compares unequal to any
  // expected bytes.
  std::optional<std::vector<uint8_t>> FileBytes() const {
    if (!fs::exists(File())) return std::nullopt;
    std::ifstream in(File(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // The player's side of the message boxes, and whether the program ended.
  bool answerYes_ = true;
  std::vector<std::string> questions_, errors_;
  int ended_ = 0;
  // The callbacks are, in order: ask a question, show an error, end the program. They capture
  // this, so they work on the members above. Ending only counts, which lets a test go on and
  // inspect the form and the file.
  SettingsFormHostType host_{
      [this](const std::string& text) {
        questions_.push_back(text);
        return answerYes_;
      },
      [this](const std::string& text) { errors_.push_back(text); },
      [this] { ++ended_; },
  };

  fs::path dir_;
};

// Creation happens on load, not on save, so the file is already there when the dialog is left
// through Command2.
TEST_F(SettingsFormTest, MissingFileIsCreatedWithTheDesignValuesEvenWhenLeavingUnsaved) {
  ASSERT_TRUE(Form_Load());
  EXPECT_EQ(FileBytes(), Bytes(kDesign));
  EXPECT_EQ(Form1.lblDepth, "25(最大)");
  EXPECT_EQ(Form1.lblMusic, "100%(推奨)");
  // The sound effect bar runs from 0 to 50 and its label shows twice the value, so 50 reads as
  // 100%.
  EXPECT_EQ(Form1.lblSE, "100%(推奨)");
  Command2_Click(host_);
  EXPECT_EQ(ended_, 1);
  // Leaving asks nothing; only saving brings up the question.
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(FileBytes(), Bytes(kDesign));
}

struct SaveCase {
  const char* name;
  std::vector<uint8_t> file;
  Fields saved;  // after opening and saving with every control untouched
  const char* lblDepth;
  const char* lblMusic;
  const char* lblSE;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveUnchanged : public SettingsFormTest, public ::testing::WithParamInterface<SaveCase> {};

// Loading fits stored values to what the controls can show, and saving writes the controls back. A
// file with odd values therefore changes only once the player saves.
TEST_P(SaveUnchanged, WritesWhatTheControlsShow) {
  const SaveCase& c = GetParam();
  WriteFile(c.file);
  ASSERT_TRUE(Form_Load());
  EXPECT_EQ(FileBytes(), c.file) << "opening an existing file rewrites nothing";
  EXPECT_EQ(Form1.lblDepth, c.lblDepth);
  EXPECT_EQ(Form1.lblMusic, c.lblMusic);
  EXPECT_EQ(Form1.lblSE, c.lblSE);
  Command1_Click(host_);
  EXPECT_EQ(questions_, std::vector<std::string>{"設定を保存しますか？"});
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(FileBytes(), Bytes(c.saved));
}

// Numbers beyond a bar's range move to its nearest end: depth 40 becomes 25 and depth 0 becomes
// 10, music 300 becomes 100, and sound effects -9 become 0. In the short file the fifth byte, 12,
// is the low half of the depth; its missing high half and the later fields read as zero, so the
// depth is 12.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveUnchanged,
    ::testing::Values(
        SaveCase{"InRangeIsByteIdentical",
                 Bytes({1, 1, 18, 1, 1, 58, 37, -1}),
                 {1, 1, 18, 1, 1, 58, 37, -1},
                 "18",
                 "58%",
                 "74%"},
        SaveCase{"DesignValues", Bytes(kDesign), kDesign, "25(最大)", "100%(推奨)", "100%(推奨)"},
        SaveCase{"ScreenMode5SelectsTheSecondMode",
                 Bytes({5, 0, 25, 0, 0, 100, 50, 0}),
                 {1, 0, 25, 0, 0, 100, 50, 0},
                 "25(最大)",
                 "100%(推奨)",
                 "100%(推奨)"},
        SaveCase{"SkipStartDialog3TicksTheBox",
                 Bytes({0, 0, 25, 0, 0, 100, 50, 3}),
                 {0, 0, 25, 0, 0, 100, 50, 0},
                 "25(最大)",
                 "100%(推奨)",
                 "100%(推奨)"},
        // What the game's start-up dialog writes when it ran before any settings file.
        SaveCase{"AllZeroFromTheGamesDialog",
                 Bytes({0, 0, 0, 0, 0, 0, 0, 0}),
                 {0, 0, 10, 0, 0, 0, 0, 0},
                 "10",
                 "0%(ミュート)",
                 "0%(ミュート)"},
        SaveCase{"EveryFieldOutOfRangeShowsTheNearestValue",
                 Bytes({-3, 7, 40, -2, 3, 300, -9, -1}),
                 {1, 1, 25, 0, 1, 100, 0, -1},
                 "25(最大)",
                 "100%(推奨)",
                 "0%(ミュート)"},
        SaveCase{"ShortFileReadsAsZeros",
                 {1, 0, 1, 0, 12},
                 {1, 1, 12, 0, 0, 0, 0, 0},
                 "12",
                 "0%(ミュート)",
                 "0%(ミュート)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pointers to members name a bar and its label without tying the case to one form object, so a
// single loop can test three bars.
struct CaptionCase {
  ScrollBarType SettingsFormType::*bar;
  void (*change)();
  std::string SettingsFormType::*label;
  int value;
  const char* caption;
};

TEST_F(SettingsFormTest, ValueLabelsFollowTheirScrollBars) {
  const CaptionCase cases[] = {
      {&SettingsFormType::scrSE, scrSE_Change, &SettingsFormType::lblSE, 25, "50%"},
      {&SettingsFormType::scrSE, scrSE_Change, &SettingsFormType::lblSE, 37, "74%"},
      {&SettingsFormType::scrSE, scrSE_Change, &SettingsFormType::lblSE, 50, "100%(推奨)"},
      {&SettingsFormType::scrSE, scrSE_Change, &SettingsFormType::lblSE, 0, "0%(ミュート)"},
      {&SettingsFormType::scrMusic, scrMusic_Change, &SettingsFormType::lblMusic, 58, "58%"},
      {&SettingsFormType::scrMusic, scrMusic_Change, &SettingsFormType::lblMusic, 0,
       "0%(ミュート)"},
      {&SettingsFormType::scrMusic, scrMusic_Change, &SettingsFormType::lblMusic, 100,
       "100%(推奨)"},
      {&SettingsFormType::scrMusic, scrMusic_Change, &SettingsFormType::lblMusic, 50, "50%"},
      {&SettingsFormType::scrDepth, scrDepth_Change, &SettingsFormType::lblDepth, 10, "10"},
      {&SettingsFormType::scrDepth, scrDepth_Change, &SettingsFormType::lblDepth, 18, "18"},
      {&SettingsFormType::scrDepth, scrDepth_Change, &SettingsFormType::lblDepth, 24, "24"},
      {&SettingsFormType::scrDepth, scrDepth_Change, &SettingsFormType::lblDepth, 25, "25(最大)"},
      // A value beyond the bar's end is shown as the end.
      {&SettingsFormType::scrDepth, scrDepth_Change, &SettingsFormType::lblDepth, 0, "10"},
      {&SettingsFormType::scrSE, scrSE_Change, &SettingsFormType::lblSE, 51, "100%(推奨)"},
  };
  for (const CaptionCase& c : cases) {
    // A fresh form clears the label, so a caption left by the previous case cannot pass for this
    // one.
    Form1 = SettingsFormType{};
    ScrollBarType& bar = Form1.*c.bar;
    // Assigned directly, which runs no handler and no range check.
    bar.Value = -1000;  // so that every value is a change
    SetScrollBarValue(bar, c.value, c.change);
    EXPECT_EQ(Form1.*c.label, c.caption) << "value " << c.value;
  }
}

// Refusing must cancel the save only: the dialog stays open and the changes made in it are not
// rolled back.
TEST_F(SettingsFormTest, AnsweringNoWritesNothingAndKeepsTheControls) {
  const auto before = Bytes({0, 0, 20, 0, 0, 80, 40, 0});
  WriteFile(before);
  ASSERT_TRUE(Form_Load());
  Form1.chkMouse = 1;
  // Goes through the setter rather than the field, so that the handler also updates the label
  // checked at the end.
  SetScrollBarValue(Form1.scrMusic, 30, scrMusic_Change);
  answerYes_ = false;
  Command1_Click(host_);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(ended_, 0);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(Form1.chkMouse, 1);
  EXPECT_EQ(Form1.lblMusic, "30%");
}

// A failed write must neither end the program nor lose the player's input, so that the same dialog
// can try again once the cause is gone.
TEST_F(SettingsFormTest, FailedSaveIsShownAndTheDialogStaysWithItsValues) {
  WriteFile(Bytes(kDesign));
  ASSERT_TRUE(Form_Load());
  SetScrollBarValue(Form1.scrDepth, 12, scrDepth_Change);
  // A file where the folder should be makes every write there fail, even for root.
  fs::rename(dir_ / "dat", dir_ / "dat.away");
  std::ofstream(dir_ / "dat") << "x";
  Command1_Click(host_);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(ended_, 0);
  EXPECT_EQ(Form1.scrDepth.Value, 12);

  fs::remove(dir_ / "dat");
  fs::rename(dir_ / "dat.away", dir_ / "dat");
  // No control is touched between the two attempts, so the 12 written now is the value that
  // survived the failure.
  Command1_Click(host_);
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(FileBytes(), Bytes({0, 0, 12, 0, 0, 100, 50, 0}));
}

// Failure is told through the return value and the error text, while the controls still hold
// usable design values.
TEST_F(SettingsFormTest, MissingFileThatCannotBeCreatedIsReportedNotFatal) {
  // Without its folder the file cannot be created, as loading does not make the folder itself.
  fs::remove_all(dir_ / "dat");
  std::string error;
  EXPECT_FALSE(Form_Load(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Form1.scrDepth.Value, 25);
}

// Something exists at the path but cannot be read as a file. It must not be taken for a missing
// file and replaced by a new one.
TEST_F(SettingsFormTest, FolderInPlaceOfTheFileIsReportedAndKept) {
  fs::create_directories(File());
  std::string error;
  EXPECT_FALSE(Form_Load(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(File()));
}

}  // namespace
