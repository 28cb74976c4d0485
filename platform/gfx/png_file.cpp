// Surfaces written as PNG files, for captured frames and the replay tool.
#include <png.h>

#include <cstring>
#include <vector>

#include "common/data_error.h"
#include "platform/gfx/surface.h"

namespace gfx {

// An empty surface is refused before the buffer is sized, so false covers that case as well as a
// failed write.
bool SavePng(const Surface& s, const std::filesystem::path& path) {
  if (s.Width <= 0 || s.Height <= 0) return false;
  std::vector<uint8_t> rgb(size_t(s.Width) * size_t(s.Height) * 3);
  for (size_t i = 0; i < s.Pixels.size(); ++i) {
    PixelToRgb(s.Pixels[i], rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  }
  png_image image;
  // The libpng simplified API expects a zeroed structure with only its version set before the
  // first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(s.Width);
  image.height = png_uint_32(s.Height);
  image.format = PNG_FORMAT_RGB;
  const std::string name = path.string();
  const bool ok = png_image_write_to_file(&image, name.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

Surface LoadPng(const std::filesystem::path& path) {
  const std::string name = path.string();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, name.c_str()) == 0) {
    throw DataError("cannot read the picture " + name + ": " + image.message);
  }
  // The header alone gives the size, so this bound comes before the pixel buffer is allocated:
  // 4096 x 4096 still passes, and the 64-bit product cannot wrap.
  if (uint64_t(image.width) * image.height > (uint64_t(1) << 24)) {
    png_image_free(&image);
    throw DataError("the picture " + name + " is too large");
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // With no background given, libpng composites transparent pixels onto the buffer, which starts
  // zeroed, so they blend towards black.
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw DataError("cannot read the picture " + name + ": " + reason);
  }
  Surface out(int32_t(image.width), int32_t(image.height));
  for (size_t i = 0; i < out.Pixels.size(); ++i) {
    // Pictures from SavePng come back exactly: red level 1 was written as 8, and 8 * 31 / 255 =
    // 0.97 rounds to 1 again.
    out.Pixels[i] = ConvertRgb(Rgb(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]));
  }
  return out;
}

}  // namespace gfx
