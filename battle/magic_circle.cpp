/*
 * Turns a figure drawn with the mouse into a spell number. A corner is recorded where the cursor
 * rests; the recogniser then scales the corners to a grid whose cell is half the figure's greatest
 * vertical distance from its first corner, joins the cell numbers into an x and a y string, and
 * looks both up in kCircleFigures. The field's drawing screen is here, while battles fill the same
 * CircleVertices themselves and enter through RecognizeBattleCircle. The results stay in the
 * globals, where GetCastCentre reads the cell size afterwards.
 */
#include "battle/magic_circle.h"

#include <cmath>

#include "battle/battle.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/sound.h"

std::array<CircleVertex, kCircleVertexSlots> CircleVertices{};
int16_t FieldVertexCount = 0;
int16_t CircleCellSize = 0;
int16_t CircleOriginX = 0;
int16_t CircleOriginY = 0;
int16_t CircleMaxDY = 0;
std::string CircleXDigits;
std::string CircleYDigits;
std::array<VertexSparkle, 7> FieldVertexSparkles{};

// The index is the spell number. Strings hold one cell number per corner, with a minus sign where
// needed: "0-20" is 0, -2, 0. Each y string reaches 2 or -2, because the cell is half of the
// greatest vertical distance.
const std::array<CircleFigure, kSpellCount> kCircleFigures = {{
    {"012", "0-20"},
    {"0120", "0-200"},
    {"012", "020"},
    {"0122", "0202"},
    {"002", "022"},
    {"0022", "0220"},
    {"002", "020"},
    {"0022", "0202"},
    {"0-10", "012"},
    {"0-101", "0121"},
    {"0202", "0022"},
    {"0202", "0220"},
    {"001", "021"},
    {"022", "021"},
    {"0-1100", "01102"},
    {"00122", "02120"},
    {"01210", "02010"},
}};

namespace {

constexpr int16_t kDropped = 255;

// A coordinate's cell: the nearest, halves away from zero, by the game's own steps (the
// sum is rounded half to even before the division, so it is not always the nearest).
int16_t CellOf(double value, int16_t origin, int16_t c) {
  const double half = double(c) / 2;
  // With a cell of 20, an offset of 25 gives 35 / 20 = 1 and an offset of 30 gives 40 / 20 = 2.
  // Negative offsets subtract the half instead, so that -30 gives -2.
  if (value - origin >= 0) return int16_t(IntDiv(CLng(half + value - origin), c));
  return int16_t(IntDiv(CLng(value - half - origin), c));
}

}  // namespace

// Both strings have to match in full; several figures share one of the two, such as "012" in x for
// spells 0 and 2.
uint8_t LookUpCircleFigure(const std::string& xDigits, const std::string& yDigits) {
  for (int s = 0; s < kSpellCount; ++s) {
    if (xDigits == kCircleFigures[size_t(s)].XDigits &&
        yDigits == kCircleFigures[size_t(s)].YDigits)
      return uint8_t(s);
  }
  return kNoSpell;
}

void ComputeCellSizeOf(std::span<const CircleVertex> vertices, CircleReading& reading) {
  std::array<int32_t, 10> d{};
  const int last = reading.VertexCount;
  // The recogniser refuses longer lists before it gets here.
  if (last < 0 || last >= int(d.size()) || vertices.size() <= size_t(last)) return;
  for (int i = 0; i <= last; ++i)
    d[size_t(i)] = CLng(std::fabs(double(vertices[size_t(i)].Y) - reading.OriginY));
  // Sorts the distances in descending order; the largest, in d[0], is what is used. With a largest
  // distance of 40 the cell is 20 pixels.
  for (int i = 0; i <= last; ++i) {
    for (int j = i + 1; j <= last; ++j) {
      if (d[size_t(i)] < d[size_t(j)]) std::swap(d[size_t(i)], d[size_t(j)]);
    }
  }
  reading.MaxDY = CInt(d[0]);
  reading.CellSize = CInt(double(d[0]) / 2);
}

