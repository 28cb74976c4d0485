// The status gauges: numbers, bar stepping and widths, and the blink wave.
#include "shell/gauges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "common/data_error.h"
#include "shell/data_tables.h"
#include "shell/game_state.h"

namespace {

// Prepares armour kind 2 with a maximum of 60 and gauges at rest. StatusGaugeOps turns the game
// state into a list of draw operations, and the tests filter that list by row, colour or source
// position. Each call is one frame and has side effects: a shown value in GaugeDisplay moves one
// step towards the real one and the blink advances, so the number and order of calls matter.
class Gauges : public ::testing::Test {
 protected:
  void SetUp() override {
    GameState = GameStateType{};
    GameState.EquippedArmour = 2;
    ArmourTable = {};
    ArmourTable[2].MaxDurability = 60;
    GaugeDisplay = {0, 0};
    BlinkCounter = 0;
    BlinkDirection = 0;
  }
  // Life v = durability + 1; the gauge already shows it.
  void Wear(int16_t durability) {
    // Durability 0 still shows as life 1. Setting the shown value to match keeps the bar from
    // moving, so a test gets a still gauge unless it changes one of the two afterwards.
    GameState.ArmourDurability[2] = durability;
    GaugeDisplay[0] = int16_t(durability + 1);
  }
};

struct DigitAt {
  int16_t X;
  int Digit;
  bool operator==(const DigitAt&) const = default;
};

std::vector<DigitAt> DigitsAtRow(const std::vector<GaugeOp>& ops, int16_t y) {
  std::vector<DigitAt> digits;
  for (const GaugeOp& op : ops) {
    // The source row 232 separates digits from the end cap, which is also a sprite but comes from
    // row 224.
    if (op.What == GaugeOp::kSprite && op.Y == y && op.SourceY == 232) {
      EXPECT_EQ(op.W, 5);
      EXPECT_EQ(op.H, 7);
      // The digits lie side by side, 5 pixels wide, from x 96 on: a source x of 131 is (131 - 96)
      // / 5 = 7.
      digits.push_back({op.X, (op.SourceX - 96) / 5});
    }
  }
  return digits;
}

// The boxes of a bar row, in drawing order.
std::vector<GaugeOp> BarBoxes(const std::vector<GaugeOp>& ops, int16_t y) {
  // The row must match exactly, which leaves out the frame, since it starts two pixels higher.
  std::vector<GaugeOp> boxes;
  for (const GaugeOp& op : ops)
    if (op.What == GaugeOp::kBox && op.Y == y) boxes.push_back(op);
  return boxes;
}

// Finds the first box of exactly this colour; the parts of a bar differ only in colour and width.
std::optional<GaugeOp> BoxIn(const std::vector<GaugeOp>& boxes, uint8_t r, uint8_t g, uint8_t b) {
  for (const GaugeOp& op : boxes)
    if (op.R == r && op.G == g && op.B == b) return op;
  return std::nullopt;
}

// The digits are right-aligned, with the ones at x 20, the tens at 15 and the hundreds at 10.
// Zeros after the first digit stay, as 100 shows.
TEST_F(Gauges, NumberHasNoLeadingZeros) {
  struct Case {
    int16_t durability;
    std::vector<DigitAt> digits;
  };
  const Case cases[] = {
      {150, {{10, 1}, {15, 5}, {20, 1}}},  // 151: all three digits
      {8, {{20, 9}}},                      // 9: the ones digit only
      {9, {{15, 1}, {20, 0}}},             // 10
      {98, {{15, 9}, {20, 9}}},            // 99
      {99, {{10, 1}, {15, 0}, {20, 0}}},   // 100
  };
  for (const Case& c : cases) {
    Wear(c.durability);
    EXPECT_EQ(DigitsAtRow(StatusGaugeOps(), 10), c.digits) << "durability " << c.durability;
  }
}

TEST_F(Gauges, LostLifeShrinksOnePixelAFrame) {
  Wear(20);                            // shown 21
  GameState.ArmourDurability[2] = 14;  // a hit: v is now 15
  // The step comes before the drawing, so the first frame already shows 20. At 15 the bar stops,
  // and the yellow box is still there but no wider than the life.
  const int16_t yellow[] = {20, 19, 18, 17, 16, 15, 15};
  for (int frame = 0; frame < 7; ++frame) {
    const auto boxes = BarBoxes(StatusGaugeOps(), 10);
    // Must be read after StatusGaugeOps, which advances the blink before it picks the colour. The
    // counter stays within 50, so the product is at most 150 and fits a byte.
    const uint8_t b3 = uint8_t(3 * BlinkCounter);
    const auto lost = BoxIn(boxes, 255, 255, 0);
    const auto life = BoxIn(boxes, 255, b3, b3);
    ASSERT_TRUE(lost && life) << "frame " << frame;
    EXPECT_EQ(lost->W, yellow[frame]) << "frame " << frame;
    EXPECT_EQ(life->W, 15) << "frame " << frame;
    EXPECT_EQ(GaugeDisplay[0], yellow[frame]);
  }
}

TEST_F(Gauges, GainedLifeFillsOnePixelAFrame) {
  Wear(14);
  GameState.ArmourDurability[2] = 17;  // v 18, shown 15
  struct Frame {
    int16_t life;
    bool gainedShown;
  };
  // The gained part is drawn at its full width of 18 from the start while the life grows over it.
  // It is still drawn in the frame that reaches 18 and gone in the next.
  const Frame frames[] = {{16, true}, {17, true}, {18, true}, {18, false}};
  for (const Frame& f : frames) {
    const auto boxes = BarBoxes(StatusGaugeOps(), 10);
    const uint8_t b3 = uint8_t(3 * BlinkCounter);
    const auto gained = BoxIn(boxes, 128, 128, 255);
    ASSERT_EQ(gained.has_value(), f.gainedShown) << "life " << f.life;
    if (gained) {
      EXPECT_EQ(gained->W, 18);
    }
    // The life box comes last, so it covers the gained part up to its own width.
    EXPECT_EQ(boxes.back(), (GaugeOp{GaugeOp::kBox, 28, 10, f.life, 7, 255, b3, b3}));
  }
}

TEST_F(Gauges, FrameAndEndCapFollowTheMaximum) {
  Wear(30);
  const auto ops = StatusGaugeOps();
  // The end cap starts where the frame ends: 26 + 63 = 89.
  EXPECT_TRUE(std::count(ops.begin(), ops.end(), GaugeOp{GaugeOp::kBox, 26, 8, 63, 11}));
  EXPECT_TRUE(std::count(ops.begin(), ops.end(),
                         GaugeOp{GaugeOp::kSprite, 89, 8, 4, 11, 0, 0, 0, 147, 224}));
}

TEST_F(Gauges, DecayPaintsOverTheLifePart) {
  Wear(20);
  GameState.ArmourDecay[2] = 1;
  const auto boxes = BarBoxes(StatusGaugeOps(), 10);
  const uint8_t b3 = uint8_t(3 * BlinkCounter);
  ASSERT_FALSE(boxes.empty());
  // Same place and width as the life box, but with blue at 255; being last, it hides the red one.
  EXPECT_EQ(boxes.back(), (GaugeOp{GaugeOp::kBox, 28, 10, 21, 7, 255, b3, 255}));
}

TEST_F(Gauges, NoArmourIsOnePixelAndTheNumberOne) {
  GameState.EquippedArmour = 99;
  GaugeDisplay[0] = 37;
  const auto ops = StatusGaugeOps();
  EXPECT_EQ(DigitsAtRow(ops, 10), (std::vector<DigitAt>{{20, 1}}));
  const auto bar = BarBoxes(ops, 10);
  ASSERT_EQ(bar.size(), 1u);
  // The colour is 3 x 1: the blink went from 0 to 1 in this very call, even without armour.
  EXPECT_EQ(bar[0], (GaugeOp{GaugeOp::kBox, 28, 10, 1, 7, 255, 3, 3}));
  EXPECT_EQ(GaugeDisplay[0], 37);  // neither read nor moved
}

TEST_F(Gauges, WornKindWithoutRecordIsRefused) {
  // The armour kinds run from 0 to 15, so 16 is the first without a record, while 99 above is
  // accepted as no armour.
  GameState.EquippedArmour = 16;
  EXPECT_THROW(StatusGaugeOps(), DataError);
}

TEST_F(Gauges, StageZeroHasNoMagicGauge) {
  Wear(20);
  GameState.MagicPoints = 12;
  GaugeDisplay[1] = 3;
  // The magic gauge starts at row 19, so no operation may lie there or below, and its shown value
  // must stand still as well.
  for (const GaugeOp& op : StatusGaugeOps()) EXPECT_LT(op.Y, 19);
  EXPECT_EQ(GaugeDisplay[1], 3);

  GameState.StoryStage = 1;
  EXPECT_EQ(DigitsAtRow(StatusGaugeOps(), 21), (std::vector<DigitAt>{{15, 1}, {20, 2}}));
  // The number jumps to the real 12 at once, while the bar creeps from 3 to 4.
  EXPECT_EQ(GaugeDisplay[1], 4);
}

TEST_F(Gauges, MagicFrameWidthRoundsHalfToEven) {
  GameState.StoryStage = 2;
  struct Case {
    uint8_t level;
    int16_t width, capX;
  };
  // The width is 2 + 2.5 x level, and halves go to the even number: level 1 gives 4.5 and 4, level
  // 3 gives 9.5 and 10, level 5 gives 14.5 and 14. The cap sits at 26 + width.
  const Case cases[] = {{0, 2, 28}, {1, 4, 30}, {2, 7, 33}, {3, 10, 36}, {5, 14, 40}};
  for (const Case& c : cases) {
    GameState.SkillLevel[2] = c.level;
    const auto ops = StatusGaugeOps();
    EXPECT_TRUE(std::count(ops.begin(), ops.end(), GaugeOp{GaugeOp::kBox, 28, 19, c.width, 11}))
        << "level " << int(c.level);
    EXPECT_TRUE(std::count(ops.begin(), ops.end(),
                           GaugeOp{GaugeOp::kSprite, c.capX, 19, 4, 11, 0, 0, 0, 147, 224}))
        << "level " << int(c.level);
  }
}

TEST_F(Gauges, MagicColoursBySeal) {
  GameState.StoryStage = 1;
  GameState.MagicPoints = 10;
  // The three calls below build on each other: the shown value goes from 14 to 13, then to 12 with
  // the seal on, while the points stay at 10.
  GaugeDisplay[1] = 14;  // points spent
  auto boxes = BarBoxes(StatusGaugeOps(), 21);
  EXPECT_EQ(BoxIn(boxes, 255, 0, 255)->W, 13);
  EXPECT_EQ(BoxIn(boxes, 2, 3, 255)->W, 10);

  GameState.MagicSealed = 1;
  boxes = BarBoxes(StatusGaugeOps(), 21);
  EXPECT_EQ(BoxIn(boxes, 255, 255, 0)->W, 12);
  EXPECT_EQ(BoxIn(boxes, 128, 128, 128)->W, 10);

  GameState.MagicSealed = 0;
  GaugeDisplay[1] = 6;  // points gained
  boxes = BarBoxes(StatusGaugeOps(), 21);
  EXPECT_EQ(BoxIn(boxes, 0, 255, 128)->W, 10);
  // The shown value rises from 6 to 7, and this box is painted last over the gained part, which is
  // already 10 wide.
  EXPECT_EQ(boxes.back().W, 7);
}

TEST(GaugeBlink, TriangleWaveBetweenZeroAndFifty) {
  BlinkCounter = 0;
  BlinkDirection = 0;
  std::vector<int16_t> seen;
  // A full cycle takes 100 steps, 50 up and 50 down, and the 101st shows that it starts again. The
  // ends are not held: 50 is followed directly by 49, and 0 by 1.
  for (int i = 0; i < 101; ++i) {
    StepBlink();
    seen.push_back(BlinkCounter);
  }
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[49], 50);
  EXPECT_EQ(seen[50], 49);
  EXPECT_EQ(seen[99], 0);
  EXPECT_EQ(seen[100], 1);
}

}  // namespace
