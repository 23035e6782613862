/*
 * Implements each TX87Vector operation element by element on the raw Data() arrays. Three
 * templates do the looping: Each for x[i] = f(x[i], v[i]), EachAB for x[i] = f(a[i], b[i]), and
 * GroupSum for reductions; IndexOfBest serves the max and min searches. Arithmetic widens to
 * double, computes, and rounds once to float. Bit operations and comparisons work on the 32-bit
 * patterns. Every loop runs over this vector's Count(), so operands are read at the same indices
 * and need at least that many elements.
 */
#include "engine/vectors/x87_vector.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace halvex {

namespace {

// The pattern of a set comparison lane: all 32 bits on.
constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

// Mask(true) is a float whose bits are all ones, which is a NaN in arithmetic, as the packed
// compare lanes are.
float Mask(bool set) { return std::bit_cast<float>(set ? kAllBits : 0u); }

template <class F>
float BitsOf(float a, float b, F op) {
  // bit_cast copies the bit patterns exactly, so no float conversion alters a NaN or negative zero
  // on the way in or out.
  return std::bit_cast<float>(op(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)));
}

// x[i] = f(x[i], v[i]) over the elements of x.
template <class F>
void Each(TFVector& x, const TFVector& v, F f) {
  float* out = x.Data();
  const float* in = v.Data();
  const int n = x.Count();
  // x may also be v, because each element is read before it is written, at the same index.
  for (int i = 0; i < n; ++i) out[i] = f(out[i], in[i]);
}

// x[i] = f(a[i], b[i]) over the elements of x.
template <class F>
void EachAB(TFVector& x, const TFVector& a, const TFVector& b, F f) {
  float* out = x.Data();
  const float* pa = a.Data();
  const float* pb = b.Data();
  const int n = x.Count();
  // a or b may be x itself for the same reason as in Each.
  for (int i = 0; i < n; ++i) out[i] = f(pa[i], pb[i]);
}

// Sum of term(i) over n elements: each group of four is added in double
// precision, then rounded into the single-precision running total.
template <class F>
float GroupSum(int n, F term) {
  float total = 0.0f;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    // term returns double, so the four terms add in double and are rounded into total once. With n
    // = 6, elements 0 to 3 form one group, and elements 4 and 5 are each rounded separately in the
    // next loop.
    const double group = term(i) + term(i + 1) + term(i + 2) + term(i + 3);
    total = static_cast<float>(total + group);
  }
  for (; i < n; ++i) total = static_cast<float>(total + term(i));
  return total;
}

// Index of the first element whose key beats every earlier one; -1 if none.
template <class Better>
int IndexOfBest(const float* x, int n, Better better) {
  // An empty vector gives -1; the value methods map that to 0.0f.
  if (n == 0) return -1;
  int best = 0;
  // The strict comparison keeps the first of equal keys, so {3, 5, 5} gives 1. A NaN never wins,
  // and a NaN at index 0 is never displaced, because every comparison against it is false.
  for (int i = 1; i < n; ++i)
    if (better(x[i], x[best])) best = i;
  return best;
}

// When either value is NaN these return b, as the packed Max and Min do.
float Greater(float a, float b) { return a > b ? a : b; }
float Lesser(float a, float b) { return a < b ? a : b; }

}  // namespace

void TX87Vector::Add(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return static_cast<float>(double{a} + b); });
}

void TX87Vector::Sub(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return static_cast<float>(double{a} - b); });
}

void TX87Vector::Mul(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return static_cast<float>(double{a} * b); });
}

void TX87Vector::Divide(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return static_cast<float>(double{a} / b); });
}

void TX87Vector::Sqrt(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float, float b) { return static_cast<float>(std::sqrt(double{b})); });
}

void TX87Vector::Reciprocal(const TFVector& v) {
  RequireOperand(v);
  // Exact reciprocal in double, whereas the SSE override is approximate.
  Each(*this, v, [](float, float b) { return static_cast<float>(1.0 / b); });
}

void TX87Vector::RSqrt(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float, float b) { return static_cast<float>(1.0 / std::sqrt(double{b})); });
}

void TX87Vector::MaxV(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, Greater);
}

void TX87Vector::MinV(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, Lesser);
}

void TX87Vector::AndBits(const TFVector& v) {
  RequireOperand(v);
  // The generic lambda receives the two uint32 patterns from BitsOf.
  Each(*this, v, [](float a, float b) { return BitsOf(a, b, [](auto p, auto q) { return p & q; }); });
}

void TX87Vector::OrBits(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return BitsOf(a, b, [](auto p, auto q) { return p | q; }); });
}

void TX87Vector::XorBits(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return BitsOf(a, b, [](auto p, auto q) { return p ^ q; }); });
}

void TX87Vector::CmpGT(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return Mask(a > b); });
}

void TX87Vector::CmpLT(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return Mask(a < b); });
}

void TX87Vector::CmpEQ(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return Mask(a == b); });
}

void TX87Vector::CmpGE(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return Mask(a >= b); });
}

void TX87Vector::CmpLE(const TFVector& v) {
  RequireOperand(v);
  Each(*this, v, [](float a, float b) { return Mask(a <= b); });
}

void TX87Vector::AddSquares(const TFVector& v) {
  RequireOperand(v);
  // b is squared in double before the add; the packed override squares in float.
  Each(*this, v, [](float a, float b) { return static_cast<float>(a + double{b} * b); });
}

float TX87Vector::Sum() const {
  const float* x = Data();
  return GroupSum(Count(), [x](int i) { return double{x[i]}; });
}

float TX87Vector::SumAbs() const {
  const float* x = Data();
  // The absolute value is taken in double, so GroupSum adds magnitudes.
  return GroupSum(Count(), [x](int i) { return std::fabs(double{x[i]}); });
}

