// The talk texts: a Shift-JIS text of quoted and unquoted items.
#include <string_view>

#include "shell/talk_table.h"
#include "tests/fuzz/fuzz_input.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] {
    ParseTalkTexts(std::string_view(reinterpret_cast<const char*>(data), size), "data006.dlq");
  });
  return 0;
}
