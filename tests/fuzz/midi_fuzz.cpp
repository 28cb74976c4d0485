// MIDI pieces: the full check in front of the synthesiser's player.
#include "platform/audio/midi_check.h"
#include "tests/fuzz/fuzz_input.h"

TOLVANE_FUZZ_TARGET {
  audio::MidiProblem(fuzz::Bytes(data, size));
  return 0;
}
