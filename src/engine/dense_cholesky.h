#pragma once
// Direct solution of a dense symmetric positive definite system in double
// precision: a blocked Cholesky factorisation on the system's BLAS and
// LAPACK, in slices between which the caller's keep-alive runs.

#include "engine/keep_alive.h"

namespace halvex {

inline constexpr int kCholeskyAbandoned = -1;

// Factors the n x n matrix a (column-major, leading dimension n; only its
// lower triangle is read) in place into L with A = L L^T. Returns 0 when
// done, kCholeskyAbandoned when the keep-alive stopped it, and k > 0 when
// the leading minor of order k is not positive definite.
int FactorCholesky(double* a, int n, int threads, const KeepAlive& keepAlive = {});

// b := A^-1 b with the factor of FactorCholesky.
void SolveWithCholesky(const double* l, int n, double* b);

}  // namespace halvex
