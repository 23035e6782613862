/*
 * Checks the LinLog transform and its inverse for several constants, the stepping and snapping of
 * axis limits through signed powers of ten, and the tolerant ceiling, floor and half-even helpers
 * used with them.
 */
#include "chart/scale/linlog.h"

#include <gtest/gtest.h>

#include "engine/base/round_half_even.h"

#include <cmath>

namespace halvex {
namespace {

TEST(LinLogTransform, MapsZeroNineCAndDecades) {
  const double c = 2.5;
  EXPECT_EQ(ValueToLinLog(0, c), 0.0);
  EXPECT_EQ(LinLogToValue(0, c), 0.0);
  // With constant c, 9c maps to 1 and -99c to -2, and the sign of the value is kept.
  EXPECT_DOUBLE_EQ(ValueToLinLog(9 * c, c), 1.0);
  EXPECT_DOUBLE_EQ(ValueToLinLog(-99 * c, c), -2.0);
  // Zero counts as positive, while even the tiniest negative number counts as negative.
  EXPECT_EQ(LinLogSign(0.0), 1);
  EXPECT_EQ(LinLogSign(-1e-300), -1);
}

TEST(LinLogTransform, InverseUndoesTheTransform) {
  for (double c : {1.0 / 9, 10.0 / 9, 1e-5 / 9}) {
    for (double x : {-1e6, -37.5, -1e-3, 0.0, 2e-7, 0.5, 123.0, 9e8}) {
      EXPECT_NEAR(LinLogToValue(ValueToLinLog(x, c), c), x, 1e-9 * std::max(1.0, std::fabs(x))) << x;
    }
  }
}

TEST(RoundLinLog, SnapsAndStepsThroughSignedPowersOfTen) {
  struct Case {
    double x, d, expected;
  } const cases[] = {
      {0, +1, 1},        // 9c = 1 is a power of ten already
      {1, +1, 10},    {10, +1, 100},   {100, +1, 1000},
      {-100, +1, -10}, {-10, +1, -1},  {-1, +1, 0},
      {0, -1, -1},    {1, -1, 0},      {1000, -1, 100},
      {-500, 0, -1000}, {0.2, 0, 0},   // snaps to 0.1, below 6c: zero
      {70, 0, 100},   {25, 0, 10},
  };
  // With c = 1/9, 9c is 1. A d of +1 or -1 steps one signed power of ten up or down, passing
  // through zero between -1 and 1, and a d of 0 snaps to the nearest one.
  for (const Case& k : cases) {
    EXPECT_DOUBLE_EQ(RoundLinLog(k.x, k.d, 1.0 / 9), k.expected) << k.x << " " << k.d;
  }
}

TEST(TolerantRounding, KeepsValuesThatAreAlreadyWhole) {
  // A value within about 1e-12 of a whole number stays put and is not pushed to the next integer.
  // Ties go to the even neighbour, so -2.5 becomes -2.
  EXPECT_EQ(TolerantUp(3.0 + 1e-12), 3.0);
  EXPECT_EQ(TolerantUp(3.01), 4.0);
  EXPECT_EQ(TolerantDown(3.0 - 1e-12), 3.0);
  EXPECT_EQ(TolerantDown(-2.5), -3.0);
  EXPECT_EQ(RoundHalfEvenToDouble(2.5), 2.0);
  EXPECT_EQ(RoundHalfEvenToDouble(3.5), 4.0);
  EXPECT_EQ(RoundHalfEvenToDouble(-2.5), -2.0);
}

}  // namespace
}  // namespace halvex
