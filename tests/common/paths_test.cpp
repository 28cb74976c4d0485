/*
 * Checks how game paths, written with backslashes and in any letter case, are matched to real
 * files below the program folder, and how files are read, copied, deleted and replaced through
 * them. The fixture builds a small installation for each test and makes it the program folder, a
 * process-wide setting that TearDown resets. Expected results are read straight from disk with
 * Slurp and Names, so the functions under test do not vouch for themselves.
 */
#include "common/paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "common/record_io.h"

namespace fs = std::filesystem;

namespace {

using ::testing::HasSubstr;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A file that cannot be opened also gives an empty string, so an empty result alone does not prove
// that the file exists.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates missing parent folders and replaces any old content; the stream closes within the
// statement, so the file is complete on return.
void Put(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// A program folder of its own, laid out as an installation copied from Windows.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together make the folder unique, so tests can run in parallel;
    // leftovers of an earlier run with the same name are removed first.
    root_ = fs::temp_directory_path() /
            ("tolvane-paths-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    Put(root_ / "DAT" / "Dat" / "Data012.dlq", "enemies");
    Put(root_ / "DAT" / "Dat" / "data011.dlq", "attacks");
    Put(root_ / "DAT" / "x" / "Texture" / "Wall.BMP", "bmp");
    // Two folders that differ only in case need a case-sensitive file system; elsewhere the second
    // write would replace the first.
    Put(root_ / "DAT" / "save" / "a.dlq", "lower");
    Put(root_ / "DAT" / "Save" / "a.dlq", "upper");
    Put(root_ / "Record.txt", "30");
    SetProgramFolder(root_);
  }
  void TearDown() override {
    SetProgramFolder({});
    fs::remove_all(root_);
  }
  // Sorted because a directory is listed in no fixed order. Comparing the whole list also reveals
  // a temporary file left behind.
  std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path root_;
};

TEST_F(ProgramFolderTest, GamePathsResolveIgnoringCase) {
  struct Case {
    const char* gamePath;
    const char* real;  // below the program folder
  };
  const Case cases[] = {
      {"\\dat\\dat\\Data012.dlq", "DAT/Dat/Data012.dlq"},
      {"\\dat\\dat\\data011.dlq", "DAT/Dat/data011.dlq"},
      {"\\DAT\\DAT\\DATA012.DLQ", "DAT/Dat/Data012.dlq"},
      {"dat/x/texture/wall.bmp", "DAT/x/Texture/Wall.BMP"},
      {"\\\\dat\\\\x\\texture\\", "DAT/x/Texture"},
      {"\\record.TXT", "Record.txt"},
      // Exact names win over other spellings.
      {"\\dat\\save\\a.dlq", "DAT/save/a.dlq"},
      {"\\dat\\Save\\a.dlq", "DAT/Save/a.dlq"},
      // Missing components keep the game's spelling; found ones before them are resolved.
      {"\\dat\\save\\Save01.dlq", "DAT/save/Save01.dlq"},
      {"\\dat\\New\\Sub\\f.dat", "DAT/New/Sub/f.dat"},
      {"\\", ""},
  };
  for (const auto& c : cases) {
    // An empty real means the program folder itself. It is compared with root_ directly, since
    // root_ / "" would add a trailing separator and compare unequal.
    EXPECT_EQ(GamePath(c.gamePath), c.real[0] ? root_ / c.real : root_) << c.gamePath;
  }
  // With several other spellings and no exact one, the choice is the same every time.
  EXPECT_EQ(GamePath("\\dat\\SAVE\\a.dlq"), root_ / "DAT" / "Save" / "a.dlq");
}

TEST_F(ProgramFolderTest, MessagesNameTheFileAsItIsReallyTried) {
  const std::string root = root_.generic_string();
  struct Case {
    const char* message;
    std::string shown;
  };
  // A name that is found takes its spelling on disk, while save02.dlq, which does not exist, keeps
  // the one given after its resolved folder. Text around the paths, such as brackets and the
  // colon, must come through unchanged.
  const Case cases[] = {
      {"\\dat\\dat\\DATA012.dlq: holds only 3 records",
       root + "/DAT/Dat/Data012.dlq: holds only 3 records"},
      {"\\dat\\save\\save02.dlq: cannot be opened",
       root + "/DAT/save/save02.dlq: cannot be opened"},
      {"in (\\dat\\x\\texture\\wall.bmp) and \\Record.txt, twice",
       "in (" + root + "/DAT/x/Texture/Wall.BMP) and " + root + "/Record.txt, twice"},
      // Only game paths: a talk text's "\" line break or a real path stays as it is.
      {"text a\\b\\dat\\c", "text a\\b\\dat\\c"},
      {"/tmp/x/dat/y: gone", "/tmp/x/dat/y: gone"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithShownPaths(c.message), c.shown) << c.message;
  EXPECT_EQ(ShownPath("\\dat\\DAT\\data011.DLQ"), root + "/DAT/Dat/data011.dlq");
  EXPECT_EQ(ShownPath("Data012.dlq"), "Data012.dlq");

  // A record cut short names the file on disk.
  RecordReader io(Bytes("ab"), "\\dat\\dat\\data012.dlq");
  // The field needs four bytes and the data holds two, so the read has to throw.
  int32_t v = 0;
  try {
    io(v);
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr(root + "/DAT/Dat/Data012.dlq: a signed 32-bit field"));
  }
}

TEST_F(ProgramFolderTest, AMissingInstallationFolderIsNamed) {
  EXPECT_EQ(MissingInstallationMessage(), "");  // "DAT" serves for "dat"
  // Takes away the only folder that matches dat in any case; the message then names it in lower
  // case.
  fs::rename(root_ / "DAT", root_ / "elsewhere");
  const std::string message = MissingInstallationMessage();
  EXPECT_THAT(message, HasSubstr((root_ / "dat").generic_string() + " was not found"));
  EXPECT_THAT(message, HasSubstr("build/dat"));
  Put(root_ / "dat", "a file, not a folder");
  EXPECT_NE(MissingInstallationMessage(), "");
}

TEST_F(ProgramFolderTest, FileOperationsGoThroughGamePaths) {
  EXPECT_TRUE(GameFileExists("\\dat\\dat\\DATA012.dlq"));
  EXPECT_FALSE(GameFileExists("\\dat\\dat"));  // a folder is not a file
  EXPECT_FALSE(GameFileExists("\\dat\\dat\\data099.dlq"));

  EXPECT_EQ(ReadGameFile("\\Dat\\DAT\\data012.DLQ"), Bytes("enemies"));
  EXPECT_TRUE(ReadGameFileIfExists("\\dat\\dat\\data099.dlq").empty());
  try {
    ReadGameFile("\\dat\\dat\\data099.dlq");
    // Without this a call that throws nothing would pass unnoticed, as the checks stand in the
    // handler.
    ADD_FAILURE() << "no error for a missing file";
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("data099.dlq"));
  }
  // A folder is refused with the same error type as a missing file.
  EXPECT_THROW(ReadGameFile("\\dat\\dat"), DataError);

