/*
 * Checks the cubic spline routines. SplineCoefficients gives per-knot b, c and d for the piece y +
 * h(b + h(c + h d)), SplineEvaluate reads them, and SplineInterp evaluates from the knots alone.
 * The tests cover exact cubics, short knot lists, smooth joins and repeated x.
 */
#include "engine/numerics/cubic_spline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvex {
namespace {

double Cubic(double u) { return 0.5 * u * u * u - 2 * u * u + 3 * u - 1; }
double Parabola(double u) { return 2 * u * u - u + 4; }

arofdoubleM Sample(const arofdoubleM& x, double (*f)(double)) {
  arofdoubleM y(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) y[static_cast<std::ptrdiff_t>(i)] = f(x[static_cast<std::ptrdiff_t>(i)]);
  return y;
}

TEST(Spline, KnotsOnACubicGiveThatCubicInsideAndOutside) {
  // Uneven spacing, as in the logarithmic scans of the regularisation search.
  const arofdoubleM x{-1, 0.5, 1, 2.5, 3, 4.2, 6};
  const arofdoubleM y = Sample(x, Cubic);
  // u runs from -3 to about 8 in steps of 0.37, so points before the first knot and after the last
  // are checked as well.
  for (double u = -3; u <= 8; u += 0.37) EXPECT_NEAR(SplineInterp(x, y, u), Cubic(u), 1e-9) << u;
  const arofdoubleM four{0, 1, 3, 4};
  const arofdoubleM fourY = Sample(four, Cubic);
  for (double u : {-2.0, 0.3, 2.0, 3.9, 7.0}) EXPECT_NEAR(SplineInterp(four, fourY, u), Cubic(u), 1e-9);
}

TEST(Spline, FewKnotsGiveParabolaLineOrZeros) {
  const arofdoubleM x3{1, 2, 4};
  const arofdoubleM y3 = Sample(x3, Parabola);
  for (double u : {-1.0, 1.5, 3.0, 6.0}) EXPECT_NEAR(SplineInterp(x3, y3, u), Parabola(u), 1e-9) << u;
  // Two knots give the line through (1, 2) and (3, 6), of slope 2, so x = 5 gives 2 + 2·4 = 10.
  EXPECT_DOUBLE_EQ(SplineInterp(arofdoubleM{1, 3}, arofdoubleM{2, 6}, 5), 10);
  arofdoubleM b, c, d;
  SplineCoefficients(arofdoubleM{1, 3}, arofdoubleM{2, 6}, b, c, d);
  EXPECT_EQ(b, (arofdoubleM{2, 2}));
  EXPECT_EQ(c, (arofdoubleM{0, 0}));
  // A single knot gives zero slope and the value 7 everywhere.
  SplineCoefficients(arofdoubleM{5}, arofdoubleM{7}, b, c, d);
  EXPECT_EQ(b, (arofdoubleM{0}));
  EXPECT_EQ(SplineEvaluate(arofdoubleM{5}, arofdoubleM{7}, b, c, d, 9), 7);
}

TEST(Spline, PassesThroughEveryKnotOfArbitraryData) {
  const arofdoubleM x{0, 1, 2, 3.5, 4, 6};
  const arofdoubleM y{3, -1, 4, 1, 5, -9};
  arofdoubleM b, c, d;
  SplineCoefficients(x, y, b, c, d);
  ASSERT_EQ(b.size(), x.size());
  for (std::ptrdiff_t i = 0; i < x.Length(); ++i) EXPECT_NEAR(SplineEvaluate(x, y, b, c, d, x[i]), y[i], 1e-12);
  // Continuous value, slope and curvature where two pieces meet.
  for (std::ptrdiff_t i = 1; i + 1 < x.Length(); ++i) {
    const double h = x[i] - x[i - 1];
    EXPECT_NEAR(y[i - 1] + h * (b[i - 1] + h * (c[i - 1] + h * d[i - 1])), y[i], 1e-9);
    // At the end h of a piece, its slope is b + 2ch + 3dh² and its half-curvature is c + 3dh;
    // these must equal the next knot's b and c.
    EXPECT_NEAR(b[i - 1] + h * (2 * c[i - 1] + 3 * h * d[i - 1]), b[i], 1e-9);
    EXPECT_NEAR(c[i - 1] + 3 * h * d[i - 1], c[i], 1e-9);
  }
}

TEST(Spline, RepeatedXGivesNumbersNotErrors) {
  const double value = SplineInterp(arofdoubleM{0, 1, 1, 2}, arofdoubleM{0, 1, 2, 3}, 0.5);
  EXPECT_FALSE(std::isfinite(value));
}

}  // namespace
}  // namespace halvex
