/*
 * Builds and evaluates a piecewise cubic through the knots. SplineCoefficients handles fewer than
 * three knots itself and passes the rest to CubicCoefficients. That function sets up a tridiagonal
 * system with the interval widths in D, solves it in place and turns the result into per-interval
 * coefficients. SplineEvaluate reads B, C and D by interval, and SplineInterp does both steps for
 * one point.
 */
#include "engine/numerics/cubic_spline.h"

#include <cstddef>

namespace halvex {
namespace {

// The natural boundary (zero) replaced by the third differences of the end
// knots, scaled to the end intervals; needs at least four knots.
void SetEndConditions(const arofdoubleM& x, arofdoubleM& c, const arofdoubleM& d, int n) {
  // C[1] / (x2 - x0) is the second divided difference of knots 0..2, so this difference, divided
  // by x3 - x0 below, is the third divided difference of the first four knots.
  c[0] = c[2] / (x[3] - x[1]) - c[1] / (x[2] - x[0]);
  c[n - 1] = c[n - 2] / (x[n - 1] - x[n - 3]) - c[n - 3] / (x[n - 2] - x[n - 4]);
  c[0] = c[0] * d[0] * d[0] / (x[3] - x[0]);
  c[n - 1] = -c[n - 1] * d[n - 2] * d[n - 2] / (x[n - 1] - x[n - 4]);
}

// Tridiagonal system for the second-derivative terms: B the diagonal, D the
// off-diagonal, C the right-hand side and then the solution.
void SolveTridiagonal(arofdoubleM& b, arofdoubleM& c, const arofdoubleM& d, int n) {
  // Forward elimination without pivoting: every B[i] it produces must be non-zero.
  for (int i = 1; i < n; ++i) {
    const double t = d[i - 1] / b[i - 1];
    b[i] = b[i] - t * d[i - 1];
    c[i] = c[i] - t * c[i - 1];
  }
  // Back substitution leaves the solution in C, overwriting the right-hand side.
  c[n - 1] = c[n - 1] / b[n - 1];
  for (int i = n - 2; i >= 0; --i) c[i] = (c[i] - d[i] * c[i + 1]) / b[i];
}

void CubicCoefficients(const arofdoubleM& x, const arofdoubleM& y, arofdoubleM& b,
                       arofdoubleM& c, arofdoubleM& d, int n) {
  d[0] = x[1] - x[0];
  c[1] = (y[1] - y[0]) / d[0];
  // C[i] first holds the slope of interval i - 1 and then becomes the slope difference at knot i.
  for (int i = 1; i <= n - 2; ++i) {
    d[i] = x[i + 1] - x[i];
    b[i] = 2.0 * (d[i - 1] + d[i]);
    c[i + 1] = (y[i + 1] - y[i]) / d[i];
    c[i] = c[i + 1] - c[i];
  }
  b[0] = -d[0];
  b[n - 1] = -d[n - 2];
  c[0] = 0.0;
  c[n - 1] = 0.0;
  if (n > 3) SetEndConditions(x, c, d, n);
  SolveTridiagonal(b, c, d, n);
  // The last slope is taken from the final interval, since the loop below only reaches index n -
  // 2.
  b[n - 1] = (y[n - 1] - y[n - 2]) / d[n - 2] + d[n - 2] * (c[n - 2] + 2.0 * c[n - 1]);
  for (int i = 0; i <= n - 2; ++i) {
    b[i] = (y[i + 1] - y[i]) / d[i] - d[i] * (c[i + 1] + 2.0 * c[i]);
    d[i] = (c[i + 1] - c[i]) / d[i];
    c[i] = 3.0 * c[i];
  }
  c[n - 1] = 3.0 * c[n - 1];
  // Copying D keeps a finite cubic term for u beyond the last knot, where the search picks index n
  // - 1.
  d[n - 1] = d[n - 2];
}

}  // namespace

void SplineCoefficients(const arofdoubleM& x, const arofdoubleM& y, arofdoubleM& b,
                        arofdoubleM& c, arofdoubleM& d) {
  const int n = x.Length();
  b = arofdoubleM(x.size());
  c = arofdoubleM(x.size());
  d = arofdoubleM(x.size());
  // Below two knots, B, C and D keep their freshly constructed contents.
  if (n < 2) return;
  if (n == 2) {
    b[0] = b[1] = (y[1] - y[0]) / (x[1] - x[0]);
    return;
  }
  CubicCoefficients(x, y, b, c, d, n);
}

double SplineEvaluate(const arofdoubleM& x, const arofdoubleM& y, const arofdoubleM& b,
                      const arofdoubleM& c, const arofdoubleM& d, double u) {
  std::ptrdiff_t lo = 0;
  std::ptrdiff_t hi = x.Length();
  // Finds the largest lo with x[lo] <= u, or 0 when u is below x[1]. For x = {0,1,2,3} and u =
  // 2.5, mid 2 sets lo = 2 and mid 3 sets hi = 3, giving t = 0.5.
  while (hi > lo + 1) {
    const std::ptrdiff_t mid = (lo + hi) / 2;
    if (u < x[mid]) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  const double t = u - x[lo];
  // Horner form of y + b t + c t^2 + d t^3.
  return ((d[lo] * t + c[lo]) * t + b[lo]) * t + y[lo];
}

double SplineInterp(const arofdoubleM& x, const arofdoubleM& y, double u) {
  arofdoubleM b;
  arofdoubleM c;
  arofdoubleM d;
  SplineCoefficients(x, y, b, c, d);
  return SplineEvaluate(x, y, b, c, d, u);
}

}  // namespace halvex
