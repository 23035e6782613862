#pragma once
// Single-precision vectors for the inner loops of the mesh inversion: the
// rows of the normal matrix and the work vectors of the conjugate-gradient
// solve. Single precision halves the memory of the P x P normal matrix and
// doubles the width of packed arithmetic; the solver's tolerance is set for
// the loss of precision.
//
// TFVector owns the storage and declares the operations; TX87Vector does them
// one element after another and TSSEVector replaces the frequent ones with
// packed arithmetic on four lanes. The engine always creates TSSEVector.
//
// Storage: Data() is 16-byte aligned and padded to Capacity(), the smallest
// multiple of 4 not below Count(). The spare slots Count()..Capacity()-1 hold
// zeros and stay zero: every operation works on the first Count() elements
// only, so a spare slot can never change a result (a reciprocal, a mask or an
// added scalar would otherwise leave infinities or bit patterns there that the
// next sum or dot product picks up).

#include <cstddef>
#include <memory>

namespace halvex {

class TFVector {
 public:
  TFVector() = default;
  explicit TFVector(int size);
  TFVector(const TFVector& other);
  TFVector(TFVector&& other) noexcept;
  TFVector& operator=(const TFVector& other);
  TFVector& operator=(TFVector&& other) noexcept;
  virtual ~TFVector() = default;

  // Element access, checked against Count(): a spare slot is not an element.
  float GetItem(int i) const;
  void SetItem(int i, float value);

  // New storage of N elements, all zero (the contents are not carried over);
  // nothing happens when storage exists and N equals Count(). 0 releases it.
  void SetLength(int n);
  // An exact copy of Src: its length, its elements and its zero spare slots.
  void Assign(const TFVector& src);
  // Every slot becomes 0.
  void Clear();

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  // Element 0, 16-byte aligned; null for an empty vector. Capacity() slots.
  float* Data() { return data_; }
  const float* Data() const { return data_; }

  // Element-wise operations. Operands V, A and B need at least the capacity
  // of this vector (IndexError otherwise); the result covers Count() elements.
  virtual void Add(const TFVector& v) = 0;                  // x += V
  virtual void Sub(const TFVector& v) = 0;                  // x -= V
  virtual void Mul(const TFVector& v) = 0;                  // x *= V
  virtual void Divide(const TFVector& v) = 0;               // x /= V
  virtual void Sqrt(const TFVector& v) = 0;                 // x = sqrt(V)
  virtual void Reciprocal(const TFVector& v) = 0;           // x = 1 / V
  virtual void RSqrt(const TFVector& v) = 0;                // x = 1 / sqrt(V)
  virtual void MaxV(const TFVector& v) = 0;                 // x = max(x, V)
  virtual void MinV(const TFVector& v) = 0;                 // x = min(x, V)
  virtual void AndBits(const TFVector& v) = 0;              // bit patterns
  virtual void OrBits(const TFVector& v) = 0;
  virtual void XorBits(const TFVector& v) = 0;
  virtual void CmpGT(const TFVector& v) = 0;                // all bits set where x > V, else 0
  virtual void CmpLT(const TFVector& v) = 0;
  virtual void CmpEQ(const TFVector& v) = 0;
  virtual void CmpGE(const TFVector& v) = 0;
  virtual void CmpLE(const TFVector& v) = 0;
  virtual void AddSquares(const TFVector& v) = 0;           // x += V^2

  // Reductions over the Count() elements; 0 (index -1) for an empty vector.
  virtual float Sum() const = 0;
  virtual float SumAbs() const = 0;
  virtual float Dot(const TFVector& v) const = 0;
  virtual float MaxValue() const = 0;
  virtual float MaxAbs() const = 0;
  virtual int IndexOfMax() const = 0;                       // first largest
  virtual float MinValue() const = 0;
  virtual float MinAbs() const = 0;
  virtual int IndexOfMin() const = 0;                       // first smallest
  virtual float Mean() const = 0;                           // Sum / Count

  virtual void Scale(float s) = 0;                          // x *= s
  virtual void AddAB(const TFVector& a, const TFVector& b) = 0;     // x = A + B
  virtual void AddAB2(const TFVector& a, const TFVector& b, int unused) = 0;
  virtual void SubAB(const TFVector& a, const TFVector& b) = 0;     // x = A - B
  virtual void SubAB2(const TFVector& a, const TFVector& b, int unused) = 0;
  virtual void MulAB(const TFVector& a, const TFVector& b) = 0;     // x = A * B
  virtual void MulAB2(const TFVector& a, const TFVector& b, int unused) = 0;
  virtual void DivideAB(const TFVector& a, const TFVector& b) = 0;  // x = A / B
  virtual void DivideAB2(const TFVector& a, const TFVector& b, int unused) = 0;
  virtual void Sqr(const TFVector& v) = 0;                  // x = V^2
  virtual void MaxAB(const TFVector& a, const TFVector& b) = 0;
  virtual void MaxAB2(const TFVector& a, const TFVector& b, int unused) = 0;
  virtual void MinAB(const TFVector& a, const TFVector& b) = 0;
  virtual void MinAB2(const TFVector& a, const TFVector& b, int unused) = 0;
  virtual void AddScalar(float s) = 0;                      // x += s
  virtual void LinComb(const TFVector& a, const TFVector& b, float sa, float sb) = 0;  // x = sa A + sb B
  virtual void AddScaled(const TFVector& v, float s) = 0;   // x += s V
  virtual void Lerp(const TFVector& v, float t) = 0;        // x += (V - x) t
  virtual void LerpAB(const TFVector& a, const TFVector& b, float t) = 0;  // x = A + (B - A) t
  virtual float SumSqr() const = 0;
  virtual float DistL1(const TFVector& v) const = 0;        // sum |x - V|
  virtual float DistSqr(const TFVector& v) const = 0;       // sum (x - V)^2

 protected:
  // Raises IndexError when V has fewer slots than this vector, so that no
  // operation reads past an operand's storage.
  void RequireOperand(const TFVector& v) const;

 private:
  void Allocate(int capacity);
  void Release();

  // The raw block is Capacity * 4 + 16 bytes so that an aligned start for
  // the packed 16-byte loads and stores always fits inside it.
  std::unique_ptr<std::byte[]> block_;
  float* data_ = nullptr;
  int capacity_ = 0;
  int count_ = 0;
};

}  // namespace halvex
