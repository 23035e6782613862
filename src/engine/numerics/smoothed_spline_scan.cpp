/*
 * Smooths a short series of samples with a fixed three-point weighting. It also finds where a
 * spline laid through given samples is smallest, by evaluating the spline at equally spaced
 * points. The spline comes from the cubic_spline functions.
 */
#include "engine/numerics/smoothed_spline_scan.h"

#include "engine/numerics/cubic_spline.h"

namespace halvex {

arofdoubleM SmoothSamples(const arofdoubleM& y) {
  const int n = y.Length();
  if (n < 2) return y;
  arofdoubleM s(y.size());
  s[0] = (2.0 * y[0] + y[1]) / 3.0;
  // For y = {0,4,0}: s = {4/3, 2, 4/3}.
  for (int i = 1; i < n - 1; ++i) s[i] = (y[i - 1] + 2.0 * y[i] + y[i + 1]) / 4.0;
  s[n - 1] = (2.0 * y[n - 1] + y[n - 2]) / 3.0;
  return s;
}

double SplineScanMinimum(const arofdoubleM& x, const arofdoubleM& y, double lo, double hi, int steps) {
  arofdoubleM b, c, d;
  SplineCoefficients(x, y, b, c, d);
  // Any finite value below 1e19 replaces this start.
  double best = 1e19;
  double bestT = lo;
  for (int m = 0; m <= steps; ++m) {
    // With lo = 0, hi = 1 and steps = 4, t runs 0, 0.25, 0.5, 0.75, 1.
    const double t = lo + m * (hi - lo) / steps;
    const double value = SplineEvaluate(x, y, b, c, d, t);
    if (value < best) {
      best = value;
      bestT = t;
    }
  }
  return bestT;
}

}  // namespace halvex
