#pragma once
// The one process-wide uniform generator. Seeded once by the game driver from the
// millisecond clock; tests seed it for repeatable runs.
#include <cstddef>
#include <cstdint>
#include <vector>

void Randomize(uint32_t seed);
float Rnd();            // 0 <= r < 1, never 1
bool OneIn(int32_t n);  // a chance of 1 in n: Int(n * Rnd()) = 0

// Tests: the next Rnd calls give these values, in order, before the generator goes on;
// Randomize drops what is left.
void ScriptRnd(std::vector<float> values);
// Scripted values not drawn yet.
size_t ScriptedRndLeft();

// The value Rnd gives for 32 raw bits of the generator (only the top 24 are used).
float RndFromBits(uint32_t bits);
