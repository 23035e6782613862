#pragma once
// The vector the engine creates: the frequent operations (arithmetic,
// comparisons, bit operations, sums and the dot product of the
// conjugate-gradient solve) run on four packed lanes at a time, the rest are
// inherited from the element-by-element form. On x86-64 the lanes are SSE
// registers; elsewhere a portable four-lane form stands in, chosen at compile
// time. Results equal the element-by-element form within rounding, except
// Reciprocal and RSqrt, which use the processor's approximation (relative
// error up to 1.5 * 2^-12).

#include "engine/vectors/x87_vector.h"

namespace halvex {

class TSSEVector : public TX87Vector {
 public:
  using TX87Vector::TX87Vector;

  void Add(const TFVector& v) override;
  void Sub(const TFVector& v) override;
  void Mul(const TFVector& v) override;
  void Divide(const TFVector& v) override;
  void Sqrt(const TFVector& v) override;
  void Reciprocal(const TFVector& v) override;
  void RSqrt(const TFVector& v) override;
  void MaxV(const TFVector& v) override;
  void MinV(const TFVector& v) override;
  void AndBits(const TFVector& v) override;
  void OrBits(const TFVector& v) override;
  void XorBits(const TFVector& v) override;
  void CmpGT(const TFVector& v) override;
  void CmpLT(const TFVector& v) override;
  void CmpEQ(const TFVector& v) override;
  void CmpGE(const TFVector& v) override;
  void CmpLE(const TFVector& v) override;
  void AddSquares(const TFVector& v) override;
  float Sum() const override;
  float Dot(const TFVector& v) const override;
  void AddAB(const TFVector& a, const TFVector& b) override;
  void SubAB(const TFVector& a, const TFVector& b) override;
  void MulAB(const TFVector& a, const TFVector& b) override;
  void DivideAB(const TFVector& a, const TFVector& b) override;
  void MaxAB(const TFVector& a, const TFVector& b) override;
  void MinAB(const TFVector& a, const TFVector& b) override;
  void Lerp(const TFVector& v, float t) override;
  float DistSqr(const TFVector& v) const override;
};

}  // namespace halvex
