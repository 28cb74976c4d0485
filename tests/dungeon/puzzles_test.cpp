// The sliding blocks with their levers, and the plate grid with its stored layouts.
#include "dungeon/puzzles.h"

#include <gtest/gtest.h>

#include "dungeon/map_events_fixture.h"

namespace {

using test_support::ScriptLine;

// The expected lists are compared in order, so left, up, right, down is part of the contract, with
// directions off the grid left out. Plate 7 gives 7-1, 7-5, 7+1 and 7+5. Plate 5 ends its row, so
// 6 is not its neighbour although the number follows.
TEST(Plates, Neighbours) {
  struct Case {
    uint8_t plate;
    std::vector<uint8_t> neighbours;  // left, up, right, down
  };
  const Case cases[] = {
      {1, {2, 6}},    {7, {6, 2, 8, 12}},    {25, {24, 20}}, {5, {4, 10}},
      {21, {16, 22}}, {13, {12, 8, 14, 18}}, {30, {29, 25}},  // beyond the grid but inside the
                                                              // objects
  };
  for (const Case& c : cases) EXPECT_EQ(PlateNeighbours(c.plate), c.neighbours) << int(c.plate);
  // Records 31 and 32 would reach objects 32 and 33.
  EXPECT_THROW(PlateNeighbours(31), ScriptArgumentError);
  EXPECT_THROW(PlateNeighbours(32), ScriptArgumentError);
}

// Index 0 is the leftmost of five decimal digits, and shorter numbers count as padded with zeros:
// 1010 is read as 01010.
TEST(Plates, RowDigits) {
  EXPECT_EQ(PlateDigit(10101, 0), 1);
  EXPECT_EQ(PlateDigit(10101, 1), 0);
  EXPECT_EQ(PlateDigit(1010, 0), 0);
  EXPECT_EQ(PlateDigit(1010, 1), 1);
  EXPECT_EQ(PlateDigit(1010, 4), 0);
  EXPECT_EQ(PlateDigit(32767, 0), 3);
  // 29 stands for 00029, so index 3 is the tens digit.
  EXPECT_EQ(PlateDigit(29, 3), 2);
}

// The block tests use the same MapEvents records as the plates: blocks 2-4 and reward 11 are first
// placed here as plates and then moved by the test.
class Puzzles : public test_support::MapEventsScreen {
 protected:
  void SetUp() override {
    MapEventsScreen::SetUp();
    // Plates 1-25 in a 5 x 5 grid from (8, 4).
    for (int n = 1; n <= 25; ++n)
      Place(size_t(n), int16_t(8 + (n - 1) % 5), int16_t(4 + (n - 1) / 5));
  }
  // Gives one character per plate in row order, so the expected strings read like the grid. A
  // non-zero WalkOver counts as raised; the code stores -1 for it.
  static std::string Raised() {
    std::string s;
    for (int n = 1; n <= 25; ++n) s += MapEvents[size_t(n)].WalkOver == 0 ? '0' : '1';
    return s;
  }
  // One row per variable, from EventVars[first] on. ApplyPlateLayout reads its rows from 20,
  // RestorePlateLayout from 12.
  static void Rows(size_t first, std::array<int16_t, 5> rows) {
    for (size_t r = 0; r < 5; ++r) GameState.EventVars[first + r] = rows[r];
  }
};

// The digits 2 to 5 in row 12345 raise their plates just as 1 does, and the inverted layout lowers
// them all. EventVars 19 starts at 33 so that a reset to 0 shows.
TEST_F(Puzzles, ApplyAndRestoreLayouts) {
  Rows(20, {10101, 1010, 10101, 1010, 12345});
  Rows(12, {11111, 0, 0, 0, 11});
  GameState.EventVars[19] = 33;
  ApplyPlateLayout();
  EXPECT_EQ(Raised(),
            "10101"
            "01010"
            "10101"
            "01010"
            "11111");
  EXPECT_EQ(FramePlace(1).y, 0.0f);
  EXPECT_EQ(FramePlace(2).y, -6.0f);
  EXPECT_EQ(FramePlace(7).y, 0.0f);
  EXPECT_EQ(FramePlace(6).y, -6.0f);
  EXPECT_EQ(MapEvents[1].WalkOver, -1);
  EXPECT_EQ(GameState.EventVars[19], 0);

  GameState.EventVars[19] = 33;
  ApplyPlateLayoutInverted();
  EXPECT_EQ(Raised(),
            "01010"
            "10101"
            "01010"
            "10101"
            "00000");
  // A plate lowered by the inverted layout stands at 6, not at -6 as after ApplyPlateLayout.
  // WalkOver tells the state, not the sign of the height.
  EXPECT_EQ(FramePlace(1).y, 6.0f);
  EXPECT_EQ(FramePlace(2).y, 0.0f);
  // Unlike the other two calls, the inverted layout keeps the mark of the last plate stepped on.
  EXPECT_EQ(GameState.EventVars[19], 33);

  RestorePlateLayout();
  EXPECT_EQ(Raised(),
            "11111"
            "00000"
            "00000"
            "00000"
            "00011");
  EXPECT_EQ(GameState.EventVars[19], 0);
  const rm::Vec3 p = FramePlace(25);
  // A cell is 4 units wide: plate 25 is at (12, 8), which gives x 48 and z 32.
  EXPECT_EQ((std::array{p.x, p.y, p.z}), (std::array{48.0f, 0.0f, 32.0f}));
}

// Storing changes a digit only between 0 and 1, to match its plate. In 20202 with all plates
// raised, the two zeros become 1 and the twos stay, giving 21212.
TEST_F(Puzzles, StoreLayout) {
  struct Case {
    int16_t row;
    const char* plates;  // row 0's plates
    int16_t stored;
  };
  const Case cases[] = {
      {10101, "11101", 11101},  // plate 2 raised: grows by 1000
      {10101, "00000", 0},     {0, "11111", 11111},
      {11111, "11111", 11111}, {20202, "00000", 20202},  // digits other than 0 and 1 stay
      {20202, "11111", 21212},
  };
  for (const Case& c : cases) {
    GameState.EventVars[20] = c.row;
    for (int d = 0; d < 5; ++d) MapEvents[size_t(d + 1)].WalkOver = c.plates[d] == '1' ? -1 : 0;
    StorePlateLayout();
    EXPECT_EQ(GameState.EventVars[20], c.stored) << c.row << " " << c.plates;
  }
}

// StepOnPlate returns false when the plates have turned and the script may go on, true when the
// script must end.
TEST_F(Puzzles, SteppingOnAPlateTogglesItsNeighboursOnce) {
  Rows(20, {10101, 1010, 10101, 1010, 10101});
  ApplyPlateLayout();
  // Plate 7 (row 1, column 1): 6, 2, 8 and 12 turn; the plate itself stays.
  std::vector<float> heights2, heights6;
  machine->OnFrame = [&](int32_t, const gfx::Surface&) {
    heights2.push_back(FramePlace(2).y);
    heights6.push_back(FramePlace(6).y);
  };
  EXPECT_FALSE(StepOnPlate(7));
  EXPECT_EQ(Raised(),
            "11101"
            "11110"
            "11101"
            "01010"
            "10101");
  // The mark is row times ten plus column, counted from 0: plate 7 gives 11.
  EXPECT_EQ(GameState.EventVars[19], 11);
  // Twenty steps of 0.3 cover the 6 units of height, and both ends are shown, hence 21 frames.
  ASSERT_EQ(heights2.size(), 21u);
  EXPECT_FLOAT_EQ(heights2[0], -6.0f);
  EXPECT_FLOAT_EQ(heights2[10], -3.0f);
  EXPECT_FLOAT_EQ(heights2[20], 0.0f);
  EXPECT_EQ(SoundSlot[30].FileName, "38.wav");
  EXPECT_EQ(FramePlace(7).y, 0.0f);
  // Still standing on it: the script ends at once, nothing turns.
  EXPECT_TRUE(StepOnPlate(7));
  EXPECT_EQ(heights2.size(), 21u);
  EXPECT_EQ(Raised(),
            "11101"
            "11110"
            "11101"
            "01010"
            "10101");
  // Another plate, then back: plate 7 turns them again.
  EXPECT_FALSE(StepOnPlate(25));
  // Plate 25 is in the corner, so just 24 and 20 turn. Its step also replaces the mark, which lets
  // plate 7 work again.
  EXPECT_EQ(Raised(),
            "11101"
            "11110"
            "11101"
            "01011"
            "10111");
  EXPECT_FALSE(StepOnPlate(7));
  // A second turn puts 2, 6, 8 and 12 back as they were, while 20 and 24 keep their change.
  EXPECT_EQ(Raised(),
            "10101"
            "01010"
            "10101"
            "01011"
            "10111");
}

// ApplyPlateLayout sets the mark to 0, which is also the mark of plate 1 (row 0, column 0). Plate
// 1 therefore counts as already stood on until another plate is used.
TEST_F(Puzzles, PlateOneAfterAResetFirstTogglesNothing) {
  Rows(20, {10101, 1010, 10101, 1010, 10101});
  ApplyPlateLayout();
  const int32_t before = Frames();
  EXPECT_TRUE(StepOnPlate(1));
  EXPECT_EQ(Frames(), before);
  EXPECT_FALSE(StepOnPlate(2));
  EXPECT_FALSE(StepOnPlate(1));
  EXPECT_EQ(Raised(),
            "01001"
            "10010"
            "10101"
            "01010"
            "10101");
}

// The key arrives at frame 5, so frames 0 to 5 are shown and plate 2 has risen 5 x 0.3 from -6.
TEST_F(Puzzles, EscDuringThePlateAnimationEndsTheScript) {
  machine->AddEvents({{5, headless::ScriptEvent::kKeyDown, 0x01, 0, {}}});
  MapEvents[2].WalkOver = 0;
  EXPECT_TRUE(StepOnPlate(7));
  EXPECT_EQ(Frames(), 6);
  EXPECT_EQ(MapEvents[2].WalkOver, 0) << "the cells change only after the last frame";
  EXPECT_EQ(FramePlace(2).y, 0.3f * 5 - 6);
}

// The scene text names no plate; the number comes from the event being run, here 7.
TEST_F(Puzzles, PlateSceneThroughAScript) {
  // The plate's own step-on script: scene "13", then a mark that the script went on.
  Script(7, {{16, "13"}, {7, "1", "1"}});
  RunMapEvent(7);
  EXPECT_EQ(GameState.EventVars[19], 11);
  EXPECT_EQ(GameState.EventVars[1], 1);
  GameState.EventVars[1] = 0;
  RunMapEvent(7);
  EXPECT_EQ(GameState.EventVars[1], 0) << "staying on the plate ends the script";
}

// Levers 5, 6 and 7 push blocks 2, 3 and 4 one column up to 11 at most; 10, 9 and 8 pull the same
// blocks back down to 9 at least. A pull at the limit leaves the block where it is.
TEST_F(Puzzles, LeversSlideBlocksBetweenColumnsNineAndEleven) {
  struct Case {
    uint8_t lever;
    size_t block;
    int16_t from;
    std::vector<int16_t> after;  // the block's X after each of three pulls
  };
  const Case cases[] = {
      {5, 2, 9, {10, 11, 11}}, {10, 2, 11, {10, 9, 9}},  {6, 3, 9, {10, 11, 11}},
      {9, 3, 10, {9, 9, 9}},   {7, 4, 10, {11, 11, 11}}, {8, 4, 11, {10, 9, 9}},
  };
  for (const Case& c : cases) {
    // Block 2 at 9, block 3 at 11 and block 4 at 10 would set this flag and stop the levers. The
    // other two blocks are parked so that no tested pull passes through that solution.
    GameState.EventVars[11] = 0;
    // Away from the solution: block 2 at 11, 3 at 9, 4 at 9, but for the one tested.
    Place(2, 11, 5);
    Place(3, 9, 6);
    Place(4, 9, 7);
    // Blocks 2, 3 and 4 slide along rows 5, 6 and 7.
    Place(c.block, c.from, int16_t(3 + c.block));
    std::vector<int16_t> xs;
    for (int pull = 0; pull < 3; ++pull) {
      RunBlockPuzzle(c.lever);
      xs.push_back(MapEvents[c.block].X);
    }
    EXPECT_EQ(xs, c.after) << "lever " << int(c.lever);
    EXPECT_EQ(GameState.EventVars[11], 0);
  }
  // Levers outside 5-10 move nothing.
  const auto before = MapEvents;
  const int32_t frames = Frames();
  for (uint8_t other : {0, 4, 11, 32}) RunBlockPuzzle(other);
  EXPECT_EQ(MapEvents, before);
  EXPECT_EQ(Frames(), frames);
}

// The reward waits at (0, 0) and appears on (10, 7), the cell block 4 has just reached.
TEST_F(Puzzles, SolvedBringsTheRewardOut) {
  Place(2, 9, 5);
  Place(3, 11, 6);
  Place(4, 11, 7);
  Place(11, 0, 0);
  GameState.EventVars[11] = 0;
  machine->Recorder().ClearCalls();
  RunBlockPuzzle(8);  // block 4 from 11 to 10: solved
  EXPECT_EQ(MapEvents[4].X, 10);
  EXPECT_EQ(GameState.EventVars[11], 1);
  EXPECT_EQ(MapEvents[11].X, 10);
  EXPECT_EQ(MapEvents[11].Y, 7);
  const rm::Vec3 p = FramePlace(11);
  EXPECT_EQ((std::array{p.x, p.y, p.z}), (std::array{40.0f, 0.0f, 28.0f}));
  EXPECT_EQ(Played(), (std::vector<int>{30, 22}));
  // Once solved, the levers move nothing.
  RunBlockPuzzle(5);
  EXPECT_EQ(MapEvents[2].X, 9);
  // A reward already taken stays away; the flag is still set.
  GameState.EventVars[11] = 0;
  MapEvents[11] = {};
  machine->Recorder().ClearCalls();
  Script(10, {{16, "4"}});
  // Block 2 is already at column 9, so lever 10 moves nothing, yet the solution is still checked
  // and the flag set.
  RunMapEvent(10);
  EXPECT_EQ(GameState.EventVars[11], 1);
  EXPECT_EQ(MapEvents[11].X, 0);
  EXPECT_TRUE(Played().empty());
}

}  // namespace
