// The settings file, as both programs read it.
#include "common/config_record.h"
#include "tests/fuzz/fuzz_input.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] { ConfigFromBytes(fuzz::Bytes(data, size)); });
  return 0;
}
