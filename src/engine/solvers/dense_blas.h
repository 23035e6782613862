#pragma once
// The optimised BLAS and LAPACK of the system (OpenBLAS, LAPACKE) as the
// engine uses them: the C interfaces, and the thread count of the library,
// which follows the engine's own so that a one-thread engine stays on one
// core.

#include <cblas.h>
#include <lapacke.h>

namespace halvex {

// OpenBLAS keeps one thread count for the whole process; each dense phase
// sets it before its calls.
inline void UseBlasThreads(int threads) { openblas_set_num_threads(threads < 1 ? 1 : threads); }

}  // namespace halvex
