#pragma once
// A broken or missing installation or save file. Thrown wherever data is read; the
// programs' mains catch it and end with the message (naming the file) on standard error
// and in a message box.
#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& message) : std::runtime_error(message) {}
};
