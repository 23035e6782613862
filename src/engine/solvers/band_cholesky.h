#pragma once
// Cholesky factorisation of a symmetric positive definite band matrix in
// LAPACK's lower band storage, in slices of columns with the caller's
// keep-alive between them: a wide band over many parameters (a mesh of
// hundreds of rows) takes the library a second or more in one call.
//
// Each slice is factored by the library on its own; its coupling to the
// next columns is taken out by one triangular solve and one product of the
// band's order. The slices depend only on the matrix's size and band, so
// the factor has the same bits on every run.

#include "engine/parallel/keep_alive.h"

namespace halvex {

inline constexpr int kBandCholeskyAbandoned = -1;

// Factors the n x n matrix with half-bandwidth kd held in ab (leading
// dimension kd + 1: ab[(i - j) + j (kd + 1)] = A(i, j) for j <= i <= j +
// kd) in place into L with A = L L^T. columnsPerSlice 0 chooses slices of
// a few hundredths of a second. Returns 0 when done,
// kBandCholeskyAbandoned when the keep-alive stopped it, and k > 0 when
// the leading minor of order k is not positive definite.
int FactorBandCholesky(double* ab, int n, int kd, const KeepAlive& keepAlive = {}, int columnsPerSlice = 0);

}  // namespace halvex
