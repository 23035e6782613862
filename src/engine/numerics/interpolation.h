#pragma once
// Piecewise-linear interpolation of tables with ascending x (a repeated x is
// allowed), clamped to the first and last y outside the table.

#include "engine/base/arrays.h"

namespace halvex {

// Y1 + (X - X1) / (X2 - X1) * (Y2 - Y1); Y1 when X1 = X2.
double LinInterp2(double x, double x1, double x2, double y1, double y2);

// The y at X of the points (re = x, im = y); at least one point.
double InterpPoints(const arofcomplexM& points, double x);

// The same over a pair of arrays of equal length; at least one knot.
double InterpValue(const arofdoubleM& knotX, const arofdoubleM& knotY, double x);

// The interpolated value at each X[i]. X should ascend: the knot search goes
// on from where the previous X ended, so the knots are swept once; a value
// below its predecessor is taken on the predecessor's segment.
arofdoubleM InterpArray(const arofdoubleM& x, const arofdoubleM& knotX, const arofdoubleM& knotY);

TComplexD MakePoint(double x, double y);

}  // namespace halvex
