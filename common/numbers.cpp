#include "common/numbers.h"

#include <cmath>
#include <limits>

namespace {

// Half to even in the default rounding mode, then held inside [lo, hi].
double RoundClamped(double x, double lo, double hi) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);
  if (r < lo) return lo;
  if (r > hi) return hi;
  return r;
}

}  // namespace

int32_t CLng(double x) {
  return static_cast<int32_t>(
      RoundClamped(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int16_t CInt(double x) {
  return static_cast<int16_t>(
      RoundClamped(x, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

uint8_t CByte(double x) { return static_cast<uint8_t>(RoundClamped(x, 0, 255)); }

double Int(double x) { return std::floor(x); }

int32_t IntDiv(int32_t a, int32_t b) {
  if (b == 0) return 0;
  // The one quotient that does not fit.
  if (b == -1 && a == std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::max();
  return a / b;
}

int32_t Mod(int32_t a, int32_t b) {
  if (b == 0 || b == -1) return 0;
  return a % b;
}
