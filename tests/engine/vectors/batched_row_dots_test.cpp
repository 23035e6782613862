#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/vectors/batched_row_dots.h"
#include "engine/vectors/sse_vector.h"

namespace halvex {
namespace {

TSSEVector Filled(int n, double phase) {
  TSSEVector v(n);
  for (int i = 0; i < n; ++i) v.SetItem(i, static_cast<float>(std::sin(0.37 * i + phase)));
  return v;
}

// Lengths around the packed groups (tails of 1 to 7 slots, whole groups of
// 8 and 16) and batch sizes around the vector groups: every dot product is
// the exact one within single-precision rounding, and has the same bits
// whatever the batch it runs in.
TEST(BatchedRowDots, EachDotIsExactWithinRoundingAndIndependentOfItsBatch) {
  for (const int n : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 33, 100}) {
    const TSSEVector row = Filled(n, 0.0);
    std::vector<TSSEVector> vectors;
    for (int v = 0; v < 11; ++v) vectors.push_back(Filled(n, 1.0 + v));
    std::vector<const float*> pointers;
    for (const TSSEVector& v : vectors) pointers.push_back(v.Data());
    std::vector<float> all(vectors.size());
    BatchedRowDots(row.Data(), n, pointers.data(), static_cast<int>(pointers.size()), all.data());
    for (std::size_t v = 0; v < vectors.size(); ++v) {
      double exact = 0.0, magnitude = 0.0;
      for (int i = 0; i < n; ++i) {
        exact += double{row.Data()[i]} * vectors[v].Data()[i];
        magnitude += std::fabs(double{row.Data()[i]} * vectors[v].Data()[i]);
      }
      EXPECT_LE(std::fabs(all[v] - exact), (n + 1) * std::numeric_limits<float>::epsilon() * magnitude) << n << " " << v;
      float alone = 0.0f;
      BatchedRowDots(row.Data(), n, &pointers[v], 1, &alone);
      EXPECT_EQ(alone, all[v]) << n << " " << v;
    }
  }
}

}  // namespace
}  // namespace halvex
