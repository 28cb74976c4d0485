/*
 * Fixes the arithmetic rules of the number helpers with tables of inputs and expected results. The
 * conversions round to the nearest integer with ties to even, then clamp to the target type, and
 * turn NaN into 0. Int goes down to the next whole number, while IntDiv drops the fraction towards
 * zero.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Numbers, ConversionsRoundHalfToEven) {
  struct Case {
    double x;
    int32_t rounded;
  };
  const Case cases[] = {{2.5, 2},
                        {3.5, 4},
                        {-2.5, -2},
                        {0.5, 0},
                        {1.5, 2},
                        {-0.5, 0},
                        {-1.5, -2},
                        {2.49, 2},
                        {2.51, 3},
                        {-3.5, -4},
                        {0, 0},
                        {-7, -7},
                        {1e9 + 0.5, 1000000000}};
  // One table serves three conversions, so the guards keep CInt and CByte to inputs within their
  // ranges. 1e9 + 0.5 reaches CLng alone, since CInt would clamp it.
  for (const auto& c : cases) {
    EXPECT_EQ(CLng(c.x), c.rounded) << c.x;
    if (std::abs(c.x) < 30000) {
      EXPECT_EQ(CInt(c.x), c.rounded) << c.x;
    }
    if (c.x >= 0 && c.x < 255) {
      EXPECT_EQ(CByte(c.x), c.rounded) << c.x;
    }
  }
}

TEST(Numbers, ConversionsSaturateAndNanIsZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CInt(40000), 32767);
  EXPECT_EQ(CInt(32767.5), 32767);  // rounds to 32768 first
  // The tie goes to the even -32768, which still fits. Likewise 254.5 becomes 254 below, while
  // 255.5 rounds to 256 and is then clamped to 255.
  EXPECT_EQ(CInt(-32768.5), -32768);
  EXPECT_EQ(CInt(-1e300), -32768);
  EXPECT_EQ(CInt(nan), 0);
  EXPECT_EQ(CByte(-1), 0);
  EXPECT_EQ(CByte(254.5), 254);
  EXPECT_EQ(CByte(255.5), 255);
  EXPECT_EQ(CByte(1e10), 255);
  EXPECT_EQ(CByte(nan), 0);
  EXPECT_EQ(CLng(inf), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(CLng(-inf), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(CLng(2147483647.4), 2147483647);
  EXPECT_EQ(CLng(nan), 0);
}

TEST(Numbers, IntIsFloor) {
  const double cases[][2] = {{-0.5, -1}, {2.5, 2}, {2.999, 2}, {-2, -2}, {-2.01, -3}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(Int(c[0]), c[1]) << c[0];
}

TEST(Numbers, IntDivTruncatesAndModKeepsTheDividendsSign) {
  struct Case {
    int32_t a, b, quotient, remainder;
  };
  const int32_t min = std::numeric_limits<int32_t>::min();
  const int32_t max = std::numeric_limits<int32_t>::max();
  // Quotient times divisor plus remainder gives the dividend back: -3 * 2 + -1 is -7. The
  // exception is min by -1, whose true quotient 2147483648 does not fit; plain C++ division is
  // undefined there, and max with remainder 0 is expected.
  const Case cases[] = {
      {-7, 2, -3, -1},  {7, -2, -3, 1},
      {-7, -2, 3, -1},  {7, 2, 3, 1},
      {6, 3, 2, 0},     {-1, 4, 0, -1},
      {5, 0, 0, 0},     {min, -1, max, 0},
      {min, 1, min, 0}, {-250000000, 200000000, -1, -50000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntDiv(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
    EXPECT_EQ(Mod(c.a, c.b), c.remainder) << c.a << " Mod " << c.b;
  }
}

}  // namespace
