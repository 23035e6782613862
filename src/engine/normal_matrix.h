#pragma once
// The normal matrix A = J W^2 J^T of a linear least-squares problem in single
// precision: P rows of P Singles, enough to keep a model of thousands of
// parameters in memory.

#include "engine/arrays.h"
#include "engine/sse_vector.h"
#include "engine/worker_pool.h"

namespace halvex {

// rows[i][k] = sum over j of J[i][j] w[j] J[k][j] w[j] for the P rows of
// jacobian (N values each) and the N weights. Each product is formed in
// double precision and added to the Single element, which is stored back
// after every datum: the sums come out exactly as if the data were added
// one at a time in order. Only the upper triangle (k >= i) is summed; the
// lower one is copied from it, so the matrix is exactly symmetric.
// rows must hold P vectors of at least P elements; any thread count gives
// the same bits.
void AccumulateNormalMatrix(const ararofdoubleM& jacobian, const arofdoubleM& weights,
                            DynArray<TSSEVector>& rows, WorkerPool& pool);

}  // namespace halvex
