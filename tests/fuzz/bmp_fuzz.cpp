// .bmp pictures and textures: the header check, then the decoder.
#include "platform/gfx/bmp_check.h"
#include "tests/fuzz/fuzz_input.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] { gfx::DecodeBmp(fuzz::Bytes(data, size), "picture.bmp", "picture"); });
  return 0;
}
