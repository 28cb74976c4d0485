/*
 * Reads and writes enemy records as a plain run without an index. Their texts vary in length, so a
 * kind's position is known only after reading the ones before it.
 */
#include "world/enemy_record.h"

#include "common/data_error.h"
#include "common/record_io.h"
#include "shell/data_tables.h"

EnemyAttackTableType EnemyAttackTable;

void ReadEnemyAttackTable() { ReadTableFile(kEnemyAttackTableFile, EnemyAttackTable); }

EnemyRecord ParseEnemyKind(std::vector<uint8_t> bytes, const std::string& fileName, int32_t kind) {
  if (kind < 0) {
    throw DataError(fileName + ": enemy kind " + std::to_string(kind) + " is not a record number");
  }
  RecordReader io(std::move(bytes), fileName);
  EnemyRecord record;
  for (int32_t i = 0; i <= kind; ++i) {
    if (io.AtEnd()) {
      throw DataError(fileName + ": holds only " + std::to_string(i) + " enemy kinds, kind " +
                      std::to_string(kind) + " is wanted");
    }
    try {
      // Each pass overwrites the same record, so kind 2 takes three reads and the third one
      // remains.
      io(record);
    } catch (const DataError& e) {
      // A damaged earlier record also stops the search, so the message names both the broken kind
      // and the wanted one.
      throw DataError(std::string(e.what()) + " (in enemy kind " + std::to_string(i) +
                      ", reading kind " + std::to_string(kind) + ")");
    }
  }
  return record;
}

EnemyRecord ReadEnemyKind(int32_t kind) {
  return ParseEnemyKind(ReadDataTableBytes(kEnemyKindsFile), DataTablePath(kEnemyKindsFile), kind);
}

std::vector<uint8_t> EnemyFileBytes(const std::vector<EnemyRecord>& kinds) {
  RecordWriter w;
  for (const EnemyRecord& r : kinds) w(r);
  return w.Take();
}
