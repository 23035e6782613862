#pragma once
// The cubic spline of Forsythe, Malcolm and Moler through sample points
// with ascending x. Its end conditions match the third derivative at each
// end to that of the cubic through the first (last) four knots, so knots
// lying on a cubic give that cubic exactly, also outside the knots.
// On the interval from knot i to knot i + 1 the spline is
// Y[i] + B[i] t + C[i] t^2 + D[i] t^3 with t = u - X[i].

#include "engine/base/arrays.h"

namespace halvex {

// B, C and D get the length of X. Fewer than two knots give zeros, two a
// straight line, three the parabola through them. A repeated x divides by
// zero and gives infinite or NaN coefficients.
void SplineCoefficients(const arofdoubleM& x, const arofdoubleM& y, arofdoubleM& b,
                        arofdoubleM& c, arofdoubleM& d);

// The spline at U; before the first knot the first cubic goes on, after the
// last the end coefficients are used. Needs at least one knot.
double SplineEvaluate(const arofdoubleM& x, const arofdoubleM& y, const arofdoubleM& b,
                      const arofdoubleM& c, const arofdoubleM& d, double u);

// SplineEvaluate of freshly computed coefficients.
double SplineInterp(const arofdoubleM& x, const arofdoubleM& y, double u);

}  // namespace halvex
