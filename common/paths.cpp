/*
 * Maps the game's backslash paths to real files below the program folder and reads, writes, copies
 * and deletes those files. The calls that take a game path resolve it through GamePath, which
 * starts from ProgramFolder, so an override set with SetProgramFolder affects every later lookup.
 * Reads report failure by throwing DataError, while writes and copies return false and fill an
 * optional error text. ShownPath and WithShownPaths use the same lookup to put real paths into
 * messages.
 */
#include "common/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "common/data_error.h"

namespace fs = std::filesystem;

namespace {

// The static inside the function is built on first use, so it is ready even for code that runs
// during static initialisation. An empty path means no override.
fs::path& OverrideFolder() {
  static fs::path folder;
  return folder;
}

// Worked out once and then kept, so a later change of the working directory has no effect. If the
// link cannot be read, the working directory of that first call stands in.
const fs::path& ExecutableFolder() {
  static const fs::path folder = [] {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::current_path(ec);
    return exe.parent_path();
  }();
  return folder;
}

// Only ASCII letters fold, whatever the locale. The bytes of multi-byte UTF-8 characters all lie
// above this range and pass through unchanged.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string FoldedCase(std::string name) {
  for (char& c : name) c = FoldCase(c);
  return name;
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// The entry of folder whose name matches name ignoring case; of several, the first by
// byte order, so the choice does not depend on the directory's order.
bool FindIgnoringCase(const fs::path& folder, const std::string& name, std::string& found) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  bool any = false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name) && (!any || entry < found)) {
      found = std::move(entry);
      any = true;
    }
  }
  return any;
}

std::string Describe(int err) { return std::strerror(err); }

void SetError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

// write may accept only part of the data, so the loop goes on from done. An interrupted call is
// repeated, and a zero result is reported as a full disk because retrying it could loop forever.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes, int& err) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

fs::path ProgramFolder() {
  const fs::path& folder = OverrideFolder();
  return folder.empty() ? ExecutableFolder() : folder;
}

void SetProgramFolder(const fs::path& folder) { OverrideFolder() = folder; }

// Walks the path one component at a time, each looked up in the folder resolved so far. For
// "\dat\save\New.dlq" the leading separator gives an empty component, which is skipped; if dat
// exists only as DAT and save is missing, the result ends in DAT/save/New.dlq.
fs::path GamePath(std::string_view gamePath) {
  fs::path result = ProgramFolder();
  bool resolving = true;
  std::size_t i = 0;
  while (i < gamePath.size()) {
    std::size_t end = i;
    while (end < gamePath.size() && gamePath[end] != '\\' && gamePath[end] != '/') ++end;
    const std::string component(gamePath.substr(i, end - i));
    i = end + 1;
    if (component.empty() || component == ".") continue;
    if (resolving) {
      std::error_code ec;
      // The exact name is tried first, so it wins over other spellings and the folder is listed
      // only when needed. symlink_status does not follow links, so a link with a missing target
      // still counts as existing.
      if (fs::exists(fs::symlink_status(result / component, ec))) {
        result /= component;
        continue;
      }
      std::string found;
      if (FindIgnoringCase(result, component, found)) {
        result /= found;
        continue;
      }
      // Nothing below a missing folder can exist.
      resolving = false;
    }
    result /= component;
  }
  return result;
}

namespace {

bool StartsGamePath(std::string_view s) {
  auto starts = [&](std::string_view head) {
    return s.size() >= head.size() && SameIgnoringCase(s.substr(0, head.size()), head);
  };
  // A separator must follow "dat", so "\data" or a bare "\dat" is not taken for a game path.
  return starts("\\dat\\") || starts("\\dat/") || starts("\\Record.txt");
}

}  // namespace

std::string ShownPath(std::string_view name) {
  if (!StartsGamePath(name)) return std::string(name);
  return GamePath(name).generic_string();
}

std::string WithShownPaths(std::string_view message) {
  std::string out;
  std::size_t i = 0;
  while (i < message.size()) {
    // A path is recognised only at the start or after a space, bracket or quote, so a "\dat\"
    // inside a longer path is left alone. In "\dat\config.dat: bad" the path ends before the colon
    // and the rest is copied as it is.
    const bool boundary =
        i == 0 || std::string_view(" (\"'").find(message[i - 1]) != std::string_view::npos;
    if (boundary && StartsGamePath(message.substr(i))) {
      std::size_t end = i;
      while (end < message.size() &&
             std::string_view(" :,;)\"'\n").find(message[end]) == std::string_view::npos)
        ++end;
      out += ShownPath(message.substr(i, end - i));
      i = end;
    } else {
      out += message[i++];
    }
  }
  return out;
}

std::string MissingInstallationMessage() {
  const fs::path dat = GamePath("\\dat");
  std::error_code ec;
  // With the error code overload a failed check counts as a missing folder instead of throwing.
  if (fs::is_directory(dat, ec)) return "";
  return "no installation: the folder " + dat.generic_string() +
         " was not found beside the program. The game reads its data from a \"dat\" folder "
         "there; building the game writes a sample installation to build/dat.";
}

