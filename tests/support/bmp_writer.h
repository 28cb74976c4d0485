#pragma once
// Writes small 24-bit .bmp files for tests that load pictures.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

using RgbTriple = std::array<uint8_t, 3>;

// pixel(x, y) gives the colour of each pixel, y counted from the top.
inline std::vector<uint8_t> Bmp24(int32_t width, int32_t height,
                                  const std::function<RgbTriple(int32_t, int32_t)>& pixel) {
  const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * uint32_t(height);
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  put32(54 + dataSize);
  put32(0);
  put32(54);
  put32(40);
  put32(uint32_t(width));
  put32(uint32_t(height));
  put16(1);
  put16(24);
  put32(0);
  put32(dataSize);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int32_t y = height - 1; y >= 0; --y) {  // rows are stored bottom-up
    const size_t rowStart = out.size();
    for (int32_t x = 0; x < width; ++x) {
      RgbTriple c = pixel(x, y);
      out.push_back(c[2]);
      out.push_back(c[1]);
      out.push_back(c[0]);
    }
    while (out.size() - rowStart < stride) out.push_back(0);
  }
  return out;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
