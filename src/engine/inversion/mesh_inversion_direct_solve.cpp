// The inversion's side of the direct solves (solvers/direct_solve.h): the
// double-precision normal matrix they share, built at the first of a run,
// and the search samples whose conjugate gradients did not converge solved
// again with it.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/checked_int.h"
#include "engine/solvers/dense_cholesky.h"
#include "engine/solvers/direct_solve.h"
#include "engine/base/errors.h"
#include "engine/parallel/large_page_array.h"
#include "engine/parallel/memory_budget.h"
#include "engine/inversion/mesh_inversion.h"

namespace halvex {

void MeshInversion::BuildDoubleNormalMatrix() {
  const int P = ParamCount();
  const int N = Jacobian.empty() ? 0 : Jacobian[0].Length();
  if (Jacobian.Length() != P) throw IndexError(P - 1, Jacobian.Length());
  if (DataWeights.Length() < N) throw IndexError(N - 1, DataWeights.Length());
  RequireParameterSpaceWithinBudget(true);
  const auto p = static_cast<std::size_t>(P);
  const auto n = static_cast<std::size_t>(N);
  // [i * N + j] = J[i][j] w[j]: the columns of a column-major N x P matrix,
  // written (and first touched) by the threads: hundreds of megabytes
  // take a second on one.
  for (std::size_t i = 0; i < p; ++i) {
    const arofdoubleM& row = Jacobian[static_cast<std::ptrdiff_t>(i)];
    if (row.size() != n) throw IndexError(N - 1, row.Length());
  }
  LargePageArray jw(static_cast<std::size_t>(CheckedMul(P, std::max(N, 1))));
  Pool().ForChunks(p, 64, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      const double* row = Jacobian[static_cast<std::ptrdiff_t>(i)].data();
      for (std::size_t j = 0; j < n; ++j) jw.data()[i * n + j] = row[j] * DataWeights.data()[j];
    }
  });
  const auto elements = static_cast<std::size_t>(CheckedMul(P, P));
  normalDouble_ = LargePageArray(elements);
  directWork_ = LargePageArray(elements);
  directSize_ = elements;
  if (P == 0) return;
  if (N == 0) {
    Pool().ForChunks(p, 64, [&](std::size_t c0, std::size_t c1) {
      std::fill(normalDouble_.data() + c0 * p, normalDouble_.data() + c1 * p, 0.0);
    });
    return;
  }
  // Left unbuilt (and built again at the next direct solve) when a stop
  // request ended the product.
  if (!LowerGram(jw.data(), N, P, normalDouble_.data(), Pool(), PhaseKeepAlive())) ReleaseSolverMemory();
}

void MeshInversion::ReleaseSolverMemory() {
  normalDouble_ = LargePageArray();
  directWork_ = LargePageArray();
  directSize_ = 0;
  dataSpace_ = DataSpaceSolver();
  dataSpaceIteration_ = -1;
  batchWork_ = CGBatchWorkspace();
}

void MeshInversion::ReleaseRunMemory() {
  ReleaseSolverMemory();
  NormalRows = DynArray<TSSEVector>();
  normalMatrixCurrent_ = false;
  currentLambda_ = 0.0;
  Jacobian = ararofdoubleM();
  cgWork_ = CGWorkspace();
  const double kernelBytes = 8.0 * static_cast<double>(Kernel.size()) * static_cast<double>(Kernel.Stations());
  if (kernelBytes > static_cast<double>(MachineMemory) / 16.0) Kernel.clear();
  ReturnFreedMemory();
}

double MeshInversion::ResidentBytes() const {
  double bytes = 8.0 * static_cast<double>(Kernel.size()) * static_cast<double>(Kernel.Stations());
  const double stations = Jacobian.empty() ? 0.0 : static_cast<double>(Jacobian[0].Length());
  bytes += SensitivityBytes(stations, static_cast<double>(Jacobian.Length()));
  bytes += ConjugateGradientBytes(static_cast<double>(NormalRows.Length()));
  bytes += 16.0 * static_cast<double>(directSize_);
  if (dataSpace_.Prepared()) bytes += DataSpaceBytes(stations);
  return bytes;
}

bool MeshInversion::SolveDirectly(const RegularisationRows& S, double Lambda, const arofdoubleM& B, arofdoubleM& X) {
  const int P = ParamCount();
  if (B.Length() < P) throw IndexError(P - 1, B.Length());
  if (directSize_ != static_cast<std::size_t>(CheckedMul(P, P)) || P == 0) BuildDoubleNormalMatrix();
  if (directSize_ != static_cast<std::size_t>(CheckedMul(P, P))) return false;  // stopped
  return halvex::SolveDirectly(DirectSolveMatrices{normalDouble_.data(), directWork_.data(), P}, S, Lambda, B,
                               DirectSolveOptions{PhaseKeepAlive()}, Pool(), X);
}

void MeshInversion::MendUnsolved(const arofdoubleM& lambdas, const RegularisationRows& S,
                                 std::vector<CGSummary>& solves, ararofdoubleM& steps) {
  for (int k = 0; k < lambdas.Length(); ++k) {
    CGSummary& solve = solves[static_cast<std::size_t>(k)];
    if (!NeedsDirectSolve(solve) || StopRequested) continue;
    PrepareLambda(lambdas[k]);  // the right-hand side for this lambda, in Gradient
    if (SolveDirectly(S, lambdas[k], Gradient, steps[k])) solve.SolvedDirectly = true;
  }
}

}  // namespace halvex
