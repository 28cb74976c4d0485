// The record-file codec: texts with their byte counts, numbers, and the CP932 conversion
// both ways.
#include <string>
#include <string_view>

#include "common/record_io.h"
#include "common/text_codec.h"
#include "tests/fuzz/fuzz_input.h"

TOLVANE_FUZZ_TARGET {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  if (auto utf8 = Cp932ToUtf8(raw)) {
    SplitChars(*utf8);
    Utf8ToCp932(*utf8);
  }
  if (auto cp932 = Utf8ToCp932(raw)) Cp932ToUtf8(*cp932);
  fuzz::Read([&] {
    RecordReader io(fuzz::Bytes(data, size), "record.dlq");
    std::string text;
    int16_t small = 0;
    int32_t large = 0;
    float real = 0;
    uint8_t byte = 0;
    while (!io.AtEnd()) {
      io(text);
      RecordWriter out;
      out(text);
      io(small);
      io(large);
      io(real);
      io(byte);
    }
  });
  return 0;
}
