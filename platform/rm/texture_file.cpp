// Textures from .bmp files, decoded once per file and shared by every load.
#include <SDL.h>

#include "common/data_error.h"
#include "platform/rm/file_key.h"
#include "platform/rm/scene_data.h"

namespace rm {

namespace {

std::shared_ptr<const TexelData> DecodeBmp(const std::filesystem::path& path) {
  const std::string name = path.string();
  SDL_Surface* loaded = SDL_LoadBMP(name.c_str());
  if (!loaded) throw DataError("cannot read the texture " + name + ": " + SDL_GetError());
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) throw DataError("cannot convert the texture " + name + ": " + SDL_GetError());
  auto out = std::make_shared<TexelData>();
  out->Width = rgb->w;
  out->Height = rgb->h;
  out->Texels.resize(size_t(rgb->w) * size_t(rgb->h));
  if (SDL_MUSTLOCK(rgb)) SDL_LockSurface(rgb);
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) +
                                                        size_t(y) * size_t(rgb->pitch));
    for (int x = 0; x < rgb->w; ++x)
      out->Texels[size_t(y) * size_t(rgb->w) + x] = row[x] & 0xFFFFFF;
  }
  if (SDL_MUSTLOCK(rgb)) SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  if (out->Width <= 0 || out->Height <= 0) throw DataError("the texture " + name + " is empty");
  return out;
}

}  // namespace

Texture Engine::LoadTexture(const std::filesystem::path& path) const {
  Texture texture;
  if (!p_) return texture;
  const std::string key = FileKey(path, "texture");
  auto found = p_->Cache->Textures.find(key);
  std::shared_ptr<const TexelData> texels;
  if (found != p_->Cache->Textures.end()) {
    texels = found->second;
  } else {
    texels = DecodeBmp(path);
    p_->Cache->Textures.emplace(key, texels);
  }
  auto data = std::make_shared<TextureData>();
  data->Texels = std::move(texels);
  Access::Of(texture) = std::move(data);
  return texture;
}

void Texture::SetDecalTransparentColor(uint8_t r, uint8_t g, uint8_t b) {
  if (p_) p_->DecalColour = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

void Texture::SetDecalTransparency(bool on) {
  if (p_) p_->Decal = on;
}

bool Texture::GetDecalTransparency() const { return p_ && p_->Decal; }

int32_t Texture::Width() const { return p_ ? p_->Texels->Width : 0; }
int32_t Texture::Height() const { return p_ ? p_->Texels->Height : 0; }

}  // namespace rm