  std::string error;
  EXPECT_TRUE(CopyGameFile("\\dat\\dat\\data011.dlq", "\\dat\\save\\copy.dlq", &error)) << error;
  EXPECT_EQ(Slurp(root_ / "DAT" / "save" / "copy.dlq"), "attacks");
  // The source is missing but the target exists from the copy before, so the next check shows that
  // a failed copy leaves the old target whole.
  EXPECT_FALSE(CopyGameFile("\\dat\\dat\\none.dlq", "\\dat\\save\\copy.dlq", &error));
  EXPECT_THAT(error, HasSubstr("none.dlq"));
  EXPECT_EQ(Slurp(root_ / "DAT" / "save" / "copy.dlq"), "attacks");

  // Deleting also ignores case: COPY.DLQ removes copy.dlq.
  DeleteGameFile("\\DAT\\save\\COPY.DLQ");
  EXPECT_FALSE(fs::exists(root_ / "DAT" / "save" / "copy.dlq"));
  DeleteGameFile("\\dat\\save\\never.dlq");  // not an error

  EXPECT_TRUE(WriteGameFileAtomic("\\dat\\SAVE\\New.dlq", Bytes("n")));
  EXPECT_EQ(Slurp(root_ / "DAT" / "Save" / "New.dlq"), "n");
}

