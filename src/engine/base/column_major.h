#pragma once
// The offset of an element of a column-major matrix (the layout BLAS and
// LAPACK take), computed in size_t so that large matrices do not overflow.

#include <cstddef>

namespace halvex {

inline std::size_t ColumnMajorAt(int row, int column, int rows) {
  return static_cast<std::size_t>(row) + static_cast<std::size_t>(column) * static_cast<std::size_t>(rows);
}

}  // namespace halvex
