#pragma once
// The model as values at its mesh nodes: each node takes the mean of the
// cells that touch it (four inside the section, two on an edge, one at a
// corner). The contour views and the grid export draw from it.

#include "engine/base/arrays.h"

namespace halvex {

// Cells is [column][row]; the grid is (columns + 1) x (rows + 1), indexed
// [x node][z node]. Rows is taken from column 0; no cells give no grid.
ararofdoubleM ModelNodeGrid(const ararofdoubleM& Cells);

}  // namespace halvex
