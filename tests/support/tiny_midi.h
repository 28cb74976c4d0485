#pragma once
// The smallest sound piece of music: one track with one note, as a format-0 MIDI file.
#include <cstdint>
#include <vector>

namespace test_support {

inline std::vector<uint8_t> TinyMidi() {
  return {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,   0, 1,
          0,    96,   'M',  'T',  'r',  'k',  0,    0,    0,    12,  0, 0x90,
          0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
}

}  // namespace test_support
