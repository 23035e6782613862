/*
 * Maps values by sign(x)·log10(|x|/c+1), which is near linear close to zero and logarithmic far
 * from it. The file also gives the inverse and rounding helpers built on the map.
 */
#include "chart/linlog.h"

#include <cfenv>
#include <cmath>

namespace halvex {

int LinLogSign(double x) { return x >= 0 ? 1 : -1; }

double ValueToLinLog(double x, double c) {
  return LinLogSign(x) * std::log10(std::fabs(x) / c + 1.0);
}

double LinLogToValue(double y, double c) {
  return LinLogSign(y) * (std::pow(10.0, std::fabs(y)) - 1.0) * c;
}

// Steps d in mapped space and snaps the result to a power of ten; results below 6c become 0. With
// x=90, c=1, d=1: log10(91)+1≈2.959, mapped back ≈909, and log10(909)≈2.96 rounds to 3, giving
// 1000.
double RoundLinLog(double x, double d, double c) {
  const double t = ValueToLinLog(x, c) + d;
  double v = LinLogToValue(t, c);
  if (v == 0.0) return 0.0;
  v = LinLogSign(v) * std::pow(10.0, RoundHalfEven(std::log10(std::fabs(v))));
  if (6.0 * c > std::fabs(v)) return 0.0;
  return v;
}

double RoundHalfEven(double x) {
  // nearbyint honours the current rounding mode, which the program never
  // changes from round-to-nearest-even; say so explicitly all the same.
  const int mode = std::fegetround();
  if (mode == FE_TONEAREST) return std::nearbyint(x);
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(x);
  std::fesetround(mode);
  return r;
}

double TolerantUp(double x) {
  const double nearest = std::round(x);
  if (std::fabs(x - nearest) <= 1e-10) return nearest;
  return std::ceil(x);
}

double TolerantDown(double x) {
  const double nearest = std::round(x);
  if (std::fabs(x - nearest) <= 1e-10) return nearest;
  return std::floor(x);
}

}  // namespace halvex
