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
      const double there = EdgeTerm(mode, a, b, s, Inclined());
      const double back = EdgeTerm(mode, b, a, s, Inclined());
      EXPECT_NE(there, 0.0);
      EXPECT_NEAR(back, -there, 1e-13 * std::fabs(there)) << mode << " " << s.re;
    }
  }
}

// A station inside an edge (theta = pi, p = 0) sees it from the air side
// in both orientations, so the reversed term stays the negative there too,
// and equals the term of a station a hair above. Vertical edges are seen
// from the left.
TEST(EdgeTerm, OnTheEdgeBothOrientationsSeeItFromAbove) {
  struct Case {
    TComplexD a, b, station, nearby;
  };
  const Case cases[] = {
      {{-10, 10}, {10, 10}, {0, 10}, {0, 10 - 1e-9}},                 // level top edge
      {{-10, 4}, {10, 14}, {2, 10}, {2, 10 - 1e-9}},                  // sloping ground
      {{5, 0}, {5, 30}, {5, 12}, {5 - 1e-9, 12}},                     // vertical edge
  };
  const MagneticDirection vertical = MakeMagneticDirection({90, 0, 0, 50000});
  for (const Case& c : cases) {
    for (const MagneticDirection& direction : {vertical, Inclined()}) {
      const double there = EdgeTerm(kMagneticMode, c.a, c.b, c.station, direction);
      const double back = EdgeTerm(kMagneticMode, c.b, c.a, c.station, direction);
      EXPECT_NEAR(back, -there, 1e-12 * (std::fabs(there) + 1.0));
      EXPECT_NEAR(there, EdgeTerm(kMagneticMode, c.a, c.b, c.nearby, direction), 1e-6 * std::fabs(there) + 1e-9);
    }
    EXPECT_NEAR(EdgeTerm(kGravityMode, c.a, c.b, c.station, vertical), 0.0, 1e-15);
  }
}

// At a corner the gravity term takes its limit, 0 (p ln r -> 0); the
// magnetic term has none.
TEST(EdgeTerm, ZeroLengthEdgeContributesNothingAndACornerStationOnlyInGravity) {
  const TComplexD a{3, 7};
  for (int mode : {kMagneticMode, kGravityMode}) {
    EXPECT_EQ(EdgeTerm(mode, a, a, {0, 0}, Inclined()), 0.0);
  }
  EXPECT_TRUE(std::isnan(EdgeTerm(kMagneticMode, a, {9, 9}, a, Inclined())));
  EXPECT_EQ(EdgeTerm(kGravityMode, a, {9, 9}, a, Inclined()), 0.0);
  EXPECT_EQ(EdgeTerm(kGravityMode, {9, 9}, a, a, Inclined()), 0.0);
  EXPECT_TRUE(std::isnan(EdgeTerm(kGravityMode, a, {9, 9}, {kNaN, 0}, Inclined())));
}

}  // namespace
}  // namespace halvex
