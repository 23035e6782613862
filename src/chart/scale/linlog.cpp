/*
 * Implements the signed log10 transform of LinLog axes, its inverse, label snapping on that scale,
 * and integer rounding that tolerates an error of 1e-10.
 */
#include "chart/scale/linlog.h"

#include "engine/base/round_half_even.h"
#include <cmath>

namespace halvex {

int LinLogSign(double x) { return x >= 0 ? 1 : -1; }

double ValueToLinLog(double x, double c) {
  return LinLogSign(x) * std::log10(std::fabs(x) / c + 1.0);
}

double LinLogToValue(double y, double c) {
  return LinLogSign(y) * (std::pow(10.0, std::fabs(y)) - 1.0) * c;
}

double RoundLinLog(double x, double d, double c) {
  const double t = ValueToLinLog(x, c) + d;
  double v = LinLogToValue(t, c);
  if (v == 0.0) return 0.0;
  v = LinLogSign(v) * std::pow(10.0, RoundHalfEvenToDouble(std::log10(std::fabs(v))));
  // With c = 1, RoundLinLog(3, 0, 1) snaps 3 to 10^round(0.477) = 1; then 6 > 1, so it returns 0.
  if (6.0 * c > std::fabs(v)) return 0.0;
  return v;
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