uint8_t RecognizeVertices(std::span<CircleVertex> vertices, CircleReading& reading) {
  if (reading.VertexCount <= 2) return kNoSpell;
  // From here on the count is the index of the last vertex, and it is handed back that way.
  // ComputeCellSizeOf relies on this, since it reads vertices 0 to VertexCount inclusive.
  reading.VertexCount = int16_t(reading.VertexCount - 1);
  const int last = reading.VertexCount;
  reading.OriginX = CInt(vertices[0].X);
  reading.OriginY = CInt(vertices[0].Y);
  // At most ten vertices are accepted, the size of the distance array in ComputeCellSizeOf.
  if (last >= 10 || vertices.size() <= size_t(last)) return kNoSpell;

  ComputeCellSizeOf(vertices, reading);
  reading.XDigits.clear();
  reading.YDigits.clear();
  const int16_t c = reading.CellSize;
  // A figure with almost no height has a cell of 0, which CellOf would divide by.
  if (c == 0) return kNoSpell;

  for (int i = 0; i <= last; ++i) {
    CircleVertex& v = vertices[size_t(i)];
    v.QX = CellOf(v.X, reading.OriginX, c);
    v.QY = CellOf(v.Y, reading.OriginY, c);
  }
  for (int i = 0; i < last; ++i) {
    CircleVertex& v = vertices[size_t(i)];
    const CircleVertex& next = vertices[size_t(i + 1)];
    // Compares with the next vertex, which is still unmarked, so a run of corners in one cell
    // keeps its last one. Cells 0, 0, 1 become 0, 1.
    if (v.QX == next.QX && v.QY == next.QY) v.QX = v.QY = kDropped;
  }
  for (int i = 0; i <= last; ++i) {
    const CircleVertex& v = vertices[size_t(i)];
    if (v.QX != kDropped) reading.XDigits += std::to_string(v.QX);
    if (v.QY != kDropped) reading.YDigits += std::to_string(v.QY);
  }
  return LookUpCircleFigure(reading.XDigits, reading.YDigits);
}

uint8_t RecognizeCircle() {
  // Copies the globals in and writes them all back, whatever the result. After a refusal they hold
  // whatever was worked out before it.
  CircleReading reading{FieldVertexCount, CircleCellSize, CircleOriginX, CircleOriginY,
                        CircleMaxDY,      CircleXDigits,  CircleYDigits};
  const uint8_t spell = RecognizeVertices(CircleVertices, reading);
  FieldVertexCount = reading.VertexCount;
  CircleCellSize = reading.CellSize;
  CircleOriginX = reading.OriginX;
  CircleOriginY = reading.OriginY;
  CircleMaxDY = reading.MaxDY;
  CircleXDigits = std::move(reading.XDigits);
  CircleYDigits = std::move(reading.YDigits);
  return spell;
}

void ComputeCellSize() {
  CircleReading reading{
      FieldVertexCount, CircleCellSize, CircleOriginX, CircleOriginY, CircleMaxDY, {}, {}};
  // Expects FieldVertexCount to be the last vertex's index, as RecognizeCircle leaves it.
  ComputeCellSizeOf(CircleVertices, reading);
  CircleCellSize = reading.CellSize;
  CircleMaxDY = reading.MaxDY;
}

uint8_t RecognizeBattleCircle() {
  // The recogniser reads FieldVertexCount, so the battle's count is copied over; CircleVertexCount
  // itself stays unreduced.
  FieldVertexCount = CircleVertexCount;
  return RecognizeCircle();
}

void GetCastCentre(float& x, float& y, int16_t healing) {
  x = float(CircleCellSize) + CircleVertices[0].X;
  y = float(CircleCellSize) + CircleVertices[0].Y;
  // Two cells up from one cell below puts the point one cell above vertex 0.
  if (healing == 1) y = y - 2 * float(CircleCellSize);
}

