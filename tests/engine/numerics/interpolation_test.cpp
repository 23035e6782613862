/*
 * Checks the linear interpolation helpers: LinInterp2 on one interval, InterpValue and
 * InterpPoints on a knot table clamped at its ends, and InterpArray over many x.
 */
#include "engine/numerics/interpolation.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(LinInterp2, InterpolatesAndTakesTheLeftValueForAnEmptyInterval) {
  // Arguments are x, the two interval ends, then their values. With both ends at 2, the result is
  // the left value 7; x = 3, midway between 2 and 4, gives 15.
  EXPECT_EQ(LinInterp2(5, 2, 2, 7, 9), 7);
  EXPECT_EQ(LinInterp2(3, 2, 4, 10, 20), 15);
  EXPECT_EQ(LinInterp2(6, 2, 4, 10, 20), 30);  // extrapolates
}

TEST(InterpValue, ClampsOutsideTheKnotsAndTakesTheFirstOfRepeatedX) {
  const arofdoubleM x{0, 10};
  const arofdoubleM y{1, 3};
  struct Case {
    double at;
    double expected;
  };
  for (const Case c : {Case{-5, 1}, Case{0, 1}, Case{5, 2}, Case{10, 3}, Case{99, 3}}) {
    EXPECT_EQ(InterpValue(x, y, c.at), c.expected) << c.at;
  }
  EXPECT_EQ(InterpValue(arofdoubleM{0, 10, 10, 20}, arofdoubleM{0, 1, 5, 6}, 10), 1);
  // At 15 the second knot at 10 is used, and halfway from 5 to 6 gives 5.5.
  EXPECT_EQ(InterpValue(arofdoubleM{0, 10, 10, 20}, arofdoubleM{0, 1, 5, 6}, 15), 5.5);
  EXPECT_EQ(InterpValue(arofdoubleM{4}, arofdoubleM{7}, 100), 7);
  EXPECT_THROW(InterpValue(arofdoubleM{}, arofdoubleM{}, 1), IndexError);
}

TEST(InterpPoints, MatchesInterpValueOnTheSameTable) {
  const arofcomplexM points{MakePoint(0, 1), MakePoint(10, 3), MakePoint(20, -1)};
  for (double at : {-1.0, 0.0, 2.5, 10.0, 15.0, 25.0}) {
    EXPECT_EQ(InterpPoints(points, at), InterpValue(arofdoubleM{0, 10, 20}, arofdoubleM{1, 3, -1}, at))
        << at;
  }
}

TEST(InterpArray, SweepsTheKnotsOnceForAscendingX) {
  const arofdoubleM knotX{0, 10, 20};
  const arofdoubleM knotY{0, 10, 0};
  EXPECT_EQ(InterpArray(arofdoubleM{0, 5, 15}, knotX, knotY), (arofdoubleM{0, 5, 5}));
  // Outside the knots the end values are kept, both 0 here.
  EXPECT_EQ(InterpArray(arofdoubleM{-3, 25}, knotX, knotY), (arofdoubleM{0, 0}));
  // A value below its predecessor stays on the predecessor's segment.
  EXPECT_EQ(InterpArray(arofdoubleM{15, 5}, knotX, knotY), (arofdoubleM{5, 15}));
  EXPECT_TRUE(InterpArray(arofdoubleM{}, knotX, knotY).empty());
}

}  // namespace
}  // namespace halvex
