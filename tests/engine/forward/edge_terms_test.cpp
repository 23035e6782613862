#include "engine/forward/edge_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/mean_of.h"
#include "engine/forward/sign_of.h"

namespace halvex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SignRules, DifferOnlyAtZero) {
  EXPECT_EQ(SignOf(0.0), 1);
  EXPECT_EQ(SignOf(-0.0), 1);
  EXPECT_EQ(SignOf(2.5), 1);
  EXPECT_EQ(SignOf(-1e-300), -1);
  EXPECT_EQ(SignOf(kNaN), -1);
  EXPECT_EQ(StrictSignOf(0.0), -1);
  EXPECT_EQ(StrictSignOf(1e-300), 1);
  EXPECT_EQ(StrictSignOf(kNaN), -1);
}

TEST(MeanOf, IsZeroForNothing) {
  EXPECT_EQ(MeanOf(arofdoubleM{}), 0.0);
  EXPECT_DOUBLE_EQ(MeanOf(arofdoubleM{1, 2, 6}), 3.0);
}

MagneticDirection Inclined() { return MakeMagneticDirection({60, 10, 35, 50000}); }

// The kernel lets neighbouring cells share an edge, relying on the term of
// the reversed edge being the negative of the forward one wherever the
// station does not lie on the edge's line.
TEST(EdgeTerm, ReversingAnEdgeNegatesItsTermOffTheEdgeLine) {
  const TComplexD a{-10, 12}, b{25, 40};
  const TComplexD stations[] = {{0, 0}, {100, -5}, {-300, 2}, {17, 60}, {-10, 50}};
  for (int mode : {kMagneticMode, kGravityMode}) {
    for (const TComplexD& s : stations) {
      const double there = EdgeTerm(mode, a, b, s, Inclined(), EdgeSignRule::ZeroPositive);
      const double back = EdgeTerm(mode, b, a, s, Inclined(), EdgeSignRule::ZeroPositive);
      EXPECT_NE(there, 0.0);
      EXPECT_NEAR(back, -there, 1e-13 * std::fabs(there)) << mode << " " << s.re;
    }
  }
}

TEST(EdgeTerm, OnTheEdgeTheMagneticTermKeepsItsAngleSign) {
  // Station inside the edge (theta = pi, p = 0): both orientations take the
  // same sign of p, so the reversed term is not the negative.
  const TComplexD a{-10, 10}, b{10, 10}, station{0, 10};
  const MagneticDirection vertical = MakeMagneticDirection({90, 0, 0, 50000});
  const double there = EdgeTerm(kMagneticMode, a, b, station, vertical, EdgeSignRule::ZeroPositive);
  const double back = EdgeTerm(kMagneticMode, b, a, station, vertical, EdgeSignRule::ZeroPositive);
  EXPECT_GT(std::fabs(there + back), 1.0);
  EXPECT_EQ(EdgeTerm(kGravityMode, a, b, station, vertical, EdgeSignRule::ZeroPositive), 0.0);
}

TEST(EdgeTerm, ZeroLengthEdgeContributesNothingButACornerStationIsNotANumber) {
  const TComplexD a{3, 7};
  for (int mode : {kMagneticMode, kGravityMode}) {
    EXPECT_EQ(EdgeTerm(mode, a, a, {0, 0}, Inclined(), EdgeSignRule::ZeroPositive), 0.0);
    EXPECT_TRUE(std::isnan(EdgeTerm(mode, a, {9, 9}, a, Inclined(), EdgeSignRule::ZeroPositive)));
  }
}

}  // namespace
}  // namespace halvex
