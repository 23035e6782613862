#pragma once
// Dot products of one single-precision row with several vectors at once, for
// conjugate-gradient solves that run side by side on one matrix: each row is
// read from memory once for all of them instead of once per solve, which is
// what limits a product of a large matrix.
//
// The widest vector unit of the processor is chosen at run time (the build
// itself targets baseline x86-64): sixteen-lane fused multiply-adds where it
// has AVX-512, eight-lane ones where it has AVX2 and FMA, else the four-lane
// SSE form, whose sums are taken in exactly the order of TSSEVector::Dot. Either way each dot product is
// summed in an order fixed by the row alone, so it has the same bits
// whichever other vectors share the pass.

namespace halvex {

// out[v] = the dot product of row and vectors[v] over their first n
// elements, for v < count. row and every vector are laid out as TFVector
// storage: 16-byte aligned, with zero spare slots up to the next multiple
// of four (the last packed group is read whole).
void BatchedRowDots(const float* row, int n, const float* const* vectors, int count, float* out);

// The lanes of the form BatchedRowDots uses on this processor: 16, 8 or 4.
int BatchedRowDotsLanes();

}  // namespace halvex
