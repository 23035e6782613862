#pragma once
// The normal matrix A = J W^2 J^T of a linear least-squares problem in single
// precision: P rows of P Singles, enough to keep a model of thousands of
// parameters in memory.

#include "engine/base/arrays.h"
#include "engine/parallel/keep_alive.h"
#include "engine/vectors/sse_vector.h"
#include "engine/parallel/worker_pool.h"

namespace halvex {

// rows[i][k] = sum over j of J[i][j] w[j] J[k][j] w[j] for the P rows of
// jacobian (N values each) and the N weights, in single precision: the
// weighted sensitivities are rounded to Singles and multiplied by the
// system's optimised BLAS (a matrix product in square tiles), whose
// sums carry the rounding of single-precision accumulation, as adding the
// data one at a time into a Single does. Only the upper triangle (k >= i) is
// kept; the lower one is copied from it, so the matrix is exactly symmetric.
// rows must hold P vectors of at least P elements. keepAlive runs between
// slices of tiles; when it returns false the matrix is left unfinished
// and the result is false.
bool AccumulateNormalMatrix(const ararofdoubleM& jacobian, const arofdoubleM& weights,
                            DynArray<TSSEVector>& rows, WorkerPool& pool, const KeepAlive& keepAlive = {});

}  // namespace halvex
