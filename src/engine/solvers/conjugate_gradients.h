#pragma once
// Conjugate gradients for the symmetric positive definite systems of the
// inversion, A X = B, with A held as P rows of Singles and the scalars of
// the recurrence (alpha, beta, residual norms) in Double: single precision
// keeps a P x P normal matrix in memory, the Double scalars keep the
// recurrence from drifting where the vectors cannot.
//
// A solve ends when |r|^2 / |b|^2 falls to the tolerance, at the iteration
// limit, or on a residual that is not a number; the summary says which.
// The batched form solves (A + lambda_k S) X_k = B_k for several lambdas at
// once, reading each row of A once per iteration for all of them, and can
// give a system up early (stall window, budget) or stop on request.
//
// The caller owns the work vectors (CGWorkspace, CGBatchWorkspace): solves
// of one size after another allocate nothing once the first has run.

#include <functional>
#include <vector>

#include "engine/base/arrays.h"
#include "engine/parallel/worker_pool.h"
#include "engine/solvers/cg_summary.h"
#include "engine/solvers/regularisation_rows.h"
#include "engine/vectors/sse_vector.h"

namespace halvex {

struct CGOptions {
  // |r|^2 / |b|^2 at or below which a solve has converged.
  double Tolerance = 1e-13;
  int MaxIterations = 0;
  // Batched solves only: a system whose residual ratio has not halved in
  // this many iterations ends as CGEnd::Stalled (0: never).
  int StallWindow = 0;
  // Batched solves only: a system still running after this many iterations
  // ends as CGEnd::OverBudget (0: no budget).
  int Budget = 0;
  // Lets the host's messages run: once at the end of a solve that had work
  // to do, and every so often during a long batch. Empty: nothing runs.
  std::function<void()> ProcessMessages;
  // Batched solves only: read before every iteration; true ends every
  // system still running as CGEnd::Stopped, without the final pump.
  std::function<bool()> StopRequested;
};

// The vectors of one system's recurrence.
struct CGVectors {
  TSSEVector X, R, P, Ap, Pn;
};

using CGWorkspace = CGVectors;

struct CGBatchWorkspace {
  std::vector<CGVectors> Systems;
};

// A X = B over rows 0..LastRow of A (the rest of the product is taken as
// 0). X receives P Doubles, except when B = 0, which leaves X untouched.
// A row shorter than B raises IndexError.
CGSummary SolveCG(const DynArray<TSSEVector>& Rows, int LastRow, const TSSEVector& B, const CGOptions& options,
                  CGWorkspace& work, WorkerPool& pool, arofdoubleM& X);

// (A + Lambdas[k] S) X[k] = B[k], all k at once: each iteration reads the
// P rows of A (unshifted) once for every system still running and adds
// lambda_k S in the product. Each system keeps the scalars, stopping rule
// and not-a-number exits of SolveCG, so X[k] and the k-th summary depend
// neither on the other systems nor on the thread count; a system whose B[k]
// is 0 leaves X[k] untouched. Operands of mismatched sizes raise IndexError.
std::vector<CGSummary> SolveCGBatch(const DynArray<TSSEVector>& Rows, const RegularisationRows& S,
                                    const arofdoubleM& Lambdas, const DynArray<TSSEVector>& B,
                                    const CGOptions& options, CGBatchWorkspace& work, WorkerPool& pool,
                                    ararofdoubleM& X);

}  // namespace halvex
