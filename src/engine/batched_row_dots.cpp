#include "engine/batched_row_dots.h"

#include "engine/packed_lanes.h"

namespace halvex {
namespace {

using packed::Lanes;
using packed::Load;

// Vectors per pass over the row: two accumulators each, four row registers
// and a product fit the sixteen SSE registers without spilling; the next
// group finds the row in the first-level cache.
constexpr int kGroup = 4;

// The accumulation of TSSEVector::Dot for V vectors: per sixteen slots, the
// first accumulator takes slots 0-3 and 8-11, the second 4-7 and 12-15;
// leftover groups of four go to the first, the masked tail too.
template <int V>
void DotGroup(const float* row, int n, const float* const* vectors, float* out) {
  Lanes first[V];
  Lanes second[V];
  for (int v = 0; v < V; ++v) {
    first[v] = packed::Zero();
    second[v] = packed::Zero();
  }
  const int whole = n & ~3;
  int i = 0;
  for (; i + 16 <= whole; i += 16) {
    const Lanes r0 = Load(row + i);
    const Lanes r1 = Load(row + i + 4);
    const Lanes r2 = Load(row + i + 8);
    const Lanes r3 = Load(row + i + 12);
    for (int v = 0; v < V; ++v) {
      const float* x = vectors[v] + i;
      first[v] = first[v] + r0 * Load(x);
      second[v] = second[v] + r1 * Load(x + 4);
      first[v] = first[v] + r2 * Load(x + 8);
      second[v] = second[v] + r3 * Load(x + 12);
    }
  }
  for (; i < whole; i += 4) {
    const Lanes r = Load(row + i);
    for (int v = 0; v < V; ++v) first[v] = first[v] + r * Load(vectors[v] + i);
  }
  if (whole < n) {
    const Lanes mask = packed::LeadingLanes(n - whole);
    const Lanes r = Load(row + whole);
    for (int v = 0; v < V; ++v) first[v] = first[v] + packed::And(mask, r * Load(vectors[v] + whole));
  }
  for (int v = 0; v < V; ++v) out[v] = packed::HorizontalSum(first[v] + second[v]);
}

}  // namespace

void BatchedRowDots(const float* row, int n, const float* const* vectors, int count, float* out) {
  int v = 0;
  for (; v + kGroup <= count; v += kGroup) DotGroup<kGroup>(row, n, vectors + v, out + v);
  switch (count - v) {
    case 3:
      DotGroup<3>(row, n, vectors + v, out + v);
      break;
    case 2:
      DotGroup<2>(row, n, vectors + v, out + v);
      break;
    case 1:
      DotGroup<1>(row, n, vectors + v, out + v);
      break;
    default:
      break;
  }
}

}  // namespace halvex
