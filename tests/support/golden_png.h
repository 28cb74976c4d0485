/*
 * Loads a stored PNG as packed 8-bit RGB and compares a rendered surface with it, converting each
 * surface pixel to RGB first. In update mode the picture is written as the new golden and nothing
 * is compared. Otherwise an unreadable golden or a different size ends the check early, and
 * differing pixels are counted into one failure.
 */
#pragma once
// Pixel-exact comparison of a rendered surface with a golden PNG in tests/golden/.
// Regenerate the goldens after an intended change with TOLVANE_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"

namespace golden {

inline bool ReadPngRgb(const std::filesystem::path& path, int& width, int& height,
                       std::vector<uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified API needs the struct cleared and the version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.string().c_str()) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  width = int(image.width);
  height = int(image.height);
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// name is relative to tests/golden/, e.g. "rm/corridor_0.png".
inline void ExpectMatchesGolden(const gfx::Surface& s, const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/golden" / name;
  const char* update = std::getenv("TOLVANE_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(gfx::SavePng(s, path)) << path;
    return;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  // A failed ASSERT_ returns from this function only, so the calling test carries on. The size
  // checks must stay ahead of the loops, which index both pictures with the golden's w and h.
  ASSERT_TRUE(ReadPngRgb(path, w, h, rgb))
      << "missing golden " << path << " (TOLVANE_UPDATE_GOLDEN=1 writes it)";
  ASSERT_EQ(w, s.Width) << name;
  ASSERT_EQ(h, s.Height) << name;
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t r, g, b;
      gfx::PixelToRgb(s.Row(y)[x], r, g, b);
      // Three bytes per pixel without row padding: at w = 100, pixel (2, 1) starts at byte 306.
      const uint8_t* want = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
      if (r != want[0] || g != want[1] || b != want[2]) {
        if (differing++ == 0) firstX = x, firstY = y;
      }
    }
  }
  if (differing) {
    // Only the file name is kept, so rm/corridor_0.png becomes actual_corridor_0.png, and goldens
    // of the same name in two folders share this output.
    const auto actual = std::filesystem::temp_directory_path() /
                        ("actual_" + std::filesystem::path(name).filename().string());
    gfx::SavePng(s, actual);
    ADD_FAILURE() << name << ": " << differing << " pixels differ, first at (" << firstX << ", "
                  << firstY << "); this run's picture is " << actual;
  }
}

}  // namespace golden
