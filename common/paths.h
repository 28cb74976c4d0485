#pragma once
// The program folder and the game's folder-relative paths ("\dat\dat\Data012.dlq").
// A game path becomes a path below the program folder with "\" turned into "/"; every
// component is matched case-insensitively when the exact name does not exist, since
// installations copied from Windows differ in case.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The folder of the running executable (from /proc/self/exe), unless overridden.
std::filesystem::path ProgramFolder();
// Tests and tools point the program folder elsewhere; an empty path restores the default.
void SetProgramFolder(const std::filesystem::path& folder);

// The real path for a game path such as "\dat\save\save00.dlq". Existing components are
// found case-insensitively; missing ones are kept as written (so a new file is created
// with the game's own spelling).
std::filesystem::path GamePath(std::string_view gamePath);

// The file a name stands for in messages: a game path ("\dat\...", "\Record.txt") as it
// is really tried on this machine (below the program folder, the case found on disk,
// forward slashes); any other name as it is.
std::string ShownPath(std::string_view name);
// The message with every game path in it turned into its shown path.
std::string WithShownPaths(std::string_view message);
// Empty when the installation folder "dat" is beside the program; otherwise what to tell
// the player: the folder looked for, and where the build writes a sample installation.
std::string MissingInstallationMessage();

// The name with A-Z turned into a-z, as the case-insensitive lookup compares names.
std::string FoldedCase(std::string name);

bool GameFileExists(std::string_view gamePath);
// Deleting a missing file is not an error.
void DeleteGameFile(std::string_view gamePath);
// Copies the whole file atomically; false (with a reason) when the source is missing or
// the target cannot be written.
bool CopyGameFile(std::string_view fromGamePath, std::string_view toGamePath,
                  std::string* error = nullptr);

// Far beyond any table, map, save or settings file; a larger one is damaged or foreign.
inline constexpr uint64_t kMaxGameFileBytes = 16 * 1024 * 1024;

// The whole file; throws DataError naming the file when it cannot be read, or when it is
// larger than maxBytes (found before a byte is read, so a huge file costs nothing).
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, uint64_t maxBytes);
std::vector<uint8_t> ReadGameFile(std::string_view gamePath, uint64_t maxBytes = kMaxGameFileBytes);
// The whole file, or an empty vector when it does not exist.
std::vector<uint8_t> ReadGameFileIfExists(std::string_view gamePath,
                                          uint64_t maxBytes = kMaxGameFileBytes);

// Writes to a temporary file in the same folder, flushes it and renames it over the
// target, so a crash or a full disk never leaves a half-written or missing file. On
// failure the old file is untouched, the temporary removed, and false returned.
bool WriteFileAtomic(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                     std::string* error = nullptr);
bool WriteGameFileAtomic(std::string_view gamePath, const std::vector<uint8_t>& bytes,
                         std::string* error = nullptr);
