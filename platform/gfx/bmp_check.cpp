/*
 * Turns the bytes of a .bmp file into 0x00RRGGBB pixels. ReadBmpFile loads the file and passes it
 * to DecodeBmp, which lets BmpHeaderProblem judge the header, has SDL decode the picture and
 * convert it to one 32-bit format, then copies the pixels out. BmpHeaderProblem gives back its
 * reason as text; the other two throw DataError.
 */
#include "platform/gfx/bmp_check.h"

#include <SDL2/SDL.h>

#include <limits>

#include "common/data_error.h"
#include "common/paths.h"

namespace gfx {

namespace {

// Low byte first, without a bounds check: the size tests in BmpHeaderProblem come before the reads
// they cover.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | uint32_t(b[at + 1]) << 8; }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// The largest file a picture of the largest size needs; a larger one is not read at all.
constexpr uint64_t kMaxBmpBytes = uint64_t(kMaxBmpSide) * kMaxBmpSide * 4 + 1024 * 4 + 1024 * 1024;

}  // namespace

std::optional<std::string> BmpHeaderProblem(const std::vector<uint8_t>& b) {
  // 26 bytes are the 14 of the file header and the 12 of the smallest picture header; the longer
  // kind needs 14 + 40 = 54.
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return "not a .bmp picture";
  const uint64_t pixelsAt = U32(b, 10);
  const uint32_t infoSize = U32(b, 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (infoSize == 12) {
    width = U16(b, 18);
    height = int16_t(U16(b, 20));
    bits = U16(b, 24);
  } else if (infoSize >= 40 && b.size() >= 54) {
    width = int32_t(U32(b, 18));
    height = int32_t(U32(b, 22));
    bits = U16(b, 28);
    compression = U32(b, 30);
  } else {
    return "the picture header is cut short or of an unknown kind (" + std::to_string(infoSize) +
           " bytes)";
  }
  // In 64 bits, so even the lowest 32-bit height can be negated.
  const int64_t rows = height < 0 ? -height : height;
  if (width <= 0 || width > kMaxBmpSide || rows == 0 || rows > kMaxBmpSide) {
    return "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels (each side must be 1 to " + std::to_string(kMaxBmpSide) + ")";
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return std::to_string(bits) + " bits a pixel";
  // infoSize comes from the file; summed in 64 bits, it cannot wrap round to a small number.
  if (pixelsAt < 14 + uint64_t(infoSize) || pixelsAt > b.size())
    return "the pixels start at " + std::to_string(pixelsAt) + ", outside the header or the file";
  const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
  if (rle) {
    // Run-length data says nothing of its length; the size limit bounds what it costs.
    if (height < 0) return "a run-length picture cannot be stored top row first";
    return std::nullopt;
  }
  if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32)))
    return "compression " + std::to_string(compression) + " with " + std::to_string(bits) +
           " bits a pixel";
  // Each row is padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
  // = 4 words, so 16 bytes.
  const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
  const uint64_t needed = pixelsAt + rowBytes * uint64_t(rows);
  if (needed > b.size()) {
    return "the pixel rows need " + std::to_string(needed) + " bytes, the file holds " +
           std::to_string(b.size());
  }
  return std::nullopt;
}

BmpPixels ReadBmpFile(const std::filesystem::path& path, const char* what) {
  const std::string name = path.string();
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(path, kMaxBmpBytes);
  } catch (const DataError& e) {
    throw DataError(std::string("cannot read the ") + what + " " + e.what());
  }
  // Outside the try, since DecodeBmp puts the same prefix on its own errors.
  return DecodeBmp(bytes, name, what);
}

BmpPixels DecodeBmp(const std::vector<uint8_t>& bytes, const std::string& name, const char* what) {
  auto fail = [&](const std::string& why) {
    return DataError(std::string("cannot read the ") + what + " " + name + ": " + why);
  };
  if (auto problem = BmpHeaderProblem(bytes)) throw fail(*problem);

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The 1 has SDL close rw, also when loading fails.
  SDL_Surface* loaded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (!loaded) throw fail(SDL_GetError());
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  // Freed before the check on rgb, so a failed conversion leaves no surface behind.
  SDL_FreeSurface(loaded);
  if (!rgb) throw fail(std::string("cannot convert it: ") + SDL_GetError());
  BmpPixels out;
  out.Width = rgb->w;
  out.Height = rgb->h;
  out.Pixels.resize(size_t(rgb->w) * size_t(rgb->h));
  if (SDL_MUSTLOCK(rgb)) SDL_LockSurface(rgb);
  for (int y = 0; y < rgb->h; ++y) {
    // pitch is in bytes and can exceed 4 * w, so the start of each row is computed from it.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) +
                                                        size_t(y) * size_t(rgb->pitch));
    // The top byte means nothing in this format; the mask makes it 0.
    for (int x = 0; x < rgb->w; ++x) out.Pixels[size_t(y) * size_t(rgb->w) + x] = row[x] & 0xFFFFFF;
  }
  if (SDL_MUSTLOCK(rgb)) SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return out;
}

}  // namespace gfx
