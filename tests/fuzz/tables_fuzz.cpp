// The data tables: every table type reads the same bytes.
#include "shell/data_tables.h"
#include "tests/fuzz/fuzz_input.h"
#include "world/enemy_record.h"

namespace {

// Parses one input as nine table types in turn. ReadAs gives each type a fresh table and its own
// fuzz::Read, so a DataError from one layout does not keep the next from trying the same bytes.
template <class Table>
void ReadAs(const std::vector<uint8_t>& bytes) {
  fuzz::Read([&] {
    Table table;
    ParseTable(bytes, "table.dlq", table);
  });
}

}  // namespace

TOLVANE_FUZZ_TARGET {
  const std::vector<uint8_t> bytes = fuzz::Bytes(data, size);
  ReadAs<WeaponTableType>(bytes);
  ReadAs<ShieldTableType>(bytes);
  ReadAs<ArmourTableType>(bytes);
  ReadAs<AccessoryTableType>(bytes);
  ReadAs<ConsumableTableType>(bytes);
  ReadAs<SpellTableType>(bytes);
  ReadAs<MemoTableType>(bytes);
  ReadAs<AreaRoomTableType>(bytes);
  ReadAs<EnemyAttackTableType>(bytes);
  return 0;
}
