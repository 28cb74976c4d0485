// The enemy kinds: the first byte picks the kind, the rest is the file.
#include "tests/fuzz/fuzz_input.h"
#include "world/enemy_record.h"

TOLVANE_FUZZ_TARGET {
  if (size == 0) return 0;
  const int32_t kind = int32_t(data[0]) - 8;  // a few negative kinds too
  fuzz::Read([&] { ParseEnemyKind(fuzz::Bytes(data + 1, size - 1), "Data012.dlq", kind); });
  return 0;
}
