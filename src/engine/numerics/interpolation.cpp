/*
 * Linear interpolation over tables given either as complex points or as two arrays. Each entry
 * point wraps its storage in index lambdas. FirstKnotNotBelow scans forward for the bracketing
 * knot, and InterpolateAt clamps at the ends or blends the two neighbours through LinInterp2.
 * InterpArray carries the knot index from one query to the next.
 */
#include "engine/numerics/interpolation.h"

#include <cstddef>

namespace halvex {
namespace {

// The first knot at or after X, searching on from Start; the knot count when
// X lies after the last knot.
template <class KnotXAt>
std::size_t FirstKnotNotBelow(std::size_t count, KnotXAt knotX, double x, std::size_t start) {
  // Linear scan with a strict test. For knots x = {0,2,4} and x = 3, it passes 0 and 2 and stops
  // at k = 2; for x = 2 it stops at k = 1.
  std::size_t k = start;
  while (k < count && x > knotX(k)) ++k;
  return k;
}

// The clamped linear value at X with K from the search above.
template <class KnotXAt, class KnotYAt>
double InterpolateAt(std::size_t count, KnotXAt knotX, KnotYAt knotY, double x, std::size_t k) {
  // An x at or below the first knot gives the first y.
  if (k == 0) return knotY(0);
  if (k == count) return knotY(count - 1);
  // With y = {10,20,40} and k = 2, x = 3 gives 20 + 0.5 * 20 = 30.
  return LinInterp2(x, knotX(k - 1), knotX(k), knotY(k - 1), knotY(k));
}

}  // namespace

double LinInterp2(double x, double x1, double x2, double y1, double y2) {
  // Equal abscissae return y1 instead of dividing by zero.
  if (x1 == x2) return y1;
  return y1 + (x - x1) / (x2 - x1) * (y2 - y1);
}

double InterpPoints(const arofcomplexM& points, double x) {
  auto knotX = [&](std::size_t i) { return points[static_cast<std::ptrdiff_t>(i)].re; };
  auto knotY = [&](std::size_t i) { return points[static_cast<std::ptrdiff_t>(i)].im; };
  const std::size_t k = FirstKnotNotBelow(points.size(), knotX, x, 0);
  return InterpolateAt(points.size(), knotX, knotY, x, k);
}

double InterpValue(const arofdoubleM& knotX, const arofdoubleM& knotY, double x) {
  auto atX = [&](std::size_t i) { return knotX[static_cast<std::ptrdiff_t>(i)]; };
  auto atY = [&](std::size_t i) { return knotY[static_cast<std::ptrdiff_t>(i)]; };
  const std::size_t k = FirstKnotNotBelow(knotX.size(), atX, x, 0);
  return InterpolateAt(knotX.size(), atX, atY, x, k);
}

arofdoubleM InterpArray(const arofdoubleM& x, const arofdoubleM& knotX, const arofdoubleM& knotY) {
  auto atX = [&](std::size_t i) { return knotX[static_cast<std::ptrdiff_t>(i)]; };
  auto atY = [&](std::size_t i) { return knotY[static_cast<std::ptrdiff_t>(i)]; };
  arofdoubleM result(x.size());
  // k is kept across iterations, so the knots are scanned only once over the whole array.
  std::size_t k = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    k = FirstKnotNotBelow(knotX.size(), atX, x.data()[i], k);
    result.data()[i] = InterpolateAt(knotX.size(), atX, atY, x.data()[i], k);
  }
  return result;
}

TComplexD MakePoint(double x, double y) { return TComplexD{x, y}; }

}  // namespace halvex
