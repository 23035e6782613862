/*
 * Checks PolarAngle(z, x) against std::atan2 at 3600 angles and four radii. It also checks exact
 * cases on the axes and diagonals and on both sides of the 0.66 boundary.
 */
#include "engine/forward/polar_angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace halvex {
namespace {

// Every octant, both axes and the reduction boundary at |z/x| = 0.66,
// against the library's correctly rounded arctangent.
TEST(PolarAngle, MatchesAtan2AroundTheCircle) {
  for (int step = 0; step < 3600; ++step) {
    // The 1e-4 offset keeps the sweep off the exact axes, which the table below covers. The radii
    // show the result does not depend on scale.
    const double angle = -std::numbers::pi + step * (2 * std::numbers::pi / 3600) + 1e-4;
    for (double radius : {1e-6, 1.0, 37.5, 1e7}) {
      const double x = radius * std::cos(angle), z = radius * std::sin(angle);
      // 5e-16 is about one unit in the last place near pi.
      EXPECT_NEAR(PolarAngle(z, x), std::atan2(z, x), 5e-16) << x << " " << z;
    }
  }
  const struct {
    double z, x, expected;
  } exact[] = {
      {0, 5, 0}, {5, 0, std::numbers::pi / 2}, {0, -5, std::numbers::pi},
      {-5, 0, -std::numbers::pi / 2}, {3, 3, std::numbers::pi / 4}, {-3, -3, -3 * std::numbers::pi / 4},
      {0.66, 1, std::atan2(0.66, 1)}, {0.6600000001, 1, std::atan2(0.6600000001, 1)},
  };
  for (const auto& c : exact) EXPECT_NEAR(PolarAngle(c.z, c.x), c.expected, 5e-16) << c.z << " " << c.x;
}

}  // namespace
}  // namespace halvex