// Sparse files: a 64 GiB map costs no disk and must cost no memory either.
TEST_F(ProgramFolderTest, AFileFarLargerThanItsKindIsRefusedByNameUnread) {
  struct Case {
    const char* gamePath;
    fs::path file;
    uint64_t size, limit;
  };
  const Case cases[] = {
      {"\\dat\\dat\\map\\021.map", root_ / "DAT" / "Dat" / "map" / "021.map", 64ull << 30,
       kMaxGameFileBytes},
      {"\\dat\\save\\a.dlq", root_ / "DAT" / "save" / "a.dlq", 1ull << 30, kMaxGameFileBytes},
      {"\\dat\\dat\\data011.dlq", root_ / "DAT" / "Dat" / "data011.dlq", 101, 100},
  };
  for (const Case& c : cases) {
    fs::create_directories(c.file.parent_path());
    // Append mode creates a missing file and keeps the content of an existing one; resize_file
    // needs the file to exist.
    std::ofstream(c.file, std::ios::binary | std::ios::app).flush();
    fs::resize_file(c.file, c.size);
    // The variant that accepts a missing file must still throw for one that is too large, instead
    // of treating it as absent.
    for (bool ifExists : {false, true}) {
      try {
        ifExists ? ReadGameFileIfExists(c.gamePath, c.limit) : ReadGameFile(c.gamePath, c.limit);
        ADD_FAILURE() << c.gamePath << " was read";
      } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.file.string() + ": " + std::to_string(c.size) +
                                        " bytes, far larger than any file of its kind"));
      }
    }
  }
  // At the limit it is read.
  fs::resize_file(root_ / "DAT" / "Dat" / "data011.dlq", 100);
  // The limit is inclusive: 101 bytes were refused above with a limit of 100, and exactly 100 are
  // read.
  EXPECT_EQ(ReadGameFile("\\dat\\dat\\data011.dlq", 100).size(), 100u);
}

TEST_F(ProgramFolderTest, AtomicWriteReplacesAndLeavesNoTemporary) {
  const fs::path target = root_ / "DAT" / "save" / "a.dlq";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(target, Bytes("new contents"), &error)) << error;
  EXPECT_EQ(Slurp(target), "new contents");
  // Empty content must still replace the file. Slurp would give the same for a missing file, so
  // the list of names below proves that it is there.
  ASSERT_TRUE(WriteFileAtomic(target, {}, &error)) << error;
  EXPECT_EQ(Slurp(target), "");
  EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"a.dlq"});
}

TEST_F(ProgramFolderTest, FailedAtomicWriteKeepsTheOldFile) {
  const fs::path save = root_ / "DAT" / "save";
  const fs::path target = save / "a.dlq";

  // A full disk: the file-size limit stops the write partway (it binds root too).
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ kills the process; when it is ignored, the write past the limit fails with
  // an error that the function can report.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, because a process without privileges could not raise the hard
  // one again. The write of 5000 bytes passes the 1000 allowed.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = WriteFileAtomic(target, std::vector<uint8_t>(5000, 'x'), &error);
  // The limit applies to every file the process writes, so it and the signal handler are restored
  // before any check can end the test or print a failure.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_THAT(error, HasSubstr("a.dlq"));
  EXPECT_EQ(Slurp(target), "lower");
  // The partly written temporary file must be gone as well.
  EXPECT_EQ(Names(save), std::vector<std::string>{"a.dlq"});

  // The rename cannot replace a folder of that name; the folder and its file stay.
  fs::create_directories(save / "b.dlq");
  Put(save / "b.dlq" / "inside", "kept");
  EXPECT_FALSE(WriteFileAtomic(save / "b.dlq", Bytes("x"), &error));
  EXPECT_EQ(Slurp(save / "b.dlq" / "inside"), "kept");
  EXPECT_EQ(Names(save), (std::vector<std::string>{"a.dlq", "b.dlq"}));

  // No folder to hold the temporary file.
  error.clear();
  // Here the parent is a plain file and in the next call it does not exist; the error text checked
  // afterwards comes from the second.
  EXPECT_FALSE(WriteFileAtomic(root_ / "Record.txt" / "x", Bytes("x"), &error));
  EXPECT_FALSE(WriteFileAtomic(root_ / "missing" / "x", Bytes("x"), &error));
  EXPECT_THAT(error, HasSubstr("missing"));
  EXPECT_EQ(Slurp(root_ / "Record.txt"), "30");
}

TEST(ProgramFolder, DefaultsToTheExecutablesFolder) {
  SetProgramFolder("/somewhere/else");
  // The folder need not exist: nothing below it is found, so the path keeps the game's spelling
  // with the separators turned.
  EXPECT_EQ(GamePath("\\dat\\config.dat"), fs::path("/somewhere/else/dat/config.dat"));
  // An empty path restores the default, which is what the fixture and the configuration test rely
  // on when they clean up.
  SetProgramFolder({});
  // The test program is built in tests/ of the build folder.
  EXPECT_TRUE(fs::equivalent(ProgramFolder(), fs::path(TOLVANE_BINARY_DIR) / "tests"));
}

}  // namespace
