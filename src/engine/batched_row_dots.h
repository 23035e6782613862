#pragma once
// Dot products of one single-precision row with several vectors at once, for
// conjugate-gradient solves that run side by side on one matrix: each row is
// read from memory once for all of them instead of once per solve, which is
// what limits a product of a large matrix.
//
// Every sum is taken in exactly the order of TSSEVector::Dot (the same two
// packed accumulators over the same slots), so a dot product of the batch
// equals the single one bit for bit, whichever other vectors share the pass.

namespace halvex {

// out[v] = the dot product of row and vectors[v] over their first n
// elements, for v < count. row and every vector are laid out as TFVector
// storage: 16-byte aligned, with zero spare slots up to the next multiple
// of four (the last packed group is read whole).
void BatchedRowDots(const float* row, int n, const float* const* vectors, int count, float* out);

}  // namespace halvex
