// The magic-circle recogniser, the cast centre and the field's drawing screen.
#include "battle/magic_circle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/circle_strokes.h"
#include "common/random.h"
#include "shell/data_tables.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/headless_game.h"
#include "shell/input.h"

namespace {

using circle_test::DragPolls;
using circle_test::Point;
using circle_test::PollPlayer;
using circle_test::StrokeCorners;

// Clears the whole array first, so no vertex of an earlier case stays behind the new points.
// Needed again before each recognition, because RecognizeCircle counts FieldVertexCount down
// itself.
void PutVertices(const std::vector<Point>& points) {
  CircleVertices = {};
  for (size_t i = 0; i < points.size(); ++i)
    CircleVertices[i] = CircleVertex{points[i].X, points[i].Y, 0, 0};
  FieldVertexCount = int16_t(points.size());
}

class InstalledSpells : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopySampleInstallation();
    ReadSpellTable();
  }
  test_support::TempProgramFolder folder{"circles"};
};

// Every figure of the installation, at three cell sizes, from several origins (whole and
// fractional), with the corners pushed sideways by up to c/2 - 1 either way.
TEST_F(InstalledSpells, RecognizesEveryFigureFromItsStrokes) {
  struct Origin {
    float X, Y;
  };
  const Origin origins[] = {{100, 100}, {160.4f, 60}, {90, 130.5f}};
  for (int c : {13, 20, 40}) {
    for (const Origin& o : origins) {
      // Whole-number division makes the push 5 at c 13, 9 at c 20 and 19 at c 40, each under half
      // a cell, so neither the spell nor the cell size may change.
      for (int jitter : {0, c / 2 - 1, -(c / 2 - 1)}) {
        for (int s = 0; s < kSpellCount; ++s) {
          SCOPED_TRACE("spell " + std::to_string(s) + " c " + std::to_string(c) + " jitter " +
                       std::to_string(jitter) + " at " + std::to_string(o.X));
          PutVertices(StrokeCorners(SpellTable[size_t(s)].Strokes, o.X, o.Y, c, jitter));
          EXPECT_EQ(RecognizeCircle(), s);
          EXPECT_EQ(CircleCellSize, c);
        }
      }
    }
  }
}

// The digit strings hold the cell offsets from vertex 0 one after another without a separator, so
// "0-20" reads 0, -2, 0. Y grows downwards: a negative number lies above the start.
struct RecogniserCase {
  const char* What;
  std::vector<Point> Vertices;
  uint8_t Spell;
  int16_t CellSize;
  const char* XDigits;
  const char* YDigits;
};

TEST(Recogniser, EdgeCases) {
  // The cell size is half the largest vertical distance from vertex 0, with halves going to even:
  // 5 gives 2.5 and so 2, 41 gives 20.5 and so 20, and 1 gives 0.5 and so 0, which refuses the
  // figure before digits are written. Each offset then gets half a cell added away from zero and
  // is divided without remainder: at c 20, 9 makes 19 and cell 0, 10 makes 20 and cell 1, and -10
  // ends in cell -1.
  const RecogniserCase cases[] = {
      {"triangle up", {{100, 100}, {120, 60}, {140, 100}}, 0, 20, "012", "0-20"},
      {"back to the start",
       {{100, 100}, {120, 60}, {140, 100}, {100, 100}},
       1,
       20,
       "0120",
       "0-200"},
      {"a corner rested twice",
       {{100, 100}, {120, 60}, {120, 60}, {140, 100}},
       0,
       20,
       "012",
       "0-20"},
      {"flat", {{100, 100}, {120, 100}, {140, 100}}, kNoSpell, 0, "", ""},
      {"largest distance 1", {{100, 100}, {120, 101}, {140, 100}}, kNoSpell, 0, "", ""},
      {"largest distance 5", {{100, 100}, {104, 105}, {108, 100}}, kNoSpell, 2, "024", "030"},
      {"largest distance 41", {{100, 100}, {120, 141}, {140, 100}}, 2, 20, "012", "020"},
      // Offsets 9, 10 and -10 at c 20.
      {"cell rounding",
       {{100, 100}, {109, 140}, {110, 120}, {90, 100}},
       kNoSpell,
       20,
       "001-1",
       "0210"},
      // c 13: 6.5 + 19 = 25.5 rounds to 26, cell 2, though 19 pixels are nearer cell 1.
      {"rounded before the division",
       {{100, 100}, {119, 126}, {100, 113}},
       kNoSpell,
       13,
       "020",
       "021"},
      {"vertex 0 rounded half to even",
       {{100.5f, 100.5f}, {120.5f, 60.5f}, {140.5f, 100.5f}},
       0,
       20,
       "012",
       "0-20"},
  };
  for (const RecogniserCase& k : cases) {
    SCOPED_TRACE(k.What);
    // No row expects -1, so the 0 of the flat row must come from the recogniser. The strings are
    // not reset here: the empty ones expected there show that it clears those of the row before.
    CircleCellSize = -1;
    PutVertices(k.Vertices);
    EXPECT_EQ(RecognizeCircle(), k.Spell);
    // Recognition leaves the index of the last vertex in the count, one less than the number
    // stored, for the refused figures of this table too.
    EXPECT_EQ(FieldVertexCount, int16_t(k.Vertices.size() - 1));
    EXPECT_EQ(CircleCellSize, k.CellSize);
    EXPECT_EQ(CircleXDigits, k.XDigits);
    EXPECT_EQ(CircleYDigits, k.YDigits);
  }
}