float TX87Vector::Dot(const TFVector& v) const {
  RequireOperand(v);
  const float* x = Data();
  const float* y = v.Data();
  return GroupSum(Count(), [x, y](int i) { return double{x[i]} * y[i]; });
}

float TX87Vector::MaxValue() const {
  const int i = IndexOfMax();
  // An empty vector returns 0.0f, which is indistinguishable from a vector whose maximum is 0.
  return i < 0 ? 0.0f : Data()[i];
}

float TX87Vector::MaxAbs() const {
  const float* x = Data();
  // Returns the magnitude, not the signed element: {-7, 3} gives 7.
  return Count() == 0 ? 0.0f
                      : std::fabs(x[IndexOfBest(x, Count(), [](float a, float b) { return std::fabs(a) > std::fabs(b); })]);
}

int TX87Vector::IndexOfMax() const {
  return IndexOfBest(Data(), Count(), [](float a, float b) { return a > b; });
}

float TX87Vector::MinValue() const {
  const int i = IndexOfMin();
  return i < 0 ? 0.0f : Data()[i];
}

float TX87Vector::MinAbs() const {
  const float* x = Data();
  return Count() == 0 ? 0.0f
                      : std::fabs(x[IndexOfBest(x, Count(), [](float a, float b) { return std::fabs(a) < std::fabs(b); })]);
}

int TX87Vector::IndexOfMin() const {
  return IndexOfBest(Data(), Count(), [](float a, float b) { return a < b; });
}

// Sum is virtual, so on a TSSEVector this divides the packed sum. An empty vector returns 0
// instead of dividing by zero.
float TX87Vector::Mean() const { return Count() == 0 ? 0.0f : static_cast<float>(double{Sum()} / Count()); }

void TX87Vector::Scale(float s) {
  float* x = Data();
  for (int i = 0; i < Count(); ++i) x[i] = static_cast<float>(double{x[i]} * s);
}

void TX87Vector::AddAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachAB(*this, a, b, [](float p, float q) { return static_cast<float>(double{p} + q); });
}

// The int is ignored; the result equals AddAB, as with the other ...AB2 methods.
void TX87Vector::AddAB2(const TFVector& a, const TFVector& b, int) { AddAB(a, b); }

void TX87Vector::SubAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachAB(*this, a, b, [](float p, float q) { return static_cast<float>(double{p} - q); });
}

void TX87Vector::SubAB2(const TFVector& a, const TFVector& b, int) { SubAB(a, b); }

void TX87Vector::MulAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachAB(*this, a, b, [](float p, float q) { return static_cast<float>(double{p} * q); });
}

void TX87Vector::MulAB2(const TFVector& a, const TFVector& b, int) { MulAB(a, b); }

void TX87Vector::DivideAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachAB(*this, a, b, [](float p, float q) { return static_cast<float>(double{p} / q); });
}

void TX87Vector::DivideAB2(const TFVector& a, const TFVector& b, int) { DivideAB(a, b); }

void TX87Vector::Sqr(const TFVector& v) {
  RequireOperand(v);
  // Writes v squared into x; the packed class does not override this.
  Each(*this, v, [](float, float b) { return static_cast<float>(double{b} * b); });
}

void TX87Vector::MaxAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachAB(*this, a, b, Greater);
}

void TX87Vector::MaxAB2(const TFVector& a, const TFVector& b, int) { MaxAB(a, b); }

void TX87Vector::MinAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachAB(*this, a, b, Lesser);
}

void TX87Vector::MinAB2(const TFVector& a, const TFVector& b, int) { MinAB(a, b); }

void TX87Vector::AddScalar(float s) {
  float* x = Data();
  for (int i = 0; i < Count(); ++i) x[i] = static_cast<float>(double{x[i]} + s);
}

void TX87Vector::LinComb(const TFVector& a, const TFVector& b, float sa, float sb) {
  RequireOperand(a);
  RequireOperand(b);
  // Both products and their sum are computed in double and rounded once.
  EachAB(*this, a, b, [sa, sb](float p, float q) { return static_cast<float>(double{sa} * p + double{sb} * q); });
}

void TX87Vector::AddScaled(const TFVector& v, float s) {
  RequireOperand(v);
  Each(*this, v, [s](float a, float b) { return static_cast<float>(a + double{s} * b); });
}

void TX87Vector::Lerp(const TFVector& v, float t) {
  RequireOperand(v);
  // Example: a = 2, b = 6, t = 0.25 gives 2 + 4 * 0.25 = 3. A t outside 0 to 1 extrapolates.
  Each(*this, v, [t](float a, float b) { return static_cast<float>(a + (double{b} - a) * t); });
}

void TX87Vector::LerpAB(const TFVector& a, const TFVector& b, float t) {
  RequireOperand(a);
  RequireOperand(b);
  EachAB(*this, a, b, [t](float p, float q) { return static_cast<float>(p + (double{q} - p) * t); });
}

float TX87Vector::SumSqr() const {
  const float* x = Data();
  return GroupSum(Count(), [x](int i) { return double{x[i]} * x[i]; });
}

float TX87Vector::DistL1(const TFVector& v) const {
  RequireOperand(v);
  const float* x = Data();
  const float* y = v.Data();
  // The difference is taken in double before fabs, so it is not rounded to float first.
  return GroupSum(Count(), [x, y](int i) { return std::fabs(double{x[i]} - y[i]); });
}

float TX87Vector::DistSqr(const TFVector& v) const {
  RequireOperand(v);
  const float* x = Data();
  const float* y = v.Data();
  return GroupSum(Count(), [x, y](int i) {
    // The difference is squared in double, so the square is not rounded to float before it is
    // added.
    const double d = double{x[i]} - y[i];
    return d * d;
  });
}

}  // namespace halvex
