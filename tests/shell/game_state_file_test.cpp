// GameState's file form: 890 bytes plus its two texts, fields at their offsets.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/data_error.h"
#include "shell/game_state.h"

namespace {

// Reads a 16-bit value stored low byte first, so the bytes 0x34, 0x12 give 0x1234; at() throws if
// the offset lies past the end. The layout test encodes the state from Marked with
// GameStateFileBytes, looks up its values at fixed offsets, partly through this reader, and then
// parses the bytes back to compare the whole state.
int16_t Int16At(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<int16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// Sets recognisable values, often at the first and last entry of an array, so that a wrong offset,
// element size or index order shows up as a wrong byte.
GameStateType Marked() {
  GameStateType g;
  g.StoryStage = 6;
  g.SkillPoints = 0x01020304;
  g.ArmourDurability[0] = 0x1111;
  g.BagExtent = 5;
  g.BagGrid(1, 0) = 0x2222;  // second cell: column fastest
  g.BagGrid(0, 1) = 0x3333;
  g.Coins = 0x44444444;
  g.StationCode = 111;
  g.EventVars[0] = 0x1234;
  g.EventVars[30] = 0x5678;
  g.WarpReturnX = 0x0707;
  g.AreaIndex = 13;
  g.VisitedRooms[0](0, 0) = 1;
  g.VisitedRooms[0](1, 0) = 2;
  g.VisitedRooms[0](0, 1) = 3;
  g.VisitedRooms[1](0, 0) = 4;
  // The last cell of the last area: 13 areas of 30 cells, then 5 x 5 + 4 = 29 more, puts it at 399
  // + 390 + 29 = 818.
  g.VisitedRooms[13](4, 5) = 5;
  g.PlayerRoomX = 0x0606;
  g.TitleState[0] = 2;
  g.PlayTimeSeconds = 0x0A0B0C0D;
  g.ReportMedals[0] = 0x0101;
  g.ReportMedals[10] = 0x0202;
  return g;
}

// The two texts are stored inline and have no fixed length, so the fields behind them move. The
// last case has a single character that takes 2 bytes in the file, which shows that bytes are
// counted, not characters.
TEST(GameStateFile, OffsetsWithEmptyTextsAndTheShiftByTextLengths) {
  struct Case {
    const char* map;
    const char* warp;
    std::size_t shiftBeforeWarp;  // bytes of CurrentMapName
    std::size_t shiftAfterWarp;   // both texts
  };
  const Case cases[] = {
      {"", "", 0, 0},
      {"000.map", "", 7, 7},
      {"town.map", "a50.map", 8, 15},
      {"", "町", 0, 2},
  };
  for (const Case& c : cases) {
    GameStateType g = Marked();
    g.CurrentMapName = c.map;
    g.WarpReturnMap = c.warp;
    std::vector<uint8_t> b = GameStateFileBytes(g);
    const std::size_t s = c.shiftBeforeWarp, t = c.shiftAfterWarp;
    SCOPED_TRACE(c.map + std::string(" / ") + c.warp);
    ASSERT_EQ(b.size(), 890 + t);
    EXPECT_EQ(b[2 + s], 6);  // StoryStage
    EXPECT_EQ(b[7 + s], 0x04);
    EXPECT_EQ(Int16At(b, 23 + s), 0x1111);
    EXPECT_EQ(b[208 + s], 5);
    EXPECT_EQ(Int16At(b, 211 + s), 0x2222);
    // One row down is 12 bytes past the grid's start at 209: six columns of two bytes.
    EXPECT_EQ(Int16At(b, 221 + s), 0x3333);
    EXPECT_EQ(b[281 + s], 0x44);
    EXPECT_EQ(b[326 + s], 111);
    EXPECT_EQ(Int16At(b, 327 + s), 0x1234);
    EXPECT_EQ(Int16At(b, 387 + s), 0x5678);
    // The count stands before its text, so it moves by s only; the fields after the text move by
    // t. For "town.map" and "a50.map" that is 15 - 8 = 7.
    EXPECT_EQ(Int16At(b, 389 + s), int16_t(t - s));  // WarpReturnMap's byte count
    EXPECT_EQ(Int16At(b, 391 + t), 0x0707);
    EXPECT_EQ(Int16At(b, 397 + t), 13);
    EXPECT_EQ(b[399 + t], 1);
    EXPECT_EQ(b[400 + t], 2);
    EXPECT_EQ(b[404 + t], 3);
    EXPECT_EQ(b[429 + t], 4);  // area 1 starts 30 cells on
    EXPECT_EQ(b[818 + t], 5);
    EXPECT_EQ(Int16At(b, 819 + t), 0x0606);
    EXPECT_EQ(b[851 + t], 2);
    EXPECT_EQ(b[864 + t], 0x0D);
    EXPECT_EQ(Int16At(b, 868 + t), 0x0101);
    // The last medal takes the final two bytes, 888 and 889, of the 890.
    EXPECT_EQ(Int16At(b, 888 + t), 0x0202);
    EXPECT_EQ(ParseGameState(b, "save00.dlq"), g);
  }
}

TEST(GameStateFile, AShortPageIsAClearError) {
  std::vector<uint8_t> b = GameStateFileBytes(Marked());
  // Cuts the page right after the first medal, which sits at 868 and 869, so the other ten are
  // missing.
  b.resize(870);
  try {
    ParseGameState(b, "\\dat\\save\\save02.dlq");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("save02.dlq"), std::string::npos) << e.what();
  }
}

}  // namespace