bool GameFileExists(std::string_view gamePath) {
  std::error_code ec;
  return fs::is_regular_file(GamePath(gamePath), ec);
}

void DeleteGameFile(std::string_view gamePath) {
  std::error_code ec;
  fs::remove(GamePath(gamePath), ec);
}

// The source is read completely before the target is touched, so a failed read leaves the target
// as it was. The default size limit of ReadGameFile applies to copies too.
bool CopyGameFile(std::string_view fromGamePath, std::string_view toGamePath, std::string* error) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadGameFile(fromGamePath);
  } catch (const DataError& e) {
    SetError(error, e.what());
    return false;
  }
  return WriteGameFileAtomic(toGamePath, bytes, error);
}

std::vector<uint8_t> ReadFileBytes(const fs::path& path, uint64_t maxBytes) {
  const std::string name = path.string();
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since building the message may itself change errno.
    const int err = errno;
    throw DataError(name + ": cannot be opened (" + Describe(err) + ")");
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw DataError(name + ": is not a file");
  }
  // Closes the descriptor and hands back the exception, so that the throw stays visible at the
  // place of use.
  auto tooLarge = [&](uint64_t size) {
    ::close(fd);
    return DataError(name + ": " + std::to_string(size) +
                     " bytes, far larger than any file of its kind (at most " +
                     std::to_string(maxBytes) + ")");
  };
  if (uint64_t(st.st_size) > maxBytes) throw tooLarge(uint64_t(st.st_size));
  std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  // The size from fstat is only a first guess; the end is reached when read returns 0. A 16-byte
  // file fills the buffer, which grows to 4112 bytes, the next read gives 0, and the final resize
  // cuts it back to 16. The buffer always has room before a read, so 0 can only mean the end of
  // the file.
  while (true) {
    if (done == bytes.size()) {
      // The file may have grown since; never past the limit.
      if (done >= maxBytes) {
        // At the limit a single extra byte tells a file of exactly maxBytes from one that is
        // larger.
        uint8_t probe;
        if (::read(fd, &probe, 1) > 0) throw tooLarge(done + 1);
        break;
      }
      bytes.resize(std::min<std::size_t>(bytes.size() + 4096, std::size_t(maxBytes)));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw DataError(name + ": cannot be read (" + Describe(err) + ")");
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

std::vector<uint8_t> ReadGameFile(std::string_view gamePath, uint64_t maxBytes) {
  return ReadFileBytes(GamePath(gamePath), maxBytes);
}

// Only absence gives the empty vector; a folder of that name, or a file that cannot be opened,
// still throws.
std::vector<uint8_t> ReadGameFileIfExists(std::string_view gamePath, uint64_t maxBytes) {
  std::error_code ec;
  if (!fs::exists(GamePath(gamePath), ec)) return {};
  return ReadGameFile(gamePath, maxBytes);
}

bool WriteFileAtomic(const fs::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  // Shared by all threads, so two writers of the same target get different temporary names; the
  // process id keeps separate processes apart.
  static std::atomic<unsigned> counter{0};
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string target = path.string();

  // A hidden name in the target's own folder, so the rename never crosses file systems.
  int fd = -1;
  std::string temp;
  int err = 0;
  // O_EXCL refuses a name already in use, so another writer's file is never overwritten. Only that
  // refusal is worth another attempt, which takes the next counter value; other errors end the
  // loop.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = (folder / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                      std::to_string(counter++) + ".tmp"))
               .string();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) err = errno;
    if (fd < 0 && err != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, target + ": cannot create a temporary file (" + Describe(err) + ")");
    return false;
  }

  // Names the first step that failed, with err holding its cause. The data is flushed before the
  // rename, so the target's name does not come to stand for contents that are not yet on disk.
  const char* step = nullptr;
  if (!WriteAll(fd, bytes, err)) {
    step = "cannot be written";
  } else if (::fsync(fd) != 0) {
    err = errno;
    step = "cannot be flushed to disk";
  }
  // close comes first in the condition so that the descriptor is released after a failed write
  // too, while the earlier failure stays the one reported.
  if (::close(fd) != 0 && !step) {
    err = errno;
    step = "cannot be written";
  }
  if (!step && ::rename(temp.c_str(), target.c_str()) != 0) {
    err = errno;
    step = "cannot be replaced";
  }
  if (step) {
    ::unlink(temp.c_str());
    SetError(error, target + ": " + step + " (" + Describe(err) + ")");
    return false;
  }

  // Make the rename itself durable; the new file is complete either way.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  // The target already has its new contents here, so a folder that could not be opened or flushed
  // does not count as a failure.
  return true;
}

bool WriteGameFileAtomic(std::string_view gamePath, const std::vector<uint8_t>& bytes,
                         std::string* error) {
  return WriteFileAtomic(GamePath(gamePath), bytes, error);
}
