#pragma once
// Direct solution of a dense symmetric positive definite system in double
// precision: a blocked Cholesky factorisation on the system's BLAS and
// LAPACK, in slices between which the caller's keep-alive runs.
//
// The library runs on one thread per call and the engine's threads share
// the blocks out, so every element is computed by the same kernel in the
// same order whatever the thread count (the same bits), and no library
// threads are left spinning to compete with the engine's.

#include "engine/parallel/keep_alive.h"
#include "engine/parallel/worker_pool.h"

namespace halvex {

inline constexpr int kCholeskyAbandoned = -1;

// Factors the n x n matrix a (column-major, leading dimension n; only its
// lower triangle is read) in place into L with A = L L^T. Returns 0 when
// done, kCholeskyAbandoned when the keep-alive stopped it, and k > 0 when
// the leading minor of order k is not positive definite.
int FactorCholesky(double* a, int n, WorkerPool& pool, const KeepAlive& keepAlive = {});

// b := A^-1 b with the factor of FactorCholesky.
void SolveWithCholesky(const double* l, int n, double* b);

// The lower triangle of c = x^T x for the k x n column-major x (leading
// dimension k) into the n x n column-major c (leading dimension n), in
// slices of columns with keepAlive between them (the same bits however it
// is sliced); false, c unfinished, when keepAlive abandoned the work.
bool LowerGram(const double* x, int k, int n, double* c, WorkerPool& pool, const KeepAlive& keepAlive = {});

}  // namespace halvex
