/*
 * Replaces the frequent TX87Vector operations with four-lane versions built on packed::Lanes.
 * Element-wise operations go through EachPacked (x op= v) or EachPackedAB (x = a op b). Both step
 * through whole groups of four and merge a partial last group under a LeadingLanes mask. Sum and
 * Dot go through SumPacked, and DistSqr has its own single-accumulator loop. Operations not
 * defined here, such as Scale, SumAbs or Sqr, stay with the element-by-element form. On the SSE
 * build every Data() pointer must be 16-byte aligned, because groups start at multiples of four
 * floats and are loaded aligned.
 */
#include "engine/vectors/sse_vector.h"

#include "engine/vectors/packed_lanes.h"

namespace halvex {

namespace {

using packed::Lanes;
using packed::Load;

// x[i] = f(x[i], v[i]) in groups of four. The last group, when Count() is
// not a multiple of four, is computed whole (the slots exist: operands have
// at least this capacity) but only its leading lanes are stored, so the
// spare slots keep their zeros whatever f makes of them.
template <class F>
void EachPacked(TFVector& x, const TFVector& v, F f) {
  float* out = x.Data();
  const float* in = v.Data();
  const int n = x.Count();
  // Rounds n down to a multiple of four. For example, n = 10 gives whole = 8 and a last group of
  // 2.
  const int whole = n & ~3;
  for (int i = 0; i < whole; i += 4) packed::Store(out + i, f(Load(out + i), Load(in + i)));
  if (whole < n) {
    // old is both the first operand of f and the fallback for masked lanes. With n = 10,
    // LeadingLanes(2) keeps f's results for slots 8 and 9 and restores slots 10 and 11.
    const Lanes old = Load(out + whole);
    packed::Store(out + whole, packed::Select(packed::LeadingLanes(n - whole), f(old, Load(in + whole)), old));
  }
}

// x[i] = f(a[i], b[i]), with the same treatment of the last group.
template <class F>
void EachPackedAB(TFVector& x, const TFVector& a, const TFVector& b, F f) {
  float* out = x.Data();
  const float* pa = a.Data();
  const float* pb = b.Data();
  const int n = x.Count();
  const int whole = n & ~3;
  for (int i = 0; i < whole; i += 4) packed::Store(out + i, f(Load(pa + i), Load(pb + i)));
  if (whole < n) {
    // Here old is only the fallback; f reads a and b for all four slots, spare ones included.
    const Lanes old = Load(out + whole);
    packed::Store(out + whole, packed::Select(packed::LeadingLanes(n - whole), f(Load(pa + whole), Load(pb + whole)), old));
  }
}

// Sum of the lanes of term(i) over n elements. Sixteen slots per pass go
// to two accumulators so that consecutive packed additions are independent;
// the terms of a last partial group are masked to zero beyond n.
template <class F>
float SumPacked(int n, F term) {
  Lanes first = packed::Zero();
  Lanes second = packed::Zero();
  const int whole = n & ~3;
  int i = 0;
  // Example with n = 37: whole = 36, this loop runs at i = 0 and 16, the next loop at i = 32, and
  // only the first lane of term(36) is kept.
  for (; i + 16 <= whole; i += 16) {
    first = first + term(i);
    second = second + term(i + 4);
    first = first + term(i + 8);
    second = second + term(i + 12);
  }
  for (; i < whole; i += 4) first = first + term(i);
  // And zeroes the lanes past n bit by bit, so a NaN or infinity there adds +0 instead of spoiling
  // the sum; multiplying by zero would not do this.
  if (whole < n) first = first + packed::And(packed::LeadingLanes(n - whole), term(whole));
  // The order of additions differs from GroupSum's, so Sum and Dot can differ from the
  // element-by-element results in the last bits.
  return packed::HorizontalSum(first + second);
}

}  // namespace

void TSSEVector::Add(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, [](Lanes a, Lanes b) { return a + b; });
}

void TSSEVector::Sub(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, [](Lanes a, Lanes b) { return a - b; });
}

void TSSEVector::Mul(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, [](Lanes a, Lanes b) { return a * b; });
}

void TSSEVector::Divide(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, [](Lanes a, Lanes b) { return a / b; });
}

