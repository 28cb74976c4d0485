#pragma once
// Cache keys for loaded files: the path with its size and modification time, so that a
// file rewritten under the same name is read again.
#include <filesystem>
#include <string>
#include <system_error>

#include "common/data_error.h"

namespace rm {

// Throws DataError "cannot read the <what> <path>: ..." when the file is not there.
inline std::string FileKey(const std::filesystem::path& path, const char* what) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) {
    throw DataError(std::string("cannot read the ") + what + " " + path.string() +
                    ": the file is missing");
  }
  const auto size = std::filesystem::file_size(path, ec);
  const auto time = std::filesystem::last_write_time(path, ec);
  return path.string() + "|" + std::to_string(size) + "|" +
         std::to_string(time.time_since_epoch().count());
}

}  // namespace rm
