#pragma once
// The two puzzles of the event scripts: blocks slid by levers, and a 5 x 5 grid of floor
// plates where stepping on one raises or sinks its four neighbours. The plate rows live in
// EventVars as five decimal digits each (0 lowered, any other digit raised).
#include <cstdint>
#include <vector>

// Lever `event` (5-10) slides its block (2-4) one column within 9-11; then, whatever
// moved, blocks at X 9, 11 and 10 solve the puzzle (EventVars 11) and bring object 11 out.
void RunBlockPuzzle(uint8_t event);

// The plates whose state stepping on plate `event` (1-25) turns, in the order left, up,
// right, down.
std::vector<uint8_t> PlateNeighbours(uint8_t event);
// Stepping on plate `event`: its neighbours rise or sink over 21 frames. True when the
// script ends here (the player is still on the last plate stepped on, or QuitToTitle).
// A record whose neighbours would lie outside objects 0-31 throws ScriptArgumentError.
bool StepOnPlate(uint8_t event);
// The current layout (EventVars 20-24) onto the plates at once; the last plate := 0.
void ApplyPlateLayout();
// As ApplyPlateLayout the other way up: digit 0 raised, others lifted 6 above the floor.
void ApplyPlateLayoutInverted();
// The plates' state back into EventVars 20-24 (1 raised, 0 lowered).
void StorePlateLayout();
// The starting layout (EventVars 12-16) onto the plates at once; the last plate := 0.
void RestorePlateLayout();

// Digit d (0-4, from the left) of a five-digit row value.
int16_t PlateDigit(int16_t row, int d);
