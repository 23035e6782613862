#pragma once
// (A + lambda S) X = B in double precision by a Cholesky factorisation, for
// the systems on which single-precision conjugate gradients stall or
// diverge: at the smallest lambdas of a search the shifted normal matrix is
// too ill-conditioned for a single-precision residual, and its iterate is no
// solution of its system.
//
// A is J W^2 J^T of order P, column-major, of which only the lower triangle
// is read; the caller keeps it (it serves every lambda) and owns the work
// matrix of the same size that receives the shifted matrix and its factor.

#include "engine/base/arrays.h"
#include "engine/parallel/keep_alive.h"
#include "engine/parallel/worker_pool.h"
#include "engine/solvers/regularisation_rows.h"

namespace halvex {

struct DirectSolveMatrices {
  const double* Normal = nullptr;  // A, P x P, lower triangle
  double* Work = nullptr;          // P x P, overwritten
  int Order = 0;                   // P
};

struct DirectSolveOptions {
  // Runs between the slices of the factorisation; false abandons it.
  KeepAlive BetweenSlices;
};

// False, with X unchanged, when A + lambda S is not positive definite in
// double precision or the keep-alive abandoned the factorisation. A B
// shorter than P, or links of S outside the P parameters, raise IndexError.
bool SolveDirectly(const DirectSolveMatrices& matrices, const RegularisationRows& S, double Lambda,
                   const arofdoubleM& B, const DirectSolveOptions& options, WorkerPool& pool, arofdoubleM& X);

}  // namespace halvex
