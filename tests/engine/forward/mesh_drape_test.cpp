/*
 * Checks DrapedNodeDepth against depths worked out by hand. Its arguments are a node's relief
 * shift, its flat depth z, the mesh's last depth zLast, the largest shift, and a stretch.
 */
#include "engine/forward/mesh_drape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvex {
namespace {

struct DrapeCase {
  const char* what;
  double shift, z, zLast, maxShift, stretch;
  double expected;
};

TEST(DrapedNodeDepth, FollowsTheReliefAndFlattensWithDepth) {
  // With shift 2, maxShift 10 and zLast 100 at stretch 1, rows are scaled by 1 + (10 - 2)/100 =
  // 1.08, so depth 50 becomes 56. Flat relief adds only the shift, and so does stretch 0.
  const DrapeCase cases[] = {
      {"flat relief, stretch 0", 5, 40, 100, 5, 0.0, 45},
      {"flat relief, stretch 1", 5, 40, 100, 5, 1.0, 45},
      {"flat relief, stretch 3", 5, 40, 100, 5, 3.0, 45},
      {"stretch 0 follows the ground", 2, 40, 100, 10, 0.0, 42},
      {"stretch 1 lays the bottom flat", 2, 100, 100, 10, 1.0, 110},
      {"stretch 1 stretches rows in between", 2, 50, 100, 10, 1.0, 2 + 50 * 1.08},
      {"lowest ground hangs straight down", 10, 30, 100, 10, 1.0, 40},
      {"stretch 2 is flat below zLast / 2", 0, 60, 100, 10, 2.0, 70},
      {"stretch 2 is stretched above zLast / 2", 0, 20, 100, 10, 2.0, 24},
      {"a mesh ending at depth 0 follows the ground", 2, 0, 0, 10, 1.0, 2},
  };
  for (const DrapeCase& c : cases) {
    EXPECT_NEAR(DrapedNodeDepth(c.shift, c.z, c.zLast, c.maxShift, c.stretch), c.expected,
                1e-12)
        << c.what;
  }
}

}  // namespace
}  // namespace halvex
