/*
 * Declares TX87Vector, the TFVector subclass whose overrides loop over single-precision elements.
 * TSSEVector derives from it and replaces the frequent operations with packed forms, so any
 * operation it leaves out falls back here. In-place operations read v, or a and b, and write into
 * this vector. Reductions are const and return a float or an index. The methods with a trailing
 * int accept it only to match the base interface and forward to the two-operand form.
 */
#pragma once
// The element-by-element form of every vector operation: portable, and the
// reference against which the packed form is checked. Each element's result
// is computed in double precision and stored as a single; sums add the
// terms of each group of four in double precision to a single running total.

#include "engine/vectors/f_vector.h"

namespace halvex {

class TX87Vector : public TFVector {
 public:
  using TFVector::TFVector;

  void Add(const TFVector& v) override;
  void Sub(const TFVector& v) override;
  void Mul(const TFVector& v) override;
  void Divide(const TFVector& v) override;
  // Sqrt, Reciprocal and RSqrt read only v; the old values of x are overwritten.
  void Sqrt(const TFVector& v) override;
  void Reciprocal(const TFVector& v) override;
  void RSqrt(const TFVector& v) override;
  void MaxV(const TFVector& v) override;
  void MinV(const TFVector& v) override;
  void AndBits(const TFVector& v) override;
  void OrBits(const TFVector& v) override;
  void XorBits(const TFVector& v) override;
  // Comparisons store masks of all ones or zero as floats in x.
  void CmpGT(const TFVector& v) override;
  void CmpLT(const TFVector& v) override;
  void CmpEQ(const TFVector& v) override;
  void CmpGE(const TFVector& v) override;
  void CmpLE(const TFVector& v) override;
  void AddSquares(const TFVector& v) override;

  // On an empty vector the float reductions return 0.0f and the index searches return -1.
  float Sum() const override;
  float SumAbs() const override;
  float Dot(const TFVector& v) const override;
  float MaxValue() const override;
  float MaxAbs() const override;
  int IndexOfMax() const override;
  float MinValue() const override;
  float MinAbs() const override;
  int IndexOfMin() const override;
  float Mean() const override;

  void Scale(float s) override;
  void AddAB(const TFVector& a, const TFVector& b) override;
  // The int is ignored.
  void AddAB2(const TFVector& a, const TFVector& b, int unused) override;
  void SubAB(const TFVector& a, const TFVector& b) override;
  void SubAB2(const TFVector& a, const TFVector& b, int unused) override;
  void MulAB(const TFVector& a, const TFVector& b) override;
  void MulAB2(const TFVector& a, const TFVector& b, int unused) override;
  void DivideAB(const TFVector& a, const TFVector& b) override;
  void DivideAB2(const TFVector& a, const TFVector& b, int unused) override;
  void Sqr(const TFVector& v) override;
  void MaxAB(const TFVector& a, const TFVector& b) override;
  void MaxAB2(const TFVector& a, const TFVector& b, int unused) override;
  void MinAB(const TFVector& a, const TFVector& b) override;
  void MinAB2(const TFVector& a, const TFVector& b, int unused) override;
  void AddScalar(float s) override;
  // Computes x = sa * a + sb * b.
  void LinComb(const TFVector& a, const TFVector& b, float sa, float sb) override;
  // Computes x += s * v.
  void AddScaled(const TFVector& v, float s) override;
  void Lerp(const TFVector& v, float t) override;
  // Computes x = a + (b - a) * t.
  void LerpAB(const TFVector& a, const TFVector& b, float t) override;
  float SumSqr() const override;
  float DistL1(const TFVector& v) const override;
  float DistSqr(const TFVector& v) const override;
};

}  // namespace halvex
