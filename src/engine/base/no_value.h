#pragma once
// The number that stands for a missing value everywhere in the system.

#include <cmath>

namespace halvex {

inline constexpr double NoValue = 123456789.0;

// Every test against NoValue treats a not-a-number value as equal to it,
// so NaN is skipped, not counted and written as "*" just like NoValue.
inline bool IsNoValue(double x) { return x == NoValue || std::isnan(x); }

}  // namespace halvex
