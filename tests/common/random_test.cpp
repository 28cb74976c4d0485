/*
 * Checks the random source at its edges and by counting. RndFromBits is tested alone; the other
 * tests call Randomize first, so their draws repeat from run to run.
 */
#include "common/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Random, TopBitsNeverMakeOne) {
  // All ones would round to 1.0 if the value went through a double.
  EXPECT_LT(RndFromBits(0xFFFFFFFFu), 1.0f);
  // The low eight bits are dropped, leaving 24 that a float holds exactly: all ones give 1 -
  // 2^-24, and 0xFF alone gives 0.
  EXPECT_EQ(RndFromBits(0xFFFFFFFFu), 1.0f - 1.0f / 16777216.0f);
  EXPECT_EQ(RndFromBits(0xFFu), 0.0f);
  EXPECT_EQ(RndFromBits(0x80000000u), 0.5f);
}

TEST(Random, DrawsStayInRangeAndSpreadEvenly) {
  Randomize(12345);
  int buckets[10] = {};
  const int draws = 200000;
  for (int i = 0; i < draws; ++i) {
    const float r = Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    // The fatal assertions above stop the test before a bad draw could index outside the array.
    ++buckets[static_cast<int>(r * 10)];
  }
  for (int b : buckets) {
    EXPECT_NEAR(b, draws / 10, draws / 100);
  }
}

TEST(Random, SameSeedSameRunDifferentSeedDifferentRun) {
  auto run = [](uint32_t seed) {
    Randomize(seed);
    std::vector<float> v;
    for (int i = 0; i < 50; ++i) v.push_back(Rnd());
    return v;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
  EXPECT_NE(run(0), run(1));
}

TEST(Random, OneInMatchesItsChance) {
  Randomize(99);
  struct Case {
    int32_t n;
    double chance;
  };
  // Zero counts as certain, like one. For 100 the tolerance is 0.0021, so 790 to 1210 hits pass.
  const Case cases[] = {{1, 1.0}, {0, 1.0}, {2, 0.5}, {8, 0.125}, {100, 0.01}};
  for (const auto& c : cases) {
    int hits = 0;
    const int tries = 100000;
    for (int i = 0; i < tries; ++i) hits += OneIn(c.n) ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(hits) / tries, c.chance, 0.01 * c.chance + 0.002) << c.n;
  }
}

}  // namespace
