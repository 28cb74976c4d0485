// The settings file, as both programs read it, and the game's ranges.
#include "common/config_record.h"
#include "tests/fuzz/fuzz_input.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] {
    std::string note;
    ConfigFromBytes(fuzz::Bytes(data, size));
    GameConfigFromBytes(fuzz::Bytes(data, size), note);
  });
  return 0;
}
