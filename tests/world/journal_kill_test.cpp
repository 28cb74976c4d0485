// A save killed at every step it takes: each run forks a child that saves a page over an
// older one and is killed with SIGKILL right before its N-th change to the folder (a
// rename, delete or new folder), for N = 0, 1, 2, ... until a save runs to its end. What
// each kill left is then read with the game's own readers after the start-up's tidying:
// the page must be wholly the old one or wholly the new one, and the index must agree.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "shell/data_tables.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "support/installation_fixture.h"
#include "support/savable_state.h"
#include "world/journal.h"
#include "world/journal_index_load.h"
#include "world/map_state.h"
#include "world/save_folder.h"

namespace {

// Steps the armed child may still take; -1: not armed (every other test of this program).
int StepsLeft = -1;

void Step() {
  if (StepsLeft < 0) return;
  if (StepsLeft-- == 0) ::kill(::getpid(), SIGKILL);
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The calls that change a folder, passed on to the C library's own.
extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  Step();
  return real(from, to);
}
extern "C" int unlink(const char* path) noexcept {
  static const auto real = Real<int (*)(const char*)>("unlink");
  Step();
  return real(path);
}
extern "C" int remove(const char* path) noexcept {
  static const auto real = Real<int (*)(const char*)>("remove");
  Step();
  return real(path);
}
extern "C" int rmdir(const char* path) noexcept {
  static const auto real = Real<int (*)(const char*)>("rmdir");
  Step();
  return real(path);
}
extern "C" int mkdir(const char* path, mode_t mode) noexcept {
  static const auto real = Real<int (*)(const char*, mode_t)>("mkdir");
  Step();
  return real(path, mode);
}

namespace {

namespace fs = std::filesystem;
using test_support::SeenMapStateFile;

using Files = std::map<std::string, std::string>;

class KilledSave : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::WriteSampleTables(folder_);
    old_ = test_support::SavableState("421.map");
    old_.StoryStage = 1;
    old_.Coins = 10;
    next_ = test_support::SavableState("500.map");
    next_.StoryStage = 2;
    next_.SkillLevel = {5, 5, 6, 6};
    next_.Coins = 20;
  }

  // Page 0 as an earlier save left it (or empty), another page beside it, and the
  // working slot of the game that is about to save on page 0.
  void PutOldSave(bool oldPage) {
    for (const auto& e : fs::directory_iterator(folder_.Dat("save"))) fs::remove_all(e.path());
    if (oldPage) {
      Put("save00.dlq", GameStateFileBytes(old_));
      Put("421.mapl0", SeenMapStateFile(1));
      Put("500.mapl0", SeenMapStateFile(2));
      Put("035.mapl0", SeenMapStateFile(3));  // a map the newer game never entered
    }
    Put("save01.dlq", GameStateFileBytes(next_));
    Put("035.mapl1", SeenMapStateFile(9));
    Put("421.mapl5", SeenMapStateFile(4));
    Put("500.mapl5", SeenMapStateFile(7));  // older than what is in memory
    Put("021.mapl5", SeenMapStateFile(6));
    JournalIndex = JournalIndexType{};
    SetEmptyJournalIndex();
    if (oldPage) SetJournalRow(JournalIndex, 0, JournalRowOf(old_));
    SetJournalRow(JournalIndex, 1, JournalRowOf(next_));
    JournalIndex.CurrentJournalPage = 1;
    ASSERT_TRUE(WriteJournalIndexFile());
  }

  // Saves page 0 in a child killed before its N-th step; true when it was killed.
  bool KilledAt(int n) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      GameState = next_;
      MapState = test_support::SeenMapState(5);
      TickerLines = {};
      StepsLeft = n;
      SaveJournalPage(0);
      StepsLeft = -1;
      ::_exit(TickerLines[0].Active ? 2 : 0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
      return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed";
    return false;
  }

  void Put(const std::string& name, const std::string& text) {
    folder_.Write("save/" + name, {text.begin(), text.end()});
  }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    folder_.Write("save/" + name, bytes);
  }
  // The save folder's entries whose names end with the given text, with their contents.
  Files Entries(const std::string& ending = "") const {
    Files files;
    for (const auto& e : fs::directory_iterator(folder_.Dat("save"))) {
      const std::string name = e.path().filename().string();
      if (!name.ends_with(ending)) continue;
      std::ifstream in(e.path(), std::ios::binary);
      files[name] =
          e.is_directory() ? "(folder)" : std::string{std::istreambuf_iterator<char>(in), {}};
    }
    return files;
  }

  test_support::TempProgramFolder folder_{"killed-save"};
  GameStateType old_, next_;
};