TEST(Recogniser, StoresOriginQuantisedCellsAndDropsRepeatsKeepingTheLast) {
  // The two middle corners share a cell: 20 and 21 pixels both give 1, -40 and -39 both give -2.
  // The earlier one is marked 255 and left out of the figure.
  PutVertices({{100.5f, 99.5f}, {120, 60}, {121, 61}, {140, 100}});
  EXPECT_EQ(RecognizeCircle(), 0);
  EXPECT_EQ(CircleOriginX, 100);
  EXPECT_EQ(CircleOriginY, 100);
  EXPECT_EQ(CircleMaxDY, 40);
  const int16_t qx[] = {0, 255, 1, 2}, qy[] = {0, 255, -2, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(CircleVertices[size_t(i)].QX, qx[i]) << i;
    EXPECT_EQ(CircleVertices[size_t(i)].QY, qy[i]) << i;
  }
}

TEST(Recogniser, RefusesTooFewAndTooManyVerticesLeavingTheRestAlone) {
  // Planted values that show how far a refusal gets: two vertices are turned away before the
  // countdown, eleven after it, and neither touches the cell size or the digits.
  CircleCellSize = 7;
  CircleXDigits = "x";
  PutVertices({{100, 100}, {120, 60}});
  EXPECT_EQ(RecognizeCircle(), kNoSpell);
  EXPECT_EQ(FieldVertexCount, 2);  // not even counted down

  std::vector<Point> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back({100.0f + 10 * i, i % 2 == 0 ? 100.0f : 60.0f});
  PutVertices(eleven);
  EXPECT_EQ(RecognizeCircle(), kNoSpell);
  EXPECT_EQ(FieldVertexCount, 10);
  EXPECT_EQ(CircleOriginX, 100);
  EXPECT_EQ(CircleCellSize, 7);
  EXPECT_EQ(CircleXDigits, "x");
}

TEST(Recogniser, ComputeCellSizeReadsTheCountedVertices) {
  PutVertices({{0, 100}, {0, 130}, {0, 61}, {0, 0}});
  FieldVertexCount = 2;  // vertices 0-2; the fourth is not read
  CircleOriginY = 100;
  ComputeCellSize();
  EXPECT_EQ(CircleMaxDY, 39);
  EXPECT_EQ(CircleCellSize, 20);  // 19.5 to even
}

TEST(Recogniser, BattleCircleReadsTheBattlesVertexCount) {
  // PutVertices sets the field's count to 5, which the battle's count of 4 must replace. Otherwise
  // the fifth point would add a cell and spoil the closed triangle of spell 1.
  PutVertices({{100, 100}, {120, 60}, {140, 100}, {100, 100}, {0, 0}});
  CircleVertexCount = 4;
  EXPECT_EQ(RecognizeBattleCircle(), 1);
  EXPECT_EQ(FieldVertexCount, 3);
  CircleVertexCount = 0;
}

TEST(Recogniser, CastCentreFromVertexZeroAsStored) {
  PutVertices({{100.25f, 100.75f}, {120, 60}, {140, 100}});
  ASSERT_EQ(RecognizeCircle(), 0);
  float x = 0, y = 0;
  // At cell size 20 the centre lies one cell right of vertex 0, and one cell below it for 0 or
  // above it for 1. The fractions survive, so the rounded origin is not used.
  GetCastCentre(x, y, 0);
  EXPECT_FLOAT_EQ(x, 120.25f);
  EXPECT_FLOAT_EQ(y, 120.75f);
  GetCastCentre(x, y, 1);
  EXPECT_FLOAT_EQ(x, 120.25f);
  EXPECT_FLOAT_EQ(y, 80.75f);
}

TEST(Recogniser, FiguresAreMatchedOnBothStringsExactly) {
  // Spells 0 and 2, the triangles pointing up and down, share their x string and differ just in
  // the sign of the y step.
  EXPECT_EQ(LookUpCircleFigure("012", "0-20"), 0);
  EXPECT_EQ(LookUpCircleFigure("012", "020"), 2);
  EXPECT_EQ(LookUpCircleFigure("012", "0-2"), kNoSpell);
  EXPECT_EQ(LookUpCircleFigure("0-1100", "01102"), 14);
  EXPECT_EQ(LookUpCircleFigure("", ""), kNoSpell);
}