void TSSEVector::Sqrt(const TFVector& v) {
  RequireOperand(v);
  // Unary operations ignore the first operand, the current x, and write f(v).
  EachPacked(*this, v, [](Lanes, Lanes b) { return packed::Sqrt(b); });
}

void TSSEVector::Reciprocal(const TFVector& v) {
  RequireOperand(v);
  // On the SSE build this is the approximate instruction, not 1/x.
  EachPacked(*this, v, [](Lanes, Lanes b) { return packed::Reciprocal(b); });
}

void TSSEVector::RSqrt(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, [](Lanes, Lanes b) { return packed::RSqrt(b); });
}

void TSSEVector::MaxV(const TFVector& v) {
  RequireOperand(v);
  // x is passed as the first operand, so where either lane is NaN, v's lane is stored, as in the
  // element-by-element Greater.
  EachPacked(*this, v, packed::Max);
}

void TSSEVector::MinV(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, packed::Min);
}

void TSSEVector::AndBits(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, packed::And);
}

void TSSEVector::OrBits(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, packed::Or);
}

void TSSEVector::XorBits(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, packed::Xor);
}

void TSSEVector::CmpGT(const TFVector& v) {
  RequireOperand(v);
  // Leaves lanes of all ones or zero in x, for use with the bit operations.
  EachPacked(*this, v, packed::CmpGT);
}

void TSSEVector::CmpLT(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, packed::CmpLT);
}

void TSSEVector::CmpEQ(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, packed::CmpEQ);
}

void TSSEVector::CmpGE(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, packed::CmpGE);
}

void TSSEVector::CmpLE(const TFVector& v) {
  RequireOperand(v);
  EachPacked(*this, v, packed::CmpLE);
}

void TSSEVector::AddSquares(const TFVector& v) {
  RequireOperand(v);
  // b * b is rounded to float before the add, whereas the element-by-element form squares in
  // double.
  EachPacked(*this, v, [](Lanes a, Lanes b) { return a + b * b; });
}

float TSSEVector::Sum() const {
  const float* x = Data();
  // Each term loads four floats from i; SumPacked keeps only the lanes below Count().
  return SumPacked(Count(), [x](int i) { return Load(x + i); });
}

float TSSEVector::Dot(const TFVector& v) const {
  RequireOperand(v);
  const float* x = Data();
  const float* y = v.Data();
  return SumPacked(Count(), [x, y](int i) { return Load(x + i) * Load(y + i); });
}

void TSSEVector::AddAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  // a, b and x advance in step over the same indices, so any of them may be the same vector.
  EachPackedAB(*this, a, b, [](Lanes p, Lanes q) { return p + q; });
}

void TSSEVector::SubAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachPackedAB(*this, a, b, [](Lanes p, Lanes q) { return p - q; });
}

void TSSEVector::MulAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachPackedAB(*this, a, b, [](Lanes p, Lanes q) { return p * q; });
}

void TSSEVector::DivideAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachPackedAB(*this, a, b, [](Lanes p, Lanes q) { return p / q; });
}

void TSSEVector::MaxAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachPackedAB(*this, a, b, packed::Max);
}

void TSSEVector::MinAB(const TFVector& a, const TFVector& b) {
  RequireOperand(a);
  RequireOperand(b);
  EachPackedAB(*this, a, b, packed::Min);
}

void TSSEVector::Lerp(const TFVector& v, float t) {
  RequireOperand(v);
  // t is splatted once, outside the loop.
  const Lanes factor = packed::Splat(t);
  EachPacked(*this, v, [factor](Lanes a, Lanes b) { return a + (b - a) * factor; });
}

float TSSEVector::DistSqr(const TFVector& v) const {
  RequireOperand(v);
  const float* x = Data();
  const float* y = v.Data();
  Lanes total = packed::Zero();
  const int n = Count();
  // Same tail handling as SumPacked, but with one accumulator, so the sum is rounded in a
  // different order from Dot.
  const int whole = n & ~3;
  for (int i = 0; i < whole; i += 4) {
    const Lanes d = Load(x + i) - Load(y + i);
    total = total + d * d;
  }
  if (whole < n) {
    const Lanes d = Load(x + whole) - Load(y + whole);
    total = total + packed::And(packed::LeadingLanes(n - whole), d * d);
  }
  return packed::HorizontalSum(total);
}

}  // namespace halvex
