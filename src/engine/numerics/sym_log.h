#pragma once
// The symmetric logarithm under the signed-logarithmic colour scale and the
// "LinLog" axis: linear near 0 over a range set by C > 0, logarithmic
// beyond it, odd, and 0 at 0. C = 0 gives infinities.

#include <cmath>

namespace halvex {

// sign(X) * log10(|X| / C + 1), with sign(0) = +1.
inline double SymLog(double x, double c) {
  const double magnitude = std::log10(std::fabs(x) / c + 1.0);
  return x >= 0.0 ? magnitude : -magnitude;
}

// sign(Y) * C * (10^|Y| - 1): SymLogInverse(SymLog(X, C), C) = X.
inline double SymLogInverse(double y, double c) {
  const double magnitude = c * (std::pow(10.0, std::fabs(y)) - 1.0);
  return y >= 0.0 ? magnitude : -magnitude;
}

}  // namespace halvex