TEST_F(KilledSave, LeavesTheOldPageOrTheNewOneWholeAfterAKillAtAnyStep) {
  const Files newSlot = {{"421.mapl0", SeenMapStateFile(4)},
                         {"500.mapl0", SeenMapStateFile(5)},
                         {"021.mapl0", SeenMapStateFile(6)}};
  for (const bool oldPage : {true, false}) {
    SCOPED_TRACE(oldPage ? "over an older page" : "on an empty page");
    const Files oldSlot = oldPage ? Files{{"421.mapl0", SeenMapStateFile(1)},
                                          {"500.mapl0", SeenMapStateFile(2)},
                                          {"035.mapl0", SeenMapStateFile(3)}}
                                  : Files{};
    int oldPages = 0, newPages = 0, leftovers = 0;
    int n = 0;
    for (;; ++n) {
      SCOPED_TRACE("killed before step " + std::to_string(n));
      PutOldSave(oldPage);
      const Files otherPage = Entries(".mapl1"), otherFile = Entries("save01.dlq");
      if (!KilledAt(n)) break;
      leftovers += Entries(".tmp").size() + Entries(".staged").size();

      // What the next start does, then what the continue screen reads.
      TidySaveFolder();
      testing::internal::CaptureStderr();
      LoadOrCreateJournalIndex();
      testing::internal::GetCapturedStderr();
      const std::optional<GameStateType> page = ReadJournalPage(0);
      const bool isNew = page == next_;
      // The old page, or none where there was none.
      ASSERT_TRUE(isNew || (oldPage ? page == old_ : !fs::exists(folder_.Dat("save/save00.dlq"))));
      (isNew ? newPages : oldPages)++;
      EXPECT_EQ(Entries(".mapl0"), isNew ? newSlot : oldSlot);
      EXPECT_EQ(MapStateSlotProblem(0), std::nullopt);
      EXPECT_EQ(JournalRowAt(JournalIndex, 0), page ? JournalRowOf(*page) : JournalRow{});
      EXPECT_EQ(JournalRowAt(JournalIndex, 1), JournalRowOf(next_));
      EXPECT_EQ(Entries(".mapl1"), otherPage);
      EXPECT_EQ(Entries("save01.dlq"), otherFile);
      // Nothing hidden is left behind: no temporary file, no staged set.
      for (const auto& [name, text] : Entries()) EXPECT_NE(name[0], '.') << name;
    }
    // The whole run, read the same way.
    TidySaveFolder();
    LoadOrCreateJournalIndex();
    EXPECT_EQ(ReadJournalPage(0), next_);
    EXPECT_EQ(Entries(".mapl0"), newSlot);
    EXPECT_EQ(JournalRowAt(JournalIndex, 0), JournalRowOf(next_));
    EXPECT_EQ(JournalIndex.CurrentJournalPage, 0);
    EXPECT_EQ(Entries(".mapl5").at("500.mapl5"), SeenMapStateFile(5));
    // Kills on both sides of the commit, and some that left files for the start to tidy.
    EXPECT_GT(oldPages, 0);
    EXPECT_GT(newPages, 0);
    EXPECT_GT(leftovers, 0);
    RecordProperty(oldPage ? "steps over an older page" : "steps on an empty page", n);
  }
}

TEST_F(KilledSave, TheStartRemovesOnlyTheTemporaryFilesOfKilledWrites) {
  PutOldSave(true);
  Put(".save00.dlq.4242.0.tmp", "half a page");
  Put(".021.mapl5.17.3.tmp", "half a state");
  Put(".hidden", "the player's");
  Put("notes.tmp", "the player's");
  TidySaveFolder();
  const Files files = Entries();
  EXPECT_EQ(files.count(".save00.dlq.4242.0.tmp") + files.count(".021.mapl5.17.3.tmp"), 0u);
  EXPECT_EQ(files.count(".hidden") + files.count("notes.tmp"), 2u);
}

}  // namespace
