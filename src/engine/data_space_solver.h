#pragma once
// Exact solves of the regularised normal equations
//
//     (G G^T + lambda S) x = b
//
// for many lambdas, when the weighted sensitivities G (P parameters by N
// data) have far fewer data than parameters and S, the regularisation, is
// the identity or sparse with a narrow band (neighbour links of a mesh whose
// parameters run down the columns).
//
// The model term of the smoothing styles is a graph Laplacian: singular,
// its null space the constants of each connected group of parameters. One
// parameter of every group is pinned, S~ = S + E E^T (still banded, now
// positive definite), so that with U = [G E] and C = diag(I, -lambda I)
//
//     G G^T + lambda S = lambda S~ + U C U^T
//
// and by the Woodbury identity, with Y = S~^-1 U and z = S~^-1 b,
//
//     x = (z - Y K^-1 U^T z) / lambda,   K = U^T Y + diag(lambda I, -I).
//
// Y and U^T Y are built once for all lambdas; each solve then costs a band
// solve and a dense system of N + (groups) unknowns instead of a
// factorisation of order P. Every solution gets one step of iterative
// refinement and is checked against its system: a solve whose residual is
// not small enough is refused, and the caller solves that system otherwise.

#include <cstddef>
#include <vector>

#include "engine/arrays.h"
#include "engine/keep_alive.h"
#include "engine/large_page_array.h"
#include "engine/regularisation_rows.h"
#include "engine/worker_pool.h"

namespace halvex {

class DataSpaceSolver {
 public:
  // Whether the problem suits (few data and groups against the parameters,
  // a narrow band), and if so the factorisations shared by every lambda.
  // jacobian holds P rows of N values, weights N values. False, leaving the
  // solver unprepared, when the problem does not suit, a factorisation
  // fails or keepAlive abandoned the work.
  bool Prepare(const ararofdoubleM& jacobian, const arofdoubleM& weights, const RegularisationRows& S,
               WorkerPool& pool, const KeepAlive& keepAlive = {});
  bool Prepared() const { return prepared_; }

  // x for lambda > 0 and the right-hand side b (P values). False, with x
  // unchanged, when the solution's residual |r|^2 / |b|^2 stays above
  // tolerance or the system is singular. Safe to call from several threads
  // at once; the library then best runs one thread per call
  // (UseBlasThreads(1), as Prepare leaves it).
  bool Solve(double lambda, const arofdoubleM& b, double tolerance, arofdoubleM& x) const;

  // Half-bandwidth of the regularisation (0 for the identity) and the
  // number of pinned groups: for profiling.
  int Bandwidth() const { return band_; }
  int Groups() const { return groups_; }

 private:
  // z := S~^-1 z for columns of P values (column-major, leading dimension P).
  void SolveBand(double* z, int columns) const;
  // r := b - (G G^T + lambda S) x.
  void Residual(double lambda, const double* b, const double* x, double* r) const;

  bool prepared_ = false;
  int P_ = 0, N_ = 0, n_ = 0;  // n_ = N_ + groups_
  int band_ = 0, groups_ = 0;
  RegularisationRows S_;
  std::vector<int> order_;          // the parameter at each position of the band
  std::vector<double> bandFactor_;  // LAPACK lower band storage of the factor of S~, in that order
  LargePageArray U_, Y_;            // P x n, column-major
  std::vector<double> UtY_;         // n x n, column-major
};

}  // namespace halvex
