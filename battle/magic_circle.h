#pragma once
// Magic circles: the figure a player draws with the right button held, its corners as
// vertices, and the recogniser that turns them into one of the 17 spells. The battles
// and the field share the vertex list and the recogniser's variables.
#include <array>
#include <cstdint>
#include <span>
#include <string>

inline constexpr uint8_t kNoSpell = 255;
inline constexpr int kSpellCount = 17;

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

extern int16_t FieldVertexCount;  // the vertices the recogniser reads
extern int16_t CircleCellSize;    // grid cell in pixels
extern int16_t CircleOriginX;     // vertex 0 rounded
extern int16_t CircleOriginY;
extern int16_t CircleMaxDY;  // the largest vertical distance from vertex 0
extern std::string CircleXDigits;
extern std::string CircleYDigits;
extern std::array<VertexSparkle, 7> FieldVertexSparkles;

// One figure: the two digit strings of its path of cells.
struct CircleFigure {
  const char* XDigits;
  const char* YDigits;
};
extern const std::array<CircleFigure, kSpellCount> kCircleFigures;
// The spell whose figure has exactly these strings, or kNoSpell.
uint8_t LookUpCircleFigure(const std::string& xDigits, const std::string& yDigits);

// Everything the recogniser reads and writes, apart from the vertex list itself.
struct CircleReading {
  int16_t VertexCount = 0;
  int16_t CellSize = 0;
  int16_t OriginX = 0;
  int16_t OriginY = 0;
  int16_t MaxDY = 0;
  std::string XDigits;
  std::string YDigits;
};
// The recogniser over a vertex list of at least 10 entries (it quantises them in place).
// Fields not reached before a refusal keep their values, as the globals do.
uint8_t RecognizeVertices(std::span<CircleVertex> vertices, CircleReading& reading);
// The cell size of vertices 0 to reading.VertexCount from reading.OriginY.
void ComputeCellSizeOf(std::span<const CircleVertex> vertices, CircleReading& reading);

// The same over CircleVertices and the globals above.
uint8_t RecognizeCircle();
void ComputeCellSize();
// The spell of the battle's circle (CircleVertexCount vertices), or kNoSpell.
uint8_t RecognizeBattleCircle();
// The point a spell starts from: a cell right of and below vertex 0 (two cells higher
// for the healing spells).
void GetCastCentre(float& x, float& y, int16_t healing);

// The field's drawing screen over picture slot 1; the spell, or kNoSpell.
uint8_t DrawCircleOnMap();
void AddFieldVertexSparkle(float x, float y);
