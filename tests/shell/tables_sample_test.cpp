// The sample installation that the build writes is read by the game's own readers.
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/enemy_record.h"
#include "common/paths.h"
#include "shell/data_tables.h"
#include "shell/talk_table.h"

namespace {

TEST(SampleInstallation, EveryTableReads) {
  const std::filesystem::path root = TOLVANE_BINARY_DIR;
  if (!std::filesystem::exists(root / "dat" / "dat" / "data013.dlq")) {
    GTEST_SKIP() << "no sample installation in " << root;
  }
  SetProgramFolder(root);
  EXPECT_NO_THROW({
    ReadWeaponTable();
    ReadShieldTable();
    ReadArmourTable();
    ReadAccessoryTable();
    ReadConsumableTable();
    ReadTalkTable();
    ReadSpellTable();
    ReadMemoTable();
    ReadEnemyAttackTable();
    ReadAreaRoomTable();
    ReadEnemyKind(0);
  });
  EXPECT_FALSE(WeaponTable[1].Name.empty());
  SetProgramFolder({});
}

}  // namespace
