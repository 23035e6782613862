#pragma once
// Solves of (B + lambda_k I) X_k = R_k for several lambdas that share the
// dense symmetric positive semi-definite matrix B (order m), in double
// precision.
//
// A Cholesky factorisation costs m^3 / 3 multiply-adds; a symmetric
// eigendecomposition or tridiagonalisation of B, which would serve every
// lambda at once, runs half of its work as matrix-vector products and
// takes tens of factorisations on this hardware. Instead a few lambdas are
// factored and their neighbours solved by conjugate gradients
// preconditioned with the nearest factor: B + lambda I and B + lambda0 I
// share their eigenvectors, so the preconditioned matrix has its
// eigenvalues between 1 and lambda / lambda0 and the iterations needed
// follow from that ratio alone. With the preconditioner M = B + lambda0 I
// the product (B + lambda I) p is M p + (lambda - lambda0) p, and M p
// follows from the recurrences (M z = r), so an iteration reads only the
// factor. Which lambdas to factor is chosen by cost (factorisations against
// iterations), the lambdas split into runs of neighbours by dynamic
// programming.
//
// Only one factor is held at a time (one m x m work matrix besides B); the
// last one is kept for the next call, whose lambdas may lie near it.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/parallel/keep_alive.h"
#include "engine/parallel/large_page_array.h"
#include "engine/parallel/worker_pool.h"

namespace halvex {

class ShiftedSolves {
 public:
  // One lambda with its right-hand sides: m x Count values, column-major,
  // replaced by the solutions. Solved tells whether they are solutions.
  struct System {
    double Lambda = 0.0;
    double* Columns = nullptr;
    int Count = 0;
    bool Solved = false;
    bool Again = false;  // set by AfterRun: solve the new right-hand sides
  };

  // B: m x m, column-major; only its lower triangle is read. It must stay
  // unchanged while this object uses it. Drops a factor of another matrix.
  void SetMatrix(const double* b, int m);
  int Order() const { return m_; }

  // Solves every system (Lambda > 0), in runs that share a factor. After
  // the systems of a run are solved, afterRun may put new right-hand sides
  // into some of them and mark them Again; those are then solved again
  // with the same factor and passed to afterRun again (a dozen times at most): iterative refinement without factoring
  // again. A system whose preconditioned conjugate gradients do not
  // converge, or whose shifted matrix is not positive definite, stays
  // unsolved. False when keepAlive abandoned the work.
  using AfterRun = std::function<void(std::vector<System*>& run)>;
  bool Solve(std::vector<System>& systems, WorkerPool& pool, const KeepAlive& keepAlive = {},
             const AfterRun& afterRun = {});

  // Estimated multiply-adds of Solve for these lambdas with columns
  // right-hand sides each, given the factor now held.
  double EstimatedWork(const std::vector<double>& lambdas, int columns) const;
  static double EstimatedWork(int m, const std::vector<double>& lambdas, int columns, double heldLambda);

  // The lambda of the factor now held, 0 when none.
  double HeldLambda() const { return factorLambda_; }
  void Release();

 private:
  struct Run {
    std::vector<std::size_t> members;  // indices into the systems, by increasing lambda
    double factorLambda = 0.0;         // a member's lambda, or the held factor's
  };
  static std::vector<Run> Plan(int m, const std::vector<double>& lambdas, int columns, double heldLambda,
                               double* work);
  bool Factor(double lambda, WorkerPool& pool, const KeepAlive& keepAlive, bool& definite);
  // x := (B + factorLambda I)^-1 x for count columns.
  void ApplyFactor(double* x, int count, WorkerPool& pool) const;
  // Preconditioned conjugate gradients for the systems, from x = 0.
  bool Iterate(const std::vector<System*>& systems, WorkerPool& pool, const KeepAlive& keepAlive) const;
  void SolveRun(std::vector<System*>& members, WorkerPool& pool, const KeepAlive& keepAlive, bool& abandoned) const;

  const double* b_ = nullptr;
  int m_ = 0;
  LargePageArray factor_;
  double factorLambda_ = 0.0;
};

}  // namespace halvex
