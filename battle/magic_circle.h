#pragma once
// Magic circles: the figure a player draws with the right button held, its corners as
// vertices, and the recogniser that turns them into one of the 17 spells. The battles
// and the field share the vertex list and the recogniser's variables.
#include <array>
#include <cstdint>

inline constexpr uint8_t kNoSpell = 255;

// A corner of the figure: the cursor where it rested, and its grid cell from vertex 0
// (255 marks a vertex dropped as a repeat).
struct CircleVertex {
  float X = 0, Y = 0;
  int16_t QX = 0, QY = 0;
};
inline constexpr int kCircleVertexSlots = 31;
// Entries 0-19 are written; the rest only pad the record.
inline constexpr int kCircleVertexRing = 20;
extern std::array<CircleVertex, kCircleVertexSlots> CircleVertices;

struct VertexSparkle {
  float X = 0, Y = 0;
  int16_t Active = 0;  // -1 in use
  uint8_t Frame = 0;
};

// The spell of the battle's circle (CircleVertexCount vertices), or kNoSpell.
uint8_t RecognizeBattleCircle();
// The point a spell starts from: a cell right of and below vertex 0 (two cells higher
// for the healing spells).
void GetCastCentre(float& x, float& y, int16_t healing);
