// Text in the game's Japanese font: crisp 1-bit glyphs, only the glyph pixels drawn.
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/data_error.h"
#include "platform/gfx/surface.h"

namespace gfx {
namespace {

// 12 px keeps a line (12 px tall) inside the 16-pixel pitch the screens use.
constexpr int kFontSize = 12;
// Narrower renderings for the few texts that cannot fit their box at full size.
constexpr int kSmallestSize = 10;
// Screens redraw the same few dozen texts every frame; a modest cache of rendered masks
// spares the rasteriser without holding on to texts that are gone.
constexpr size_t kCacheLimit = 512;

std::string FindJapaneseFont() {
  if (!FcInit()) throw DataError("fontconfig could not be initialised to find a Japanese font");
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("VL Gothic"));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match != nullptr) {
    // The best match may be any font at all; only one that covers Japanese will do.
    FcLangSet* languages = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
        FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
    throw DataError(
        "no font with Japanese glyphs was found through fontconfig (install the package "
        "fonts-vlgothic)");
  }
  return file;
}

int ClampSize(int size) {
  return size < kSmallestSize ? kSmallestSize : size > kFontSize ? kFontSize : size;
}

TTF_Font* GameFont(int size = kFontSize) {
  static TTF_Font* fonts[kFontSize + 1] = {};
  size = ClampSize(size);
  if (fonts[size] != nullptr) return fonts[size];
  static const std::string file = FindJapaneseFont();
  if (!TTF_WasInit() && TTF_Init() != 0) {
    throw DataError("the font renderer could not start for " + file + ": " + TTF_GetError());
  }
  fonts[size] = TTF_OpenFont(file.c_str(), size);
  if (fonts[size] == nullptr) {
    throw DataError("cannot open the font " + file + ": " + TTF_GetError());
  }
  return fonts[size];
}

struct GlyphMask {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Set;  // 1 where a glyph pixel is
};

GlyphMask Render(const std::string& text, int size) {
  GlyphMask mask;
  SDL_Surface* rendered =
      TTF_RenderUTF8_Solid(GameFont(size), text.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return mask;  // nothing drawable (only zero-width characters)
  if (SDL_MUSTLOCK(rendered)) SDL_LockSurface(rendered);
  mask.Width = rendered->w;
  mask.Height = rendered->h;
  mask.Set.resize(size_t(mask.Width) * size_t(mask.Height));
  // Solid rendering gives an 8-bit surface whose index 0 is the background.
  const auto* pixels = static_cast<const uint8_t*>(rendered->pixels);
  for (int32_t y = 0; y < mask.Height; ++y) {
    for (int32_t x = 0; x < mask.Width; ++x) {
      mask.Set[size_t(y) * size_t(mask.Width) + size_t(x)] =
          pixels[size_t(y) * size_t(rendered->pitch) + size_t(x)] != 0 ? 1 : 0;
    }
  }
  if (SDL_MUSTLOCK(rendered)) SDL_UnlockSurface(rendered);
  SDL_FreeSurface(rendered);
  return mask;
}

const GlyphMask& MaskFor(std::string_view utf8, int size) {
  static std::unordered_map<std::string, GlyphMask> cache;
  size = ClampSize(size);
  // The size leads the key; no text starts with a control character.
  std::string key = char(size) + std::string(utf8);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  if (cache.size() >= kCacheLimit) cache.clear();
  GlyphMask mask = Render(key.substr(1), size);
  return cache.emplace(std::move(key), std::move(mask)).first->second;
}

}  // namespace

void DrawText(Surface& s, int32_t x, int32_t y, std::string_view utf8, uint16_t colour, int size) {
  if (utf8.empty()) return;
  const GlyphMask& mask = MaskFor(utf8, size);
  for (int32_t j = 0; j < mask.Height; ++j) {
    const int64_t ty = int64_t(y) + j;
    if (ty < 0 || ty >= s.Height) continue;
    const uint8_t* set = mask.Set.data() + size_t(j) * size_t(mask.Width);
    uint16_t* row = s.Row(int32_t(ty));
    for (int32_t i = 0; i < mask.Width; ++i) {
      const int64_t tx = int64_t(x) + i;
      if (set[i] != 0 && tx >= 0 && tx < s.Width) row[tx] = colour;
    }
  }
}

void LoadGameFont() { GameFont(); }

int32_t TextWidth(std::string_view utf8, int size) {
  if (utf8.empty()) return 0;
  return MaskFor(utf8, size).Width;
}

}  // namespace gfx

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 keeps a block from parsing its configuration that even FcFini never
// frees; the sanitizer build should not count it against the game.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
