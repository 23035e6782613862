/*
 * Runs the same storage and arithmetic checks against TX87Vector and TSSEVector through a typed
 * test suite, and compares the two forms directly in one plain test. The storage rules checked are
 * that capacity is the length rounded up to a multiple of four, that data is 16-byte aligned, and
 * that slots past the length stay exact zeros. Element-wise operations and reductions are tables
 * of cases, each pairing a call with a double-precision reference. Operands carry infinities and
 * NaN beyond their length, so any operation that reads or writes past the length shows up as a
 * wrong element or a non-zero spare slot.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/base/dyn_array.h"
#include "engine/base/errors.h"
#include "engine/vectors/sse_vector.h"
#include "engine/vectors/x87_vector.h"

namespace halvex {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Comparing bit patterns is needed where NaN never equals itself, such as comparison masks, and to
// tell -0.0 from 0.0.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

template <class V>
V Make(const std::vector<float>& values) {
  // The vector is created with exactly values.size() elements; SetItem checks each index.
  V v(static_cast<int>(values.size()));
  for (int i = 0; i < v.Count(); ++i) v.SetItem(i, values[i]);
  return v;
}

// A vector of n elements whose capacity is filled to the brim: the slots
// past n hold infinities and NaN, so that an operation that lets another
// vector's slots past its own length into a result shows it.
template <class V>
V WithJunkPast(int n, const std::function<float(int)>& value) {
  // This rounds n up to a multiple of four: 5 gives 8, and 4 stays 4. The vector's own length is
  // this capacity, so the junk slots are real elements here but lie past the length n of the
  // vector under test. For n = 5, slots 5, 6 and 7 get -Inf, +Inf and NaN.
  const int capacity = (n + 3) & ~3;
  V v(capacity);
  for (int i = 0; i < capacity; ++i) {
    const float junk[] = {kInf, kNaN, -kInf};
    v.SetItem(i, i < n ? value(i) : junk[i % 3]);
  }
  return v;
}

// This ranges from -1 to 1.5 and hits exactly zero when (i*7)%11 is 4.
float MixedValue(int i) { return -1.0f + 0.25f * static_cast<float>((i * 7) % 11); }
// This always lies in 0.75..2.25 and is positive, so the square root and reciprocal square root
// references are finite.
float PositiveValue(int i) { return 0.75f + 0.125f * static_cast<float>((i * 5) % 13); }
// This runs from -1.3 in steps of 0.2 and never reaches zero, so divisions by it stay finite.
float NonZeroValue(int i) { return -1.3f + 0.2f * static_cast<float>((i * 3) % 17); }

void ExpectSpareSlotsZero(const TFVector& x) {
  // This reads raw storage past Count(). A -0.0 or a mask left there would fail, because the bits
  // must be zero.
  for (int i = x.Count(); i < x.Capacity(); ++i) EXPECT_EQ(Bits(x.Data()[i]), 0u) << "spare slot " << i;
}

template <class V>
class VectorClass : public ::testing::Test {};
using VectorTypes = ::testing::Types<TX87Vector, TSSEVector>;
TYPED_TEST_SUITE(VectorClass, VectorTypes);

TYPED_TEST(VectorClass, StorageIsAlignedAndPaddedWithZeros) {
  for (int n = 1; n <= 13; ++n) {
    TypeParam v(n);
    EXPECT_EQ(v.Count(), n);
    // For example, n = 5 gives a capacity of 8.
    EXPECT_EQ(v.Capacity(), (n + 3) / 4 * 4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.Data()) % 16, 0u) << n;
    for (int i = 0; i < v.Capacity(); ++i) EXPECT_EQ(v.Data()[i], 0.0f);
  }
}

// Setting the same length keeps the buffer and its contents. Any other length gives a fresh zeroed
// buffer, and length 0 frees it, leaving a null pointer.
TYPED_TEST(VectorClass, SetLengthKeepsStorageOnlyForTheSameLength) {
  TypeParam v = Make<TypeParam>({1, 2, 3, 4, 5});
  const float* storage = v.Data();
  v.SetLength(5);
  EXPECT_EQ(v.Data(), storage);
  EXPECT_EQ(v.GetItem(4), 5.0f);
  v.SetLength(6);
  EXPECT_EQ(v.Capacity(), 8);
  EXPECT_EQ(v.GetItem(0), 0.0f);  // contents are not carried over
  v.SetLength(0);
  EXPECT_EQ(v.Count(), 0);
  EXPECT_EQ(v.Capacity(), 0);
  EXPECT_EQ(v.Data(), nullptr);
  EXPECT_THROW(v.SetLength(-1), IndexError);
}

TYPED_TEST(VectorClass, AssignAndCopiesAreExactAndIndependent) {
  TypeParam wide(8);
  wide.SetItem(7, 3.0f);
  TypeParam target(4);
  // Assign takes the source's length and capacity, so the length-4 target grows to 8.
  target.Assign(wide);
  EXPECT_EQ(target.Count(), 8);
  EXPECT_EQ(target.Capacity(), 8);
  EXPECT_EQ(target.GetItem(7), 3.0f);

  // Same capacity, shorter source: the length follows the source, so the
  // target's former elements cannot linger as zeros in its reductions.
  TypeParam shorter = Make<TypeParam>({1, 2, 3, 4, 5});
  target.Assign(shorter);
  EXPECT_EQ(target.Count(), 5);
  // The mean is 15/5 = 3. Had the old length 8 stayed, the sum would be divided by 8.
  EXPECT_FLOAT_EQ(target.Mean(), 3.0f);

  TypeParam copy = shorter;
  copy.SetItem(0, 9.0f);
  EXPECT_EQ(shorter.GetItem(0), 1.0f);
  TypeParam moved = std::move(copy);
  EXPECT_EQ(moved.GetItem(0), 9.0f);
  // A moved-from vector is left empty.
  EXPECT_EQ(copy.Count(), 0);
}

// The rows of the normal matrix live in a checked array of vectors: growing
// it must move the rows, not copy or lose them.
TYPED_TEST(VectorClass, RowsInADynamicArrayKeepTheirStorage) {
  // This fails at compile time if moving a vector might throw.
  static_assert(std::is_nothrow_move_constructible_v<TypeParam>);
  DynArray<TypeParam> rows(2);
  rows[1].SetLength(3);
  rows[1].SetItem(2, 4.0f);
  const float* storage = rows[1].Data();
  rows.resize(40);
  // An unchanged data pointer after growth shows the row was moved and not copied.
  EXPECT_EQ(rows[1].Data(), storage);
  EXPECT_EQ(rows[1].GetItem(2), 4.0f);
}

TYPED_TEST(VectorClass, IndexingAndOperandsAreChecked) {
  TypeParam v(5);
  EXPECT_THROW(v.GetItem(5), IndexError);  // a spare slot is no element
  EXPECT_THROW(v.SetItem(7, 1.0f), IndexError);
  EXPECT_THROW(v.GetItem(-1), IndexError);
  TypeParam narrow(4);
  EXPECT_THROW(v.Add(narrow), IndexError);
  EXPECT_THROW((void)v.Dot(narrow), IndexError);
  EXPECT_THROW(v.AddAB(v, narrow), IndexError);
  TypeParam wide(9);
  EXPECT_NO_THROW(v.Add(wide));
}

// One element-wise operation: what it does to x given operands a and b, the
// element result computed in double precision, and how to compare.
enum class Compare { Close, Bits, Approximate };
// apply runs the operation with x as the target. expected gets the three element values at one
// index and returns the reference in double precision. compare picks how closely they must agree.
struct ElementCase {
  const char* name;
  std::function<void(TFVector& x, const TFVector& a, const TFVector& b)> apply;
  std::function<double(float x, float a, float b)> expected;
  Compare compare = Compare::Close;
};

// The all-ones pattern is a NaN. It is later narrowed back to float and compared by bits.
double Mask(bool set) { return std::bit_cast<float>(set ? 0xFFFFFFFFu : 0u); }
// This applies op to the raw 32-bit patterns of both floats.
double Bitwise(float p, float q, std::uint32_t (*op)(std::uint32_t, std::uint32_t)) {
  return std::bit_cast<float>(op(Bits(p), Bits(q)));
}

std::vector<ElementCase> ElementCases() {
  return {
      {"Add", [](auto& x, auto& a, auto&) { x.Add(a); }, [](float x, float a, float) { return double{x} + a; }},
      {"Sub", [](auto& x, auto& a, auto&) { x.Sub(a); }, [](float x, float a, float) { return double{x} - a; }},
      {"Mul", [](auto& x, auto& a, auto&) { x.Mul(a); }, [](float x, float a, float) { return double{x} * a; }},
      {"Divide", [](auto& x, auto&, auto& b) { x.Divide(b); }, [](float x, float, float b) { return double{x} / b; }},
      {"Sqrt", [](auto& x, auto& a, auto&) { x.Sqrt(a); }, [](float, float a, float) { return std::sqrt(double{a}); }},
      {"Reciprocal", [](auto& x, auto&, auto& b) { x.Reciprocal(b); }, [](float, float, float b) { return 1.0 / b; },
       Compare::Approximate},
      {"RSqrt", [](auto& x, auto& a, auto&) { x.RSqrt(a); }, [](float, float a, float) { return 1.0 / std::sqrt(double{a}); },
       Compare::Approximate},
      {"MaxV", [](auto& x, auto&, auto& b) { x.MaxV(b); }, [](float x, float, float b) { return x > b ? x : b; }},
      {"MinV", [](auto& x, auto&, auto& b) { x.MinV(b); }, [](float x, float, float b) { return x < b ? x : b; }},
      {"AndBits", [](auto& x, auto&, auto& b) { x.AndBits(b); },
       [](float x, float, float b) { return Bitwise(x, b, [](std::uint32_t p, std::uint32_t q) { return p & q; }); },
       Compare::Bits},
      {"OrBits", [](auto& x, auto&, auto& b) { x.OrBits(b); },
       [](float x, float, float b) { return Bitwise(x, b, [](std::uint32_t p, std::uint32_t q) { return p | q; }); },
       Compare::Bits},
      {"XorBits", [](auto& x, auto&, auto& b) { x.XorBits(b); },
       [](float x, float, float b) { return Bitwise(x, b, [](std::uint32_t p, std::uint32_t q) { return p ^ q; }); },
       Compare::Bits},
      {"CmpGT", [](auto& x, auto&, auto& b) { x.CmpGT(b); }, [](float x, float, float b) { return Mask(x > b); }, Compare::Bits},
      {"CmpLT", [](auto& x, auto&, auto& b) { x.CmpLT(b); }, [](float x, float, float b) { return Mask(x < b); }, Compare::Bits},
      {"CmpEQ", [](auto& x, auto& a, auto&) { x.CmpEQ(a); }, [](float x, float a, float) { return Mask(x == a); }, Compare::Bits},
      {"CmpGE", [](auto& x, auto&, auto& b) { x.CmpGE(b); }, [](float x, float, float b) { return Mask(x >= b); }, Compare::Bits},
      {"CmpLE", [](auto& x, auto&, auto& b) { x.CmpLE(b); }, [](float x, float, float b) { return Mask(x <= b); }, Compare::Bits},
      {"AddSquares", [](auto& x, auto&, auto& b) { x.AddSquares(b); }, [](float x, float, float b) { return x + double{b} * b; }},
      {"Scale", [](auto& x, auto&, auto&) { x.Scale(1.5f); }, [](float x, float, float) { return 1.5 * x; }},
      {"AddAB", [](auto& x, auto& a, auto& b) { x.AddAB(a, b); }, [](float, float a, float b) { return double{a} + b; }},
      {"AddAB2", [](auto& x, auto& a, auto& b) { x.AddAB2(a, b, 7); }, [](float, float a, float b) { return double{a} + b; }},
      {"SubAB", [](auto& x, auto& a, auto& b) { x.SubAB(a, b); }, [](float, float a, float b) { return double{a} - b; }},
      {"SubAB2", [](auto& x, auto& a, auto& b) { x.SubAB2(a, b, 7); }, [](float, float a, float b) { return double{a} - b; }},
      {"MulAB", [](auto& x, auto& a, auto& b) { x.MulAB(a, b); }, [](float, float a, float b) { return double{a} * b; }},
      {"MulAB2", [](auto& x, auto& a, auto& b) { x.MulAB2(a, b, 7); }, [](float, float a, float b) { return double{a} * b; }},
      {"DivideAB", [](auto& x, auto& a, auto& b) { x.DivideAB(a, b); }, [](float, float a, float b) { return double{a} / b; }},
      {"DivideAB2", [](auto& x, auto& a, auto& b) { x.DivideAB2(a, b, 7); }, [](float, float a, float b) { return double{a} / b; }},
      {"Sqr", [](auto& x, auto&, auto& b) { x.Sqr(b); }, [](float, float, float b) { return double{b} * b; }},
      {"MaxAB", [](auto& x, auto& a, auto& b) { x.MaxAB(a, b); }, [](float, float a, float b) { return a > b ? a : b; }},
      {"MaxAB2", [](auto& x, auto& a, auto& b) { x.MaxAB2(a, b, 7); }, [](float, float a, float b) { return a > b ? a : b; }},
      {"MinAB", [](auto& x, auto& a, auto& b) { x.MinAB(a, b); }, [](float, float a, float b) { return a < b ? a : b; }},
      {"MinAB2", [](auto& x, auto& a, auto& b) { x.MinAB2(a, b, 7); }, [](float, float a, float b) { return a < b ? a : b; }},
      {"AddScalar", [](auto& x, auto&, auto&) { x.AddScalar(0.75f); }, [](float x, float, float) { return x + 0.75; }},
      {"LinComb", [](auto& x, auto& a, auto& b) { x.LinComb(a, b, 0.5f, -2.0f); },
       [](float, float a, float b) { return 0.5 * a - 2.0 * b; }},
      {"AddScaled", [](auto& x, auto&, auto& b) { x.AddScaled(b, 0.3f); },
       [](float x, float, float b) { return x + double{0.3f} * b; }},
      {"Lerp", [](auto& x, auto& a, auto&) { x.Lerp(a, 0.25f); }, [](float x, float a, float) { return x + (double{a} - x) * 0.25; }},
      {"LerpAB", [](auto& x, auto& a, auto& b) { x.LerpAB(a, b, 0.25f); },
       [](float, float a, float b) { return a + (double{b} - a) * 0.25; }},
  };
}

void ExpectElement(const ElementCase& c, float got, double want, int i) {
  switch (c.compare) {
    case Compare::Bits:
      EXPECT_EQ(Bits(got), Bits(static_cast<float>(want))) << c.name << " element " << i;
      break;
    case Compare::Approximate:  // the processor's approximate reciprocal
      // A relative error of up to 1.5 × 2^-12 is allowed for the approximate reciprocal and
      // reciprocal square root.
      EXPECT_NEAR(got, want, std::fabs(want) * 1.5 * std::ldexp(1.0, -12)) << c.name << " element " << i;
      break;
    case Compare::Close:
      // Close combines an absolute bound of 1e-6 with a relative one, so results near zero do not
      // need relative precision.
      EXPECT_NEAR(got, want, 1e-6 * (1.0 + std::fabs(want))) << c.name << " element " << i;
      break;
  }
}

// Every element-wise operation, on lengths around the group sizes of the
// packed loops, against a double-precision reference; operands carry
// infinities and NaN past the length, which must reach neither the elements
// nor the spare slots (those stay exact zeros for later sums).
TYPED_TEST(VectorClass, ElementWiseOperationsMatchReferenceAndLeaveSpareSlotsZero) {
  for (const ElementCase& c : ElementCases()) {
    for (int n : {1, 3, 4, 5, 7, 16, 17, 21, 37}) {
      // x has exactly n elements, while a and b are as long as their capacity, so every case runs
      // with operands wider than x.
      TypeParam x = Make<TypeParam>([n] {
        std::vector<float> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = MixedValue(i);
        return v;
      }());
      const TypeParam a = WithJunkPast<TypeParam>(n, PositiveValue);
      const TypeParam b = WithJunkPast<TypeParam>(n, NonZeroValue);
      c.apply(x, a, b);
      // The operation must not change x's length to that of the wider operands.
      ASSERT_EQ(x.Count(), n) << c.name;
      for (int i = 0; i < n; ++i) ExpectElement(c, x.GetItem(i), c.expected(MixedValue(i), PositiveValue(i), NonZeroValue(i)), i);
      ExpectSpareSlotsZero(x);
    }
  }
}

struct ReductionCase {
  const char* name;
  std::function<double(const TFVector& x, const TFVector& b)> apply;
  std::function<double(const std::vector<double>& x, const std::vector<double>& b)> expected;
};

// This sums in double over all of x's indices, giving the reference for the float reductions.
double SumOf(const std::vector<double>& x, const std::function<double(std::size_t)>& term) {
  double s = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) s += term(i);
  return s;
}

std::vector<ReductionCase> ReductionCases() {
  using Values = std::vector<double>;
  return {
      {"Sum", [](auto& x, auto&) { return x.Sum(); }, [](const Values& x, const Values&) { return SumOf(x, [&](auto i) { return x[i]; }); }},
      {"SumAbs", [](auto& x, auto&) { return x.SumAbs(); },
       [](const Values& x, const Values&) { return SumOf(x, [&](auto i) { return std::fabs(x[i]); }); }},
      {"Dot", [](auto& x, auto& b) { return x.Dot(b); },
       [](const Values& x, const Values& b) { return SumOf(x, [&](auto i) { return x[i] * b[i]; }); }},
      {"SumSqr", [](auto& x, auto&) { return x.SumSqr(); },
       [](const Values& x, const Values&) { return SumOf(x, [&](auto i) { return x[i] * x[i]; }); }},
      {"DistL1", [](auto& x, auto& b) { return x.DistL1(b); },
       [](const Values& x, const Values& b) { return SumOf(x, [&](auto i) { return std::fabs(x[i] - b[i]); }); }},
      {"DistSqr", [](auto& x, auto& b) { return x.DistSqr(b); },
       [](const Values& x, const Values& b) { return SumOf(x, [&](auto i) { return (x[i] - b[i]) * (x[i] - b[i]); }); }},
      {"Mean", [](auto& x, auto&) { return x.Mean(); },
       [](const Values& x, const Values&) { return SumOf(x, [&](auto i) { return x[i]; }) / static_cast<double>(x.size()); }},
      {"MaxValue", [](auto& x, auto&) { return x.MaxValue(); }, [](const Values& x, const Values&) { return *std::max_element(x.begin(), x.end()); }},
      {"MinValue", [](auto& x, auto&) { return x.MinValue(); }, [](const Values& x, const Values&) { return *std::min_element(x.begin(), x.end()); }},
      {"MaxAbs", [](auto& x, auto&) { return x.MaxAbs(); },
       [](const Values& x, const Values&) {
         double m = 0.0;
         for (double v : x) m = std::max(m, std::fabs(v));
         return m;
       }},
      {"MinAbs", [](auto& x, auto&) { return x.MinAbs(); },
       [](const Values& x, const Values&) {
         // This starts from x[0], so it needs a non-empty vector; every n tested is at least 1.
         double m = std::fabs(x[0]);
         for (double v : x) m = std::min(m, std::fabs(v));
         return m;
       }},
  };
}

// Reductions cover the elements only: the operand's infinities past the
// length stay out of dot products and distances, and the spare zeros stay
// out of means and extremes (all values here are negative, or away from 0).
TYPED_TEST(VectorClass, ReductionsCoverTheElementsOnly) {
  for (const ReductionCase& c : ReductionCases()) {
    for (int n : {1, 3, 5, 16, 20, 37, 101}) {
      std::vector<double> xs;
      std::vector<double> bs;
      std::vector<float> xf;
      for (int i = 0; i < n; ++i) {
        // Each element lies between -2.75 and -1.25, so a spare zero slipping in would win
        // MaxValue and MinAbs, and would also shift Mean.
        xf.push_back(-0.5f - PositiveValue(i));
        xs.push_back(xf.back());
        bs.push_back(NonZeroValue(i));
      }
      const TypeParam x = Make<TypeParam>(xf);
      const TypeParam b = WithJunkPast<TypeParam>(n, NonZeroValue);
      const double want = c.expected(xs, bs);
      // This allows a relative tolerance of 1e-5, plus the same amount as an absolute term, for
      // float accumulation against the double reference.
      EXPECT_NEAR(c.apply(x, b), want, 1e-5 * (1.0 + std::fabs(want))) << c.name << " n=" << n;
    }
  }
}

TYPED_TEST(VectorClass, ExtremesAndTheirIndexes) {
  // Ties go to the first index: the two 7s give 1.
  EXPECT_EQ(Make<TypeParam>({3, 7, 7, 1}).IndexOfMax(), 1);
  EXPECT_EQ(Make<TypeParam>({9, 1, 2, 3}).IndexOfMax(), 0);
  EXPECT_EQ(Make<TypeParam>({4, 1, 1, 3}).IndexOfMin(), 1);
  // A spare slot never wins: the smallest of five positive values is one of them.
  const TypeParam positive = Make<TypeParam>({5, 4, 3, 2, 6});
  // The spare slots 5 to 7 hold zeros, which would be smaller than 2 if they were scanned.
  EXPECT_EQ(positive.IndexOfMin(), 3);
  EXPECT_EQ(positive.MinValue(), 2.0f);
  EXPECT_EQ(positive.MinAbs(), 2.0f);
  const TypeParam negative = Make<TypeParam>({-5, -4, -3, -2, -6});
  EXPECT_EQ(negative.IndexOfMax(), 3);
  EXPECT_EQ(negative.MaxValue(), -2.0f);
  EXPECT_FLOAT_EQ(Make<TypeParam>({1, 2, 3, 4, 5}).Mean(), 3.0f);
}

TYPED_TEST(VectorClass, EmptyVectorsGiveZeroAndAreLeftUnchanged) {
  TypeParam empty;
  TypeParam other;
  EXPECT_EQ(empty.Dot(other), 0.0f);
  EXPECT_EQ(empty.Sum(), 0.0f);
  EXPECT_EQ(empty.Mean(), 0.0f);
  // An empty vector has no index of a maximum, so -1 is returned.
  EXPECT_EQ(empty.IndexOfMax(), -1);
  empty.Add(other);
  empty.AddScaled(other, 2.0f);
  empty.Clear();
  EXPECT_EQ(empty.Count(), 0);
}

TYPED_TEST(VectorClass, ComparisonMasksAreAllBitsOrZero) {
  TypeParam x = Make<TypeParam>({1, 2, 3, 4});
  x.CmpLE(Make<TypeParam>({2, 2, 2, 2}));
  // True gives all 32 bits set and false gives zero, as the masks that AndBits later uses require.
  const std::uint32_t expected[] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Bits(x.GetItem(i)), expected[i]) << i;
}

// Dot products long enough for the sixteen-slot passes of the packed form
// and a tail: the packed and the element-by-element forms agree within
// single-precision rounding of the sum.
TEST(PackedVector, AgreesWithElementFormWithinRounding) {
  // These lengths reach many sixteen-slot passes, and 4999 leaves a tail that is not a whole
  // group.
  for (int n : {20, 500, 4999}) {
    TX87Vector ex(n), ey(n);
    TSSEVector px(n), py(n);
    double exact = 0.0;
    double magnitude = 0.0;
    for (int i = 0; i < n; ++i) {
      const float a = std::sin(0.1f * static_cast<float>(i));
      const float b = std::cos(0.37f * static_cast<float>(i)) + 0.5f;
      ex.SetItem(i, a);
      px.SetItem(i, a);
      ey.SetItem(i, b);
      py.SetItem(i, b);
      exact += double{a} * b;
      magnitude += std::fabs(double{a} * b);
    }
    // The tolerance scales with the sum of magnitudes, not with the possibly cancelling exact sum.
    const double tolerance = 1e-6 * magnitude;
    EXPECT_NEAR(px.Dot(py), exact, tolerance) << n;
    EXPECT_NEAR(ex.Dot(ey), exact, tolerance) << n;
    EXPECT_NEAR(px.Sum(), ex.Sum(), 1e-6 * n) << n;

    px.Reciprocal(py);
    ex.Reciprocal(ey);
    for (int i = 0; i < n; ++i) {
      const float want = ex.GetItem(i);
      // TX87Vector's reciprocal serves as the reference here, with the same approximate-reciprocal
      // bound as the element cases.
      ASSERT_NEAR(px.GetItem(i), want, std::fabs(want) * 1.5 * std::ldexp(1.0, -12)) << i;
    }
  }
}

// The spare slots of a length-5 vector after operations that would leave
// infinities, masks or constants there if run over the whole capacity: the
// sums and dot products that follow are those of the five elements.
TYPED_TEST(VectorClass, SpareSlotsNeverReachLaterSums) {
  const TypeParam ones = Make<TypeParam>({1, 1, 1, 1, 1});
  TypeParam x = Make<TypeParam>({1, 2, 4, 5, 10});
  // The elements become 1, 0.5, 0.25, 0.2 and 0.1. Then every element becomes 1, and adding 1
  // makes each 2, so the sum of five elements is 10. The 1e-2 tolerance allows for the approximate
  // reciprocal square root.
  x.Reciprocal(x);   // 1/0 in a spare slot would be infinite
  x.RSqrt(ones);     // all ones
  x.AddScalar(1.0f); // all twos
  EXPECT_NEAR(x.Sum(), 10.0f, 1e-2f);
  EXPECT_NEAR(x.Dot(ones), 10.0f, 1e-2f);
  x.CmpEQ(x);        // all masks; the spare zeros would compare equal too
  TypeParam y = Make<TypeParam>({3, 3, 3, 3, 3});
  // ANDing with all-ones masks keeps the five 3s, giving 15. A mask left in a spare slot of x
  // could only reach the sum if y's spare slots were also scanned.
  y.AndBits(x);
  EXPECT_FLOAT_EQ(y.Sum(), 15.0f);
  ExpectSpareSlotsZero(x);
}

}  // namespace
}  // namespace halvex
