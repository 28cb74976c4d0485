#pragma once
// What every fuzz target shares: the input as a file's bytes, and the one way a reader
// may refuse it. Any other exception, a crash, a leak or undefined behaviour is a fault.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/data_error.h"

namespace fuzz {

inline std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) {
  return std::vector<uint8_t>(data, data + size);
}

// Runs the reader; a DataError is its sound answer to a damaged file.
inline void Read(const std::function<void()>& reader) {
  try {
    reader();
  } catch (const DataError&) {
  }
}

}  // namespace fuzz

#define TOLVANE_FUZZ_TARGET extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
