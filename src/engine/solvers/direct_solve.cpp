/*
 * Builds the lower triangle of A + lambda S in the caller's work matrix, factors it with the
 * blocked Cholesky and solves for one right-hand side, writing X only on success.
 */
#include "engine/solvers/direct_solve.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/solvers/dense_cholesky.h"

namespace halvex {

bool SolveDirectly(const DirectSolveMatrices& matrices, const RegularisationRows& S, double Lambda,
                   const arofdoubleM& B, const DirectSolveOptions& options, WorkerPool& pool, arofdoubleM& X) {
  const int P = matrices.Order;
  if (B.Length() < P) throw IndexError(P - 1, B.Length());
  const auto p = static_cast<std::size_t>(P);
  const double* normal = matrices.Normal;
  double* a = matrices.Work;
  // The lower triangle, column by column, over the threads.
  pool.ForChunks(p, 64, [&](std::size_t c0, std::size_t c1) {
    // Copies rows c to P-1 of column c; Work's upper triangle keeps its old contents, which the
    // factorisation never reads.
    for (std::size_t c = c0; c < c1; ++c) std::copy(normal + c * p + c, normal + (c + 1) * p, a + c * p + c);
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
        // When this throws, Work may already be partly shifted, but X is untouched.
        if (q < 0 || q >= P) throw IndexError(q, P);
        // The links are mirrored: the lower triangle takes each pair once.
        if (q < i) a[row + static_cast<std::size_t>(q) * p] += Lambda * S.Entry[e];
      }
    }
  }
  const int info = FactorCholesky(a, P, pool, options.BetweenSlices);
  // A non-positive minor, an abandoned factorisation or a refused argument all end here, before X
  // is written.
  if (info != 0) return false;
  // Only the first P values of B are used: a B of length P + 2 ignores its last two.
  std::vector<double> x(B.begin(), B.begin() + P);
  SolveWithCholesky(a, P, x.data());
  X = arofdoubleM(std::move(x));
  return true;
}

}  // namespace halvex
