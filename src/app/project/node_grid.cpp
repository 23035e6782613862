/*
 * Averages the cell values onto the mesh nodes, each node taking the mean of the cells around it.
 */
#include "app/project/node_grid.h"

namespace halvex {

ararofdoubleM ModelNodeGrid(const ararofdoubleM& Cells) {
  const int columns = Cells.Length();
  if (columns == 0) return {};
  const int rows = Cells[0].Length();
  ararofdoubleM grid(static_cast<std::size_t>(columns) + 1);
  for (int i = 0; i <= columns; ++i) {
    grid[i] = arofdoubleM(static_cast<std::size_t>(rows) + 1, 0.0);
    for (int j = 0; j <= rows; ++j) {
      double sum = 0.0;
      int count = 0;
      // Node i, j touches cells i-1..i and j-1..j; those outside the section are skipped, so node
      // 0, 0 takes only cell 0, 0.
      for (int c = i - 1; c <= i; ++c) {
        for (int r = j - 1; r <= j; ++r) {
          if (c < 0 || c >= columns || r < 0 || r >= rows) continue;
          sum += Cells[c][r];
          ++count;
        }
      }
      grid[i][j] = count > 0 ? sum / count : 0.0;
    }
  }
  return grid;
}

}  // namespace halvex
