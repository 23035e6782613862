/*
 * Tests check RoundHalfEven on exact ties, near ties and large integers, and that it and
 * RoundHalfEvenInt raise OverflowError outside their integer ranges.
 */
#include "engine/base/round_half_even.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halvex {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenIntegerOthersToTheNearest) {
  struct Case {
    double x;
    long long expected;
  };
  // 0.49999999999999994 is the largest double below 0.5 and must give 0; 4503599627370497 is 2^52
  // + 1, an integer that must come back unchanged.
  const Case cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},
                        {-0.5, 0},  {1.5, 2},   {2.4999999, 2}, {2.5000001, 3},
                        {-7.2, -7}, {-7.7, -8}, {0.49999999999999994, 0},
                        {4503599627370497.0, 4503599627370497}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << c.x;
}

TEST(RoundHalfEven, ValuesOutsideTheIntegerRangeRaise) {
  EXPECT_THROW(RoundHalfEven(9.3e18), OverflowError);
  EXPECT_THROW(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), OverflowError);
  EXPECT_THROW(RoundHalfEven(-std::numeric_limits<double>::infinity()), OverflowError);
  // -2^63 is exactly the long long minimum, so it is in range, while 9.3e18 is above 2^63 ≈
  // 9.22e18.
  EXPECT_EQ(RoundHalfEven(-9223372036854775808.0), std::numeric_limits<long long>::min());
  EXPECT_EQ(RoundHalfEvenInt(2147483647.4), 2147483647);
  EXPECT_THROW(RoundHalfEvenInt(2147483647.6), OverflowError);
  // The tie at -2147483648.5 goes to the even -2147483648, INT_MIN, so it does not raise.
  EXPECT_EQ(RoundHalfEvenInt(-2147483648.5), -2147483648);
}

}  // namespace
}  // namespace halvex
