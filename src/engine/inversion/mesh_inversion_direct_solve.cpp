// Direct solves of the regularised normal equations in double precision,
// for the search samples on which single-precision conjugate gradients do
// not converge: at the smallest lambdas the shifted matrix is so
// ill-conditioned that the single-precision residual stalls or grows, and
// the iterate is no solution of its system.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/checked_int.h"
#include "engine/solvers/dense_cholesky.h"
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
  const auto p = static_cast<std::size_t>(P);
  const auto n = static_cast<std::size_t>(N);
  // [i * N + j] = J[i][j] w[j]: the columns of a column-major N x P matrix.
  std::vector<double> jw(static_cast<std::size_t>(CheckedMul(P, std::max(N, 1))));
  for (std::size_t i = 0; i < p; ++i) {
    const arofdoubleM& row = Jacobian[static_cast<std::ptrdiff_t>(i)];
    if (row.size() != n) throw IndexError(N - 1, row.Length());
    for (std::size_t j = 0; j < n; ++j) jw[i * n + j] = row.data()[j] * DataWeights.data()[j];
  }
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
}

void MeshInversion::ReleaseRunMemory() {
  ReleaseSolverMemory();
  NormalRows = DynArray<TSSEVector>();
  normalMatrixCurrent_ = false;
  currentLambda_ = 0.0;
  Jacobian = ararofdoubleM();
  cgX_ = TSSEVector();
  cgR_ = TSSEVector();
  cgP_ = TSSEVector();
  cgAp_ = TSSEVector();
  cgPn_ = TSSEVector();
  const double kernelBytes = 8.0 * static_cast<double>(Kernel.size()) * static_cast<double>(Kernel.Stations());
  if (kernelBytes > static_cast<double>(MachineMemory) / 16.0) Kernel.clear();
  ReturnFreedMemory();
}

bool MeshInversion::SolveDirectly(const RegularisationRows& S, double Lambda, const arofdoubleM& B, arofdoubleM& X) {
  const int P = ParamCount();
  if (B.Length() < P) throw IndexError(P - 1, B.Length());
  const auto p = static_cast<std::size_t>(P);
  if (directSize_ != static_cast<std::size_t>(CheckedMul(P, P)) || p == 0) BuildDoubleNormalMatrix();
  if (directSize_ != static_cast<std::size_t>(CheckedMul(P, P))) return false;  // stopped
  double* a = directWork_.data();
  // The lower triangle, column by column, over the threads.
  Pool().ForChunks(p, 64, [&](std::size_t c0, std::size_t c1) {
    for (std::size_t c = c0; c < c1; ++c) std::copy(normalDouble_.data() + c * p + c, normalDouble_.data() + (c + 1) * p, a + c * p + c);
  });
  if (S.Identity) {
    for (std::size_t i = 0; i < p; ++i) a[i + i * p] += Lambda;
  } else {
    if (S.Diagonal.Length() < P) throw IndexError(P - 1, S.Diagonal.Length());
    if (S.RowStart.Length() < P + 1) throw IndexError(P, S.RowStart.Length());
    for (int i = 0; i < P; ++i) {
      const auto row = static_cast<std::size_t>(i);
      a[row + row * p] += Lambda * S.Diagonal[i];
      for (int e = S.RowStart[i]; e < S.RowStart[i + 1]; ++e) {
        const int q = S.Column[e];
        if (q < 0 || q >= P) throw IndexError(q, P);
        // The links are mirrored: the lower triangle takes each pair once.
        if (q < i) a[row + static_cast<std::size_t>(q) * p] += Lambda * S.Entry[e];
      }
    }
  }
  const int info = FactorCholesky(a, P, Pool(), PhaseKeepAlive());
  if (info != 0) return false;
  std::vector<double> x(B.begin(), B.begin() + P);
  SolveWithCholesky(a, P, x.data());
  X = arofdoubleM(std::move(x));
  return true;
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