class FieldDrawing : public test_support::HeadlessScreen {
 protected:
  uint8_t Draw(const std::vector<Point>& corners) {
    // The polls move the cursor by offsets from where it stands, so it has to start on the first
    // corner.
    CursorX = corners.at(0).X;
    CursorY = corners.at(0).Y;
    PollPlayer player(*machine, DragPolls(corners));
    const uint8_t s = DrawCircleOnMap();
    frames = player.Frames();
    return s;
  }
  int32_t frames = 0;
};

TEST_F(FieldDrawing, DrawsEveryInstalledFigure) {
  folder->CopySampleInstallation();
  ReadSpellTable();
  for (int s = 0; s < kSpellCount; ++s) {
    SCOPED_TRACE("spell " + std::to_string(s));
    GameState.MagicPoints = 20;
    const auto corners = StrokeCorners(SpellTable[size_t(s)].Strokes, 120, 80, 20);
    EXPECT_EQ(Draw(corners), s);
    // Vertex 0 is free; every further corner costs one point.
    EXPECT_EQ(GameState.MagicPoints, 20 - int(corners.size() - 1));
  }
}

TEST_F(FieldDrawing, TwoColourDrawsPerHeldFrameAndTheStartSound) {
  GameState.MagicPoints = 9;
  Randomize(77);
  const std::vector<Point> triangle = {{100, 100}, {120, 60}, {140, 100}};
  const auto polls = DragPolls(triangle);
  LoadSound("7.wav", 7);
  machine->Recorder().ClearCalls();
  EXPECT_EQ(Draw(triangle), 0);
  EXPECT_EQ(GameState.MagicPoints, 7);
  const auto plays = machine->Recorder().CallsOf(audio::AudioCall::kPlaySound);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].Slot, 7);
  // Every poll but the press (not yet held) and the release draws a stroke.
  const size_t held = polls.size() - 2;
  // Replaying the seed and skipping two numbers a held frame must lead to the same next number.
  // One draw more or fewer in the drawing would shift the sequence and show here.
  const float next = Rnd();
  Randomize(77);
  for (size_t i = 0; i < 2 * held; ++i) Rnd();
  EXPECT_EQ(Rnd(), next);
}

TEST_F(FieldDrawing, EndsAndRefusals) {
  const std::vector<Point> triangle = {{100, 100}, {120, 60}, {140, 100}};
  {
    SCOPED_TRACE("no magic points at the first press");
    GameState.MagicPoints = 0;
    EXPECT_EQ(Draw(triangle), kNoSpell);
    EXPECT_EQ(frames, 1);
  }
  {
    SCOPED_TRACE("the points run out: the next rest finishes the circle");
    // The finishing rest is not stored. With 1 point the second vertex uses it up and the rest at
    // the third corner ends the circle with two. With 2 points the return to the start is left
    // out, so the open triangle, spell 0, is found instead of the closed one, spell 1.
    GameState.MagicPoints = 1;
    EXPECT_EQ(Draw({{100, 100}, {120, 60}, {140, 100}, {160, 60}}), kNoSpell);
    EXPECT_EQ(FieldVertexCount, 2);  // two vertices: too few
    GameState.MagicPoints = 2;
    EXPECT_EQ(Draw({{100, 100}, {120, 60}, {140, 100}, {100, 100}}), 0);
    EXPECT_EQ(GameState.MagicPoints, 0);
  }
  {
    SCOPED_TRACE("title 4 refills the points every frame");
    GameState.MagicPoints = 0;
    GameState.TitleState[4] = 2;
    GameState.SkillLevel[2] = 3;  // 7.5 to even: 8
    EXPECT_EQ(Draw(triangle), 0);
    EXPECT_EQ(GameState.MagicPoints, 8);
    GameState.TitleState[4] = 0;
  }
}

TEST_F(FieldDrawing, ALeftPressCancelsKeepingTheSpentPoints) {
  GameState.MagicPoints = 5;
  CursorX = 100;
  CursorY = 100;
  // Press, hold, move, rest, then a left press with the right button still down. The corner at
  // (120, 60) has been stored and paid for by then, so 4 of the 5 points are left.
  PollPlayer player(
      *machine, {{0, 0, true}, {0, 0, true}, {20, -40, true}, {0, 0, true}, {0, 0, true, true}});
  EXPECT_EQ(DrawCircleOnMap(), kNoSpell);
  EXPECT_EQ(GameState.MagicPoints, 4);
  EXPECT_EQ(FieldVertexCount, 2);
}

TEST_F(FieldDrawing, QuitToTitleEndsTheScreen) {
  GameState.MagicPoints = 5;
  // No PollPlayer presses anything here, so the flag alone must end the drawing.
  QuitToTitle = -1;
  EXPECT_EQ(DrawCircleOnMap(), kNoSpell);
  QuitToTitle = 0;
}

}  // namespace
