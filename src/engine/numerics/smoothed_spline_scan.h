#pragma once
// The one-dimensional minimum search of the mesh inversion's regularisation
// and step-length searches: a few samples of the (logarithmic) objective
// are smoothed with a three-point filter, a cubic spline is laid through the
// smoothed values, and the spline is scanned at equal steps. Smoothing keeps
// one noisy trial (a solve that stalled in single precision) from pulling
// the choice to itself; the spline lets the choice fall between samples.

#include "engine/base/arrays.h"

namespace halvex {

// (2 y0 + y1) / 3 at the first sample, (y[i-1] + 2 y[i] + y[i+1]) / 4 inside,
// (2 y[n-1] + y[n-2]) / 3 at the last. Needs at least two samples; fewer are
// returned unchanged.
arofdoubleM SmoothSamples(const arofdoubleM& y);

// The t among lo + m (hi - lo) / steps, m = 0 .. steps, at which the spline
// through (x, y) is smallest. A point wins only when strictly smaller than
// the best so far (which starts at 1e19), so of equal values the first
// wins; when none is below 1e19 (all not a number, say) the result is lo.
double SplineScanMinimum(const arofdoubleM& x, const arofdoubleM& y, double lo, double hi, int steps);

}  // namespace halvex
