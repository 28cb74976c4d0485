#pragma once
// The triangle filler under the renderer: perspective-correct bilinear texturing,
// Gouraud colour, depth test and write, decal discard, linear fog, blending.
#include <cstdint>
#include <vector>

#include "platform/rm/scene_data.h"

namespace rm {

// A projected corner: screen position (pixel centres at .5), w = 1 / view depth, texture
// coordinates times w, and colour in 1/256 steps (256 = full).
struct RasterVert {
  float X, Y, W, Uw, Vw, R, G, B;
};

struct RasterTarget {
  uint16_t* Pixels = nullptr;
  float* Depth = nullptr;
  int32_t Pitch = 0;
  int32_t ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;  // right, bottom exclusive
  // Coarse occlusion: per 16 x 16 tile the farthest depth (smallest w) it holds, found
  // again when the tile has been drawn into since.
  float* TileFar = nullptr;
  uint8_t* TileDirty = nullptr;
  int32_t TilesAcross = 0;
  bool Fog = false;
  float FogStart = 0, FogEnd = 0;
  uint32_t FogColour = 0;  // 0x00RRGGBB
};

inline constexpr int32_t kTileShift = 4;

// A texture laid out for the filler's bilinear step: for every texel 16 bytes, the channel
// bytes of the texel and of its right neighbour paired, then the same for the two below,
// wrapping round, so that a pixel reads one block instead of four texels.
struct PairedTexels {
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Blocks;
};

// Whether the filler reads this texture faster paired (sizes powers of two and not too
// large for 16 bytes a texel, and a filler that uses pairs).
bool WantsPairedTexels(const TexelData& texels);
PairedTexels PairTexels(const TexelData& texels);

struct RasterFace {
  const TexelData* Texture = nullptr;
  const PairedTexels* Pairs = nullptr;  // Texture paired, or null
  bool Decal = false;
  uint32_t DecalColour = 0;
  int32_t Alpha = 256;  // below 256: blended over the target, no depth written
};

void DrawTriangle(const RasterTarget& target, const RasterFace& face, const RasterVert& a,
                  const RasterVert& b, const RasterVert& c);

}  // namespace rm
