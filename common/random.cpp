// A PCG32 generator: small, fast and of good quality in every bit, so Rnd can use the
// top 24 bits.
#include "common/random.h"

#include <deque>

#include "common/numbers.h"

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

uint64_t State = 0x853C49E6748FEA9BULL;
std::deque<float> Script;

uint32_t NextBits() {
  const uint64_t old = State;
  State = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rot = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

}  // namespace

void Randomize(uint32_t seed) {
  Script.clear();
  State = 0;
  NextBits();
  State += seed;
  NextBits();
}

float RndFromBits(uint32_t bits) {
  // 24 bits fill a float's mantissa exactly, so the largest value is 1 - 2^-24.
  return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

float Rnd() {
  if (!Script.empty()) {
    const float r = Script.front();
    Script.pop_front();
    return r;
  }
  return RndFromBits(NextBits());
}

void ScriptRnd(std::vector<float> values) { Script.assign(values.begin(), values.end()); }

size_t ScriptedRndLeft() { return Script.size(); }

bool OneIn(int32_t n) { return Int(static_cast<double>(n) * static_cast<double>(Rnd())) == 0; }
