#pragma once
// The one way pictures and textures are read from .bmp files: the header is checked
// before the decoder sees it, since the decoder allocates and clears the whole claimed
// picture first and takes a file cut short.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

inline constexpr int32_t kMaxBmpSide = 4096;

// Why the bytes cannot be a picture the game loads (a side of 0, above 4096 or negative
// width, a depth or compression the decoder lacks, pixel rows missing from the file), or
// nothing when they can be decoded.
std::optional<std::string> BmpHeaderProblem(const std::vector<uint8_t>& bytes);

// Decoded pixels, top row first, each 0x00RRGGBB.
struct BmpPixels {
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
};

// Checks and decodes a file's bytes; anything wrong throws DataError
// "cannot read the <what> <name>: <reason>".
BmpPixels DecodeBmp(const std::vector<uint8_t>& bytes, const std::string& name, const char* what);
// Reads the file and decodes it as DecodeBmp does.
BmpPixels ReadBmpFile(const std::filesystem::path& path, const char* what);

}  // namespace gfx
