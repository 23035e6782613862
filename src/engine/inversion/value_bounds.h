#pragma once
// The bounds that keep an inverted cell value within what the user allows:
// the global range of the field mode and the cell's own limits.

#include "engine/base/arrays.h"

namespace halvex {

// v held within [lo, hi] and, where in force, within the cell's limits
// (min in re, max in im; in force only when both are non-zero). The global
// bound is tested first, and a value pulled to it is not tested against
// the cell's limit on that side: with -50..50 and a cell limit (10, 20),
// 60 gives 50, not 20. A value that is not a number counts as below lo.
inline double ClampToBounds(double v, double lo, double hi, const TComplexD& cellLimits) {
  const bool cellInForce = cellLimits.re != 0.0 && cellLimits.im != 0.0;
  if (!(v >= lo)) {
    v = lo;
  } else if (cellInForce && v < cellLimits.re) {
    v = cellLimits.re;
  }
  if (v > hi) {
    v = hi;
  } else if (cellInForce && v > cellLimits.im) {
    v = cellLimits.im;
  }
  return v;
}

}  // namespace halvex
