#pragma once
// Exact solves of the regularised normal equations
//
//     (G G^T + lambda S) x = b
//
// for many lambdas, where G (P parameters by N data, the weighted
// sensitivities) has fewer data than parameters, or about as many, and S,
// the regularisation, is the identity or sparse with a narrow band
// (neighbour links of a mesh).
//
// The model term of the smoothing styles is a graph Laplacian: singular,
// its null space the constants of each connected group of parameters. One
// parameter of every such group is pinned, S~ = S + E E^T = L L^T (band
// Cholesky, positive definite). In the whitened unknowns y = L^T x, with
// H = L^-1 G and F = L^-1 E,
//
//     (H H^T + lambda (I - F F^T)) y = c,   c = L^-1 b,
//
// and F has orthonormal columns (S~^-1 E holds the group constants). With
// v = H^T y and a = F^T y this becomes a system of order N, bordered by
// one row per pinned group:
//
//     (H^T H + lambda I) v - Hf^T (lambda a) = H^T c,   Hf v = F^T c,
//     y = (I - F F^T)(c - H v) / lambda + F a,           Hf = F^T H.
//
// H^T H is built once per regularisation (a product of the order of
// N^2 P, streamed through the band solve without holding H) and every
// lambda only shifts its diagonal: ShiftedSolves factors a few lambdas and
// reaches the others by preconditioned conjugate gradients. Products with
// G use the caller's sensitivities, so the memory is that of two N x N
// matrices. Every solution is checked against its own system, refined once
// when it misses the tolerance, and refused when it still does; the caller
// then solves that system otherwise.

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "engine/base/arrays.h"
#include "engine/parallel/keep_alive.h"
#include "engine/parallel/large_page_array.h"
#include "engine/solvers/regularisation_rows.h"
#include "engine/solvers/shifted_solves.h"
#include "engine/parallel/worker_pool.h"

namespace halvex {

class DataSpaceSolver {
 public:
  // Whether the problem suits (its estimated work below budget, in
  // multiply-adds; by default that of solving ten samples in the space of
  // the parameters), and if so H^T H and the factors shared by every
  // lambda. jacobian holds P rows of N values, weights N values; the
  // solver keeps a reference to jacobian, which must stay unchanged while
  // it is used. False, leaving the solver unprepared, when the problem does
  // not suit, a factorisation fails or keepAlive abandoned the work.
  bool Prepare(const ararofdoubleM& jacobian, const arofdoubleM& weights, const RegularisationRows& S,
               WorkerPool& pool, const KeepAlive& keepAlive = {},
               double budget = std::numeric_limits<double>::quiet_NaN());
  bool Prepared() const { return prepared_; }
  // Whether it is prepared for these weights and this regularisation, with
  // the sensitivities it was prepared with: Prepare would then build the
  // same matrices again, and drop the factor it holds.
  bool PreparedFor(const arofdoubleM& weights, const RegularisationRows& S) const;

  // x[k] for every lambdas[k] > 0 and right-hand side rhs[k] (P values).
  // Solutions are refined until |r|^2 / |b|^2 reaches tolerance or
  // refining stops gaining; one that then stays above tolerance counts as
  // solved, with the best solution found, when it is within acceptable
  // (not a number: tolerance). solved[k] says which were solved: the others
  // (above both, or a singular system) keep x[k] unchanged. False when
  // keepAlive abandoned the work.
  bool SolveAll(const arofdoubleM& lambdas, const ararofdoubleM& rhs, double tolerance, ararofdoubleM& x,
                std::vector<char>& solved, const KeepAlive& keepAlive = {},
                double acceptable = std::numeric_limits<double>::quiet_NaN());
  // One lambda: false, with x unchanged, when it was not solved.
  bool Solve(double lambda, const arofdoubleM& b, double tolerance, arofdoubleM& x);

  // Half-bandwidth of the regularisation (0 for the identity) and the
  // number of pinned groups: for profiling.
  int Bandwidth() const { return band_; }
  int Groups() const { return groups_; }

  // Multiply-adds of ten lambda samples solved in the space of the
  // parameters: the double normal matrix and a factorisation per sample.
  static double ParameterSpaceWork(int P, int N);

 private:
  struct Sample;
  // Whitened vectors are in the band's order; these work on one vector.
  void ForwardBand(double* z) const;   // z := L^-1 z
  void BackBand(double* z) const;      // z := L^-T z
  void ToBandOrder(const double* natural, double* ordered) const;
  void FromBandOrder(const double* ordered, double* natural) const;
  // outs[k] (N) := G^T xs[k], xs natural; outs[k] (P, natural) := G vs[k]:
  // a batch reads the sensitivities once.
  void GTranspose(const std::vector<const double*>& xs, const std::vector<double*>& outs) const;
  void GTimes(const std::vector<const double*>& vs, const std::vector<double*>& outs) const;
  // Removes the pinned groups' part of z: z := z - F F^T z, f := F^T z.
  void Project(double* z, double* f) const;
  // H^T H into gram_ (its lower triangle) and Hf, streaming rows of H.
  bool BuildGram(const KeepAlive& keepAlive);
  // The first column of each sample's system: H^T c, for right-hand
  // sides bs[i] (natural order).
  void StartSamples(const std::vector<Sample*>& samples, const std::vector<const double*>& bs) const;
  // v, the data-space part of the solution, and a, the pinned groups'
  // part, from the solved columns; false when the bordered system is
  // singular.
  bool BorderedPart(Sample& s, std::vector<double>& v, std::vector<double>& a) const;
  // xs[i] from the solved columns of samples[i]; finished[i] false when
  // its bordered system is singular or the solution not finite.
  void FinishSamples(const std::vector<Sample*>& samples, std::vector<std::vector<double>>& xs,
                     std::vector<char>& finished) const;
  // rs[k] := bs[k] - (G G^T + lambdas[k] S) xs[k], all natural; returns
  // every |r|^2, or nothing when between, called between the two products
  // with the sensitivities, says to stop.
  std::vector<double> Residuals(const std::vector<double>& lambdas, const std::vector<const double*>& bs,
                                const std::vector<const double*>& xs, const std::vector<double*>& rs,
                                const std::function<bool()>& between) const;

  bool prepared_ = false;
  int P_ = 0, N_ = 0;
  int band_ = 0, groups_ = 0;
  WorkerPool* pool_ = nullptr;
  const ararofdoubleM* jacobian_ = nullptr;
  arofdoubleM weights_;
  RegularisationRows S_;
  std::vector<int> order_;          // the parameter at each position of the band
  LargePageArray bandFactor_;  // LAPACK lower band storage of L, in that order
  std::vector<double> F_;           // P x groups, column-major, band order
  std::vector<double> HfT_;         // N x groups, column-major: Hf^T
  LargePageArray gram_;             // H^T H, N x N, column-major
  ShiftedSolves shifted_;
};

}  // namespace halvex
