/*
 * Plain loops over the engine's array types, mostly building new arrays rather than changing their
 * input. The extreme finders share one template: Extreme gives one array's extreme, and Extreme2D
 * compares the columns' extremes with the same Better test. Loops reach elements through data()
 * once their bounds are fixed by size(), which skips the per-index check.
 */
#include "engine/base/array_utils.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/no_value.h"

namespace halvex {
namespace {

// A maximum starts from -1e20, so any value above it replaces it; the minimum mirrors this.
constexpr double kNoMaximum = -1e20;
constexpr double kNoMinimum = 1e20;

template <class Array>
Array DeleteAt(const Array& src, int index) {
  // Checked before clamping, since size() - 1 of an empty array would wrap.
  if (src.empty() || index < 0) throw IndexError(index, static_cast<long long>(src.size()));
  // An index past the end is clamped: with three elements, index 7 removes element 2.
  const std::size_t removed = std::min(static_cast<std::size_t>(index), src.size() - 1);
  Array result;
  result.reserve(src.size() - 1);
  for (std::size_t i = 0; i < src.size(); ++i) {
    if (i != removed) result.push_back(src.data()[i]);
  }
  return result;
}

// The extreme of one array: element 0 is taken as it stands, later ones
// only when Better than the running value.
template <class Better>
double Extreme(const arofdoubleM& values, double none, Better better) {
  double result = none;
  if (values.empty()) return result;
  const double* v = values.data();
  // When element 0 is NoValue or NaN the sentinel stays and later values compete with it, so
  // {NoValue, 3, 5} gives 5 as the maximum.
  if (!IsNoValue(v[0])) result = v[0];
  for (std::size_t i = 1; i < values.size(); ++i) {
    // The NoValue test is needed because NoValue, 123456789, beats most values in a maximum; NaN
    // fails every comparison anyway.
    if (better(v[i], result) && !IsNoValue(v[i])) result = v[i];
  }
  return result;
}

template <class Better>
double Extreme2D(const ararofdoubleM& values, double none, Better better) {
  double result = none;
  if (values.empty()) return result;
  // Column 0 starts the comparison even when it gives the sentinel, which any real value in a
  // later column beats.
  result = Extreme(values.data()[0], none, better);
  for (std::size_t c = 1; c < values.size(); ++c) {
    const double column = Extreme(values.data()[c], none, better);
    if (better(column, result)) result = column;
  }
  return result;
}

// Plain functions passed as Better to the templates.
bool Greater(double a, double b) { return a > b; }
bool Less(double a, double b) { return a < b; }

}  // namespace

arofcomplexM FlatToPoints(const arofdoubleM& flat) {
  // An odd trailing element has no partner and is dropped: five elements give two points.
  arofcomplexM points(flat.size() / 2);
  for (std::size_t i = 0; i < points.size(); ++i) {
    points.data()[i] = TComplexD{flat.data()[2 * i], flat.data()[2 * i + 1]};
  }
  return points;
}

arofdoubleM PointsToFlat(const arofcomplexM& points) {
  arofdoubleM flat(points.size() * 2);
  for (std::size_t i = 0; i < points.size(); ++i) {
    flat.data()[2 * i] = points.data()[i].re;
    flat.data()[2 * i + 1] = points.data()[i].im;
  }
  return flat;
}

void FillDouble(arofdoubleM& a, double v) { std::fill(a.begin(), a.end(), v); }

void FillDouble2D(ararofdoubleM& a, double v) {
  for (arofdoubleM& column : a) FillDouble(column, v);
}

void FillBool(arofboolM& a, BoolByte v) { std::fill(a.begin(), a.end(), v); }

void FillComplex(arofcomplexM& a, TComplexD v) { std::fill(a.begin(), a.end(), v); }

// The arrays own their elements, so a value copy is already independent.
arofdoubleM CopyDoubles(const arofdoubleM& src) { return src; }
arofintM CopyInts(const arofintM& src) { return src; }
arofboolM CopyBools(const arofboolM& src) { return src; }
arofcomplexM CopyComplex(const arofcomplexM& src) { return src; }
ararofdoubleM CopyDoubles2D(const ararofdoubleM& src) { return src; }
ararofboolM CopyBools2D(const ararofboolM& src) { return src; }
ararofcomplexM CopyComplex2D(const ararofcomplexM& src) { return src; }

arofdoubleM DeleteDoubleAt(const arofdoubleM& src, int index) { return DeleteAt(src, index); }
arofboolM DeleteBoolAt(const arofboolM& src, int index) { return DeleteAt(src, index); }

int CountValues(const arofdoubleM& values) {
  int count = 0;
  for (double v : values) {
    if (!IsNoValue(v)) ++count;
  }
  return count;
}

double MaxOfArray(const arofdoubleM& values, int /*mode*/) {
  return Extreme(values, kNoMaximum, Greater);
}

double MinOfArray(const arofdoubleM& values, int /*mode*/) {
  return Extreme(values, kNoMinimum, Less);
}

double MaxOfArray2D(const ararofdoubleM& values, int /*mode*/) {
  return Extreme2D(values, kNoMaximum, Greater);
}

double MinOfArray2D(const ararofdoubleM& values, int /*mode*/) {
  return Extreme2D(values, kNoMinimum, Less);
}

void SwapDouble(double& a, double& b) { std::swap(a, b); }
void SwapInt(int& a, int& b) { std::swap(a, b); }
void SwapComplex(TComplexD& a, TComplexD& b) { std::swap(a, b); }

arofdoubleM ExpArray(const arofdoubleM& src) {
  arofdoubleM result(src.size());
  // Nothing is skipped here: NoValue becomes infinity and NaN stays NaN.
  for (std::size_t i = 0; i < src.size(); ++i) result.data()[i] = std::exp(src.data()[i]);
  return result;
}

}  // namespace halvex
