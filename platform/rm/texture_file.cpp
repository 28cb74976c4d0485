// Textures from .bmp files, decoded once per file and shared by every load.
#include "platform/gfx/bmp_check.h"
#include "platform/rm/file_key.h"
#include "platform/rm/scene_data.h"

namespace rm {

namespace {

// Turns a picture file into a texture handle whose decal settings are its own while its pixels are
// shared. LoadTexture looks in the engine's cache first and decodes only on a miss; the setters
// then touch just the handle's TextureData, so two loads of one file can differ in decal colour.
std::shared_ptr<const TexelData> DecodeBmp(const std::filesystem::path& path) {
  gfx::BmpPixels picture = gfx::ReadBmpFile(path, "texture");
  auto out = std::make_shared<TexelData>();
  out->Width = picture.Width;
  out->Height = picture.Height;
  out->Texels = std::move(picture.Pixels);
  return out;
}

}  // namespace

Texture Engine::LoadTexture(const std::filesystem::path& path) const {
  Texture texture;
  // A null engine gives a null texture without touching the file.
  if (!p_) return texture;
  const std::string key = FileKey(path, "texture");
  auto found = p_->Cache->Textures.find(key);
  std::shared_ptr<const TexelData> texels;
  if (found != p_->Cache->Textures.end()) {
    texels = found->second;
  } else {
    texels = DecodeBmp(path);
    // Reached only after decoding succeeds, so a file that throws leaves no entry.
    p_->Cache->Textures.emplace(key, texels);
  }
  auto data = std::make_shared<TextureData>();
  data->Texels = std::move(texels);
  Access::Of(texture) = std::move(data);
  return texture;
}

void Texture::SetDecalTransparentColor(uint8_t r, uint8_t g, uint8_t b) {
  // Packed like the texels: 255, 0, 255 becomes 0xFF00FF.
  if (p_) p_->DecalColour = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

void Texture::SetDecalTransparency(bool on) {
  if (p_) p_->Decal = on;
}

bool Texture::GetDecalTransparency() const { return p_ && p_->Decal; }

int32_t Texture::Width() const { return p_ ? p_->Texels->Width : 0; }
int32_t Texture::Height() const { return p_ ? p_->Texels->Height : 0; }

}  // namespace rm
