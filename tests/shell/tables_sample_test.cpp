// The sample installation that the build writes is read by the game's own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/paths.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/backend.h"
#include "shell/data_tables.h"
#include "shell/journal_index.h"
#include "shell/talk_table.h"
#include "support/installation_fixture.h"
#include "world/enemy_record.h"
#include "world/game_data.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(TOLVANE_BINARY_DIR) / "dat";

TEST(SampleInstallation, EveryTableReads) {
  if (!fs::exists(kSample / "dat" / "data013.dlq")) {
    GTEST_SKIP() << "no sample installation in " << kSample;
  }
  SetProgramFolder(TOLVANE_BINARY_DIR);
  EXPECT_NO_THROW({
    ReadDataTables();
    ReadEnemyKind(0);
  });
  EXPECT_FALSE(WeaponTable[1].Name.empty());
  SetProgramFolder({});
}

// A copy, so that the first start's journal index is not written into the build's saves.
TEST(SampleInstallation, LoadGameDataLoadsItAll) {
  if (!fs::exists(kSample / ".stamp")) GTEST_SKIP() << "the sample installation is not built";
  test_support::TempProgramFolder folder("sample");
  folder.CopySampleInstallation();
  fs::remove(folder.Dat("save/savedata.dlq"));
  host::UseBackend(std::make_unique<headless::Backend>());
  EXPECT_NO_THROW(LoadGameData());
  EXPECT_EQ(fs::file_size(folder.Dat("save/savedata.dlq")), 42u);
  EXPECT_EQ(JournalIndex.CurrentJournalPage, 4);
}

}  // namespace
