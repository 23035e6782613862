#pragma once
// The polar angle atan2(z, x) of a point, written out so that the kernel's
// per-node loop can inline it. The library's atan2 rounds correctly at a
// cost that dominated the kernel build; this form (the Cephes rational
// approximation of atan on [0, 0.66] with one argument reduction) is
// accurate to about 2e-16 relative over the whole circle and has no
// branches a compiler cannot turn into selects.
//
// Differences from std::atan2: (0, 0) gives 0 and a negative zero z is
// treated as +0 (the angle of (-1, -0.0) is +pi); callers that care handle
// those points themselves.

#include <cmath>

namespace halvex {

inline double PolarAngle(double z, double x) {
  constexpr double kPiOver4 = 0.78539816339744830962;
  constexpr double kPiOver2Hi = 1.57079632679489661923;
  constexpr double kPiOver2Lo = 6.123233995736765886130e-17;
  constexpr double kPiHi = 3.14159265358979323846;
  constexpr double kPiLo = 1.2246467991473531772e-16;
  const double ax = std::fabs(x);
  const double az = std::fabs(z);
  const bool steep = az > ax;
  const double big = steep ? az : ax;
  const double small = steep ? ax : az;
  const double a = big == 0.0 ? 0.0 : small / big;  // in [0, 1]
  // atan(a) = pi/4 + atan((a - 1) / (a + 1)) keeps the rational form in
  // its accurate range [0, 0.66].
  const bool reduce = a > 0.66;
  const double t = reduce ? (a - 1.0) / (a + 1.0) : a;
  const double base = reduce ? kPiOver4 : 0.0;
  const double baseLo = reduce ? 0.5 * kPiOver2Lo : 0.0;
  const double t2 = t * t;
  const double p = (((-8.750608600031904122785e-1 * t2 - 1.615753718733365076637e1) * t2 -
                     7.500855792314704667340e1) * t2 - 1.228866684490136173410e2) * t2 -
                   6.485021904942025371773e1;
  const double q = ((((t2 + 2.485846490142306297962e1) * t2 + 1.650270098316988542046e2) * t2 +
                     4.328810604912902668951e2) * t2 + 4.853903996359136964868e2) * t2 +
                   1.945506571482613964425e2;
  double angle = base + (t + t * (t2 * p / q) + baseLo);
  if (steep) angle = (kPiOver2Hi - angle) + kPiOver2Lo;
  if (x < 0.0) angle = (kPiHi - angle) + kPiLo;
  return z < 0.0 ? -angle : angle;
}

}  // namespace halvex
