#pragma once
// Cache keys for loaded files: the path with its size and modification time, so that a
// file rewritten under the same name is read again.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/data_error.h"

namespace rm {

// Throws DataError "cannot read the <what> <path>: ..." when the file is not there.
inline std::string FileKey(const std::filesystem::path& path, const char* what) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    throw DataError(std::string("cannot read the ") + what + " " + path.string() +
                    ": the file is missing");
  }
  return path.string() + "|" + std::to_string(st.st_size) + "|" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace rm
