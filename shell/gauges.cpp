// The status gauges: numbers from the digit cells of picture slot 0, bars as boxes.
#include "shell/gauges.h"

#include <algorithm>
#include <string>

#include "common/data_error.h"
#include "common/numbers.h"
#include "shell/data_tables.h"
#include "shell/drawing.h"
#include "shell/game_state.h"

// Builds the status gauges as a list of boxes and digit sprites, then paints the list in order, so
// later entries cover earlier ones. StatusGaugeOps steps the blink, then appends the armour bar
// and, once StoryStage is not 0, the magic bar. GaugeDisplay keeps the width each bar shows, life
// at 0 and magic at 1, and moves one pixel towards the true value per build, so building the list
// twice in a frame doubles the speed.
std::array<int16_t, 2> GaugeDisplay{};
int16_t BlinkCounter = 0;
int16_t BlinkDirection = 0;

namespace {

constexpr uint8_t kNoArmour = 99;

int16_t Narrow(int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

GaugeOp Box(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
  return {GaugeOp::kBox, Narrow(x), Narrow(y), Narrow(w), Narrow(h), r, g, b, 0, 0};
}

GaugeOp Digit(int32_t x, int32_t y, int32_t d) {
  // Digit cells are 5 wide from x 96, so digit 7 is cut from x 131.
  return {GaugeOp::kSprite, Narrow(x), Narrow(y), 5, 7, 0, 0, 0, Narrow(96 + 5 * d), 232};
}

GaugeOp EndCap(int32_t x, int32_t y) {
  return {GaugeOp::kSprite, Narrow(x), Narrow(y), 4, 11, 0, 0, 0, 147, 224};
}

// The number without leading zeros, its last digit at x 20.
void Number(std::vector<GaugeOp>& ops, int32_t value, int32_t y) {
  // The tests look at the whole value, so 207 keeps its middle zero; above 999 only the last three
  // digits show.
  if (value > 99) ops.push_back(Digit(10, y, Mod(IntDiv(value, 100), 10)));
  if (value > 9) ops.push_back(Digit(15, y, Mod(IntDiv(value, 10), 10)));
  ops.push_back(Digit(20, y, Mod(value, 10)));
}

}  // namespace

void AppendLifeGauge(std::vector<GaugeOp>& ops, int32_t v, int32_t maximum, bool decay,
                     uint8_t b3) {
  Number(ops, v, 10);
  ops.push_back(Box(26, 8, maximum + 2, 11, 0, 0, 0));
  ops.push_back(EndCap(maximum + 28, 8));

  int16_t& s = GaugeDisplay[0];
  int32_t lifeWidth = s;
  if (s == v) {
    ops.push_back(Box(28, 10, s, 7, 255, 255, 0));
  } else if (s > v) {
    // From s 50 and v 40, yellow is 49 wide and the life colour covers 40, leaving 9 yellow pixels
    // that shrink with each build.
    --s;
    ops.push_back(Box(28, 10, s, 7, 255, 255, 0));
    lifeWidth = v;
  } else {
    ++s;
    ops.push_back(Box(28, 10, s, 7, 255, 255, 0));
    // This covers the yellow box; the part beyond s stays visible as life still to fill.
    ops.push_back(Box(28, 10, v, 7, 128, 128, 255));
    lifeWidth = s;
  }
  ops.push_back(Box(28, 10, lifeWidth, 7, 255, b3, b3));
  if (decay) ops.push_back(Box(28, 10, lifeWidth, 7, 255, b3, 255));
}

void AppendMagicGauge(std::vector<GaugeOp>& ops, int32_t p, int32_t maximum, bool sealedAtRest,
                      bool sealedMoving, uint8_t b2, uint8_t b3) {
  ops.push_back(Box(8, 19, 20, 11, 0, 0, 0));
  Number(ops, p, 21);
  ops.push_back(Box(28, 19, maximum + 2, 11, 0, 0, 0));
  ops.push_back(EndCap(maximum + 28, 19));

  const auto colours = [&](bool sealed) {
    return std::array<uint8_t, 3>{uint8_t(sealed ? 128 : b2), uint8_t(sealed ? 128 : b3),
                                  uint8_t(sealed ? 128 : 255)};
  };
  int16_t& t = GaugeDisplay[1];
  if (t == p) {
    const auto c = colours(sealedAtRest);
    ops.push_back(Box(28, 21, t, 7, c[0], c[1], c[2]));
    return;
  }
  const auto c = colours(sealedMoving);
  if (t > p) {
    // With t 10 and p 7 the trail is 9 wide and the bar over it 7, so 2 pixels of trail show.
    --t;
    if (sealedMoving)
      ops.push_back(Box(28, 21, t, 7, 255, 255, 0));
    else
      ops.push_back(Box(28, 21, t, 7, 255, 0, 255));
    ops.push_back(Box(28, 21, p, 7, c[0], c[1], c[2]));
  } else {
    ++t;
    ops.push_back(Box(28, 21, p, 7, 0, 255, 128));
    ops.push_back(Box(28, 21, t, 7, c[0], c[1], c[2]));
  }
}

namespace {

void ArmourGauge(std::vector<GaugeOp>& ops, uint8_t b3) {
  ops.push_back(Box(8, 8, 20, 11, 0, 0, 0));
  const uint8_t kind = GameState.EquippedArmour;
  // 99 stands for no armour, so this case is drawn without a table lookup, as a life of 1, and
  // leaves GaugeDisplay alone.
  if (kind == kNoArmour) {
    ops.push_back(Digit(20, 10, 1));
    ops.push_back(Box(26, 8, 3, 11, 0, 0, 0));
    ops.push_back(EndCap(29, 8));
    ops.push_back(Box(28, 10, 1, 7, 255, b3, b3));
    return;
  }
  if (kind >= ArmourTable.size()) {
    throw DataError("the worn armour kind " + std::to_string(kind) + " has no armour record");
  }
  // Both values are raised by one, so durability 0 still shows 1 and settles at a one pixel bar;
  // ResetGauges starts GaugeDisplay with the same offset.
  AppendLifeGauge(ops, int32_t(GameState.ArmourDurability[kind]) + 1,
                  int32_t(ArmourTable[kind].MaxDurability) + 1, GameState.ArmourDecay[kind] == 1,
                  b3);
}

void MagicGauge(std::vector<GaugeOp>& ops, uint8_t b2, uint8_t b3) {
  const bool sealed = GameState.MagicSealed == 1;
  AppendMagicGauge(ops, GameState.MagicPoints, CInt(2.5 * GameState.SkillLevel[2]), sealed, sealed,
                   b2, b3);
}

}  // namespace

void StepBlink() {
  if (BlinkDirection == 0) {
    // The counter runs from 0 up to 50 and back, so a full cycle takes 100 calls.
    if (++BlinkCounter >= 50) BlinkDirection = 1;
  } else {
    if (--BlinkCounter <= 0) BlinkDirection = 0;
  }
}

std::array<uint8_t, 2> StepBlinkShades() {
  StepBlink();
  // The counter stays within 0-50, so both shades fit a byte.
  const int32_t blink = std::clamp<int32_t>(BlinkCounter, 0, 85);
  // At 50 the shades are 100 and 150; the limit of 85 is the largest whose triple, 255, fits a
  // byte.
  return {uint8_t(2 * blink), uint8_t(3 * blink)};
}

std::vector<GaugeOp> StatusGaugeOps() {
  const auto [b2, b3] = StepBlinkShades();
  std::vector<GaugeOp> ops;
  ArmourGauge(ops, b3);
  if (GameState.StoryStage != 0) MagicGauge(ops, b2, b3);
  return ops;
}

void DrawGaugeOps(const std::vector<GaugeOp>& ops) {
  for (const GaugeOp& op : ops) {
    if (op.What == GaugeOp::kBox)
      FillRect(op.R, op.G, op.B, op.X, op.Y, op.W, op.H);
    else
      DrawPicture(0, op.X, op.Y, op.SourceX, op.SourceY, op.W, op.H);
  }
}

void DrawStatusGauges() { DrawGaugeOps(StatusGaugeOps()); }
