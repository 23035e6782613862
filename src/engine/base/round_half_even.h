#pragma once
// The one rounding of the whole system: a real taken to an integer goes to
// the nearest one, and a value halfway between two integers goes to the even
// one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Done explicitly rather than through
// the floating-point rounding mode, which a library may have changed.

#include <climits>
#include <cmath>

#include "engine/base/errors.h"

namespace halvex {

// The nearest integer as a double, ties to even; infinities and NaN pass
// through unchanged.
inline double RoundHalfEvenToDouble(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;  // exact for every finite double
  if (fraction > 0.5) return below + 1.0;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// Raises OverflowError for a value outside the 64-bit integer range or NaN.
inline long long RoundHalfEven(double x) {
  const double rounded = RoundHalfEvenToDouble(x);
  // 2^63 is exact as a double; NaN fails both comparisons.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) {
    throw OverflowError("Real value outside the integer range");
  }
  return static_cast<long long>(rounded);
}

// The same, for the 32-bit Integer the rest of the system counts in.
inline int RoundHalfEvenInt(double x) {
  const long long rounded = RoundHalfEven(x);
  if (rounded < INT_MIN || rounded > INT_MAX) {
    throw OverflowError("Real value outside the integer range");
  }
  return static_cast<int>(rounded);
}

}  // namespace halvex
