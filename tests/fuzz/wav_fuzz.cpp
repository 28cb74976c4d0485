// Sound effects: the .wav decoding every sound file passes before it is played.
#include "platform/audio/audio_device.h"
#include "tests/fuzz/fuzz_input.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] { audio::CheckWavBytes(fuzz::Bytes(data, size), "sound.wav"); });
  return 0;
}
