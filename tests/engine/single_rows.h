/*
 * Turns nested float vectors into the TSSEVector rows and vectors that the conjugate gradient
 * tests pass to SolveCG and SolveCGBatch. Each row gets the length of its own input row, so the
 * input rows may differ in length.
 */
#pragma once
// Small matrices and vectors in the single-precision rows the conjugate
// gradients read.

#include <cstddef>
#include <vector>

#include "engine/base/arrays.h"
#include "engine/vectors/sse_vector.h"

namespace halvex::testing {

inline DynArray<TSSEVector> MatrixRows(const std::vector<std::vector<float>>& a) {
  DynArray<TSSEVector> rows(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The length is set before any item so that SetItem writes inside the row.
    rows[static_cast<std::ptrdiff_t>(i)].SetLength(static_cast<int>(a[i].size()));
    for (std::size_t k = 0; k < a[i].size(); ++k) rows[static_cast<std::ptrdiff_t>(i)].SetItem(static_cast<int>(k), a[i][k]);
  }
  return rows;
}

inline TSSEVector VectorOf(const std::vector<float>& v) {
  TSSEVector out(static_cast<int>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) out.SetItem(static_cast<int>(i), v[i]);
  return out;
}

}  // namespace halvex::testing
