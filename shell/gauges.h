#pragma once
// The status gauges at the top left of the exploration and menu screens: the worn
// armour's durability (the player's life) and, once the story has started, the magic
// points, each a number and a bar that moves one pixel a frame toward the real value.
#include <array>
#include <cstdint>
#include <vector>

// The lengths the bars show: 0 the armour gauge (durability + 1), 1 the magic gauge.
extern std::array<int16_t, 2> GaugeDisplay;
// A triangle wave 0-50 that makes the bars pale and deepen; 0 rising, 1 falling.
extern int16_t BlinkCounter;
extern int16_t BlinkDirection;

// One step of the blink wave (the gauges and the battle status panels step it).
void StepBlink();

// One drawing call of the gauges: a box in a colour, or a cell of picture slot 0.
struct GaugeOp {
  enum Kind : uint8_t { kBox, kSprite };
  Kind What = kBox;
  int16_t X = 0, Y = 0, W = 0, H = 0;
  uint8_t R = 0, G = 0, B = 0;       // boxes
  int16_t SourceX = 0, SourceY = 0;  // sprites
  bool operator==(const GaugeOp&) const = default;
};

// This frame's gauges in drawing order. Steps the blink wave and moves GaugeDisplay as
// drawing them does; a worn armour kind without a record throws DataError.
std::vector<GaugeOp> StatusGaugeOps();
// Draws this frame's gauges.
void DrawStatusGauges();

// The pieces of the gauges, for panels that show other values the same way (the battles):
// the blink step's two shades (2 and 3 times the counter), the life gauge of v against
// `maximum` (its box maximum + 2 wide) with the decay overlay, and the magic gauge of p
// against `maximum`, grey while sealed (sealedAtRest for a bar at rest, sealedMoving for a
// moving one). Both move GaugeDisplay.
std::array<uint8_t, 2> StepBlinkShades();
void AppendLifeGauge(std::vector<GaugeOp>& ops, int32_t v, int32_t maximum, bool decay, uint8_t b3);
void AppendMagicGauge(std::vector<GaugeOp>& ops, int32_t p, int32_t maximum, bool sealedAtRest,
                      bool sealedMoving, uint8_t b2, uint8_t b3);
void DrawGaugeOps(const std::vector<GaugeOp>& ops);
