#include "app/project/node_grid.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(NodeGridTest, NodesTakeTheMeanOfTheCellsThatTouchThem) {
  // Three columns, two rows: 1 2 3 / 4 5 6 (rows top to bottom).
  const ararofdoubleM cells{arofdoubleM{1, 4}, arofdoubleM{2, 5}, arofdoubleM{3, 6}};
  const ararofdoubleM grid = ModelNodeGrid(cells);
  ASSERT_EQ(grid.size(), 4u);
  ASSERT_EQ(grid[0].size(), 3u);
  EXPECT_EQ(grid[0][0], 1.0);                  // corner: one cell
  EXPECT_EQ(grid[1][0], 1.5);                  // top edge: two cells
  EXPECT_EQ(grid[0][1], 2.5);                  // left edge: two cells
  EXPECT_EQ(grid[1][1], (1 + 2 + 4 + 5) / 4.0);  // inside: four cells
  EXPECT_EQ(grid[3][2], 6.0);
  EXPECT_TRUE(ModelNodeGrid({}).empty());
}

}  // namespace
}  // namespace halvex
