/*
 * Tests check that the array types raise IndexError for any index outside their length, that
 * resize keeps leading elements and zeroes new ones, that copies are deep, and that checked
 * arithmetic raises OverflowError beyond the int range.
 */
#include "engine/base/arrays.h"

#include <gtest/gtest.h>

#include "engine/base/checked_int.h"

namespace halvex {
namespace {

TEST(DynArray, IndexOutsideTheLengthRaisesInsteadOfTouchingMemory) {
  arofdoubleM values{1.0, 2.0, 3.0};
  EXPECT_DOUBLE_EQ(values[2], 3.0);
  EXPECT_THROW(values[3], IndexError);
  EXPECT_THROW(values[-1], IndexError);
  ararofdoubleM model(2);
  EXPECT_THROW(model[0][0], IndexError);  // columns start empty
}

TEST(DynArray, ResizeKeepsLeadingElementsAndZeroesNewOnes) {
  arofcomplexM points{{1, 2}};
  points.resize(3);
  EXPECT_EQ(points[0], (TComplexD{1, 2}));
  EXPECT_EQ(points[2], (TComplexD{0, 0}));
  arofboolM flags{7};
  flags.resize(2);
  EXPECT_EQ(flags[0], 7);
  EXPECT_EQ(flags[1], 0);
}

TEST(DynArray, CopiesAreIndependent) {
  ararofdoubleM a(1, arofdoubleM{1.0});
  ararofdoubleM b = a;
  b[0][0] = 5.0;
  EXPECT_DOUBLE_EQ(a[0][0], 1.0);
}

TEST(CheckedInt, OverflowRaises) {
  // 46340² = 2147395600 still fits below INT_MAX 2147483647; 46341² = 2147488281 does not.
  EXPECT_EQ(CheckedMul(46340, 46340), 2147395600);
  EXPECT_THROW(CheckedMul(46341, 46341), OverflowError);
  EXPECT_THROW(CheckedAdd(INT_MAX, 1), OverflowError);
  EXPECT_THROW(CheckedSub(INT_MIN, 1), OverflowError);
}

}  // namespace
}  // namespace halvex