// Uses the first free of the seven slots; when all are busy the corner gets no sparkle but still
// counts.
void AddFieldVertexSparkle(float x, float y) {
  for (VertexSparkle& s : FieldVertexSparkles) {
    if (s.Active != 0) continue;
    s = VertexSparkle{x, y, -1, 0};
    return;
  }
}

uint8_t DrawCircleOnMap() {
  FieldVertexCount = 0;
  CreatePictureSurface(3, 320, 240);
  FillRectOnSlot(3, 0, 128, 0, 0, 0, 320, 240);
  FieldVertexSparkles = {};
  // A corner is found by comparing cursor positions for equality, so the drawing starts from whole
  // pixels.
  CursorX = float(CInt(CursorX));
  CursorY = float(CInt(CursorY));

  bool started = false;
  float prevX = CursorX, prevY = CursorY;
  int16_t lastX = 0, lastY = 0;
  while (QuitToTitle != -1) {
    // Title 4 in state 2 refills the magic points on every frame, so corners cost nothing in
    // effect.
    if (GameState.TitleState[4] == 2) GameState.MagicPoints = CByte(GameState.SkillLevel[2] * 2.5);
    PollMouse();
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    DrawPicture(3, 0, 0, 0, 0, 320, 240);
    for (VertexSparkle& s : FieldVertexSparkles) {
      if (s.Active == 0) continue;
      DrawPicture(0, s.X - 8, s.Y - 8, 16.0f * s.Frame, 224, 16, 16);
      // A sparkle is drawn for six frames, pictures 0 to 5, and then frees its slot.
      if (++s.Frame == 6) s.Active = 0;
    }

    if (RightClicked == 2) {
      if (!started) {
        // The first corner is free, but drawing cannot start without magic points.
        if (GameState.MagicPoints == 0) return kNoSpell;
        PlaySound(7);
        CircleVertices[0] = CircleVertex{CursorX, CursorY, 0, 0};
        lastX = CInt(CursorX);
        lastY = CInt(CursorY);
        prevX = CursorX;
        prevY = CursorY;
        AddFieldVertexSparkle(CursorX, CursorY);
        FieldVertexCount = 1;
        started = true;
      }
      const uint8_t green = uint8_t(Int(128 * Rnd()) + 128);
      const uint8_t blue = uint8_t(Int(128 * Rnd()) + 128);
      float x1 = CursorX + 4, y1 = CursorY + 4, x2 = prevX + 4, y2 = prevY + 4;
      DrawThickLineOnSlot(3, 128, green, blue, x1, y1, x2, y2);
      // A corner is a place where the cursor stayed for two frames running and which is not the
      // last corner. Passing through a point without resting adds nothing.
      if (CursorX == prevX && CursorY == prevY &&
          (CursorX != float(lastX) || CursorY != float(lastY))) {
        // Each further corner costs one point. With none left the figure is closed without this
        // corner and recognised as it stands.
        if (GameState.MagicPoints == 0) return RecognizeCircle();
        CircleVertices[size_t(FieldVertexCount)] = CircleVertex{CursorX, CursorY, 0, 0};
        lastX = CInt(CursorX);
        lastY = CInt(CursorY);
        AddFieldVertexSparkle(CursorX, CursorY);
        FieldVertexCount = int16_t(FieldVertexCount + 1);
        // Wrapping to 0 keeps the write index within entries 0 to 19.
        if (FieldVertexCount >= kCircleVertexRing) FieldVertexCount = 0;
        GameState.MagicPoints = uint8_t(GameState.MagicPoints - 1);
      }
      prevX = CursorX;
      prevY = CursorY;
    }
    if (RightClicked == 0 && started) return RecognizeCircle();
    // A left click leaves the screen without a spell, even halfway through a figure.
    if (LeftClicked == 1) return kNoSpell;

    DrawStatusGauges();
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  return kNoSpell;
}
