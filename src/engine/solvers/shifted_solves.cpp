#include "engine/solvers/shifted_solves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/base/checked_int.h"
#include "engine/base/column_major.h"
#include "engine/solvers/dense_blas.h"
#include "engine/solvers/dense_cholesky.h"

namespace halvex {
namespace {

// Residual ratio |r| / |b| at which the preconditioned iterations stop:
// near the rounding of double precision, because the caller's solution
// divides what these solve by lambda (an error grows by |B| / lambda). A
// column that stops short of it (no halving of its residual in kStall
// iterations) still counts as solved when it reached kAccepted; the caller
// checks the solution of its own system and refines it.
constexpr double kTolerance = 1e-14;
constexpr double kAccepted = 1e-10;
constexpr int kStall = 8;
// A system needs far fewer; more means the preconditioner does not fit.
constexpr int kMaxIterations = 200;
// Multiply-adds that reading one double from memory costs against the
// factorisation's cache-blocked products: the iterations stream the
// factor, the factorisation computes from the caches. Plans made with 12,
// 24 and 40 here ran within a tenth of each other at orders 3000 and 6000.
constexpr double kReadWork = 12.0;
// Rows per task of a product with the factor: fixed, so that the results
// do not depend on the thread count.
constexpr int kRowsPerTask = 256;
// Rows of the factor per step of its substitutions.
constexpr int kSolveBlock = 256;
// Solves of a run with one factor: the first and the caller's refinements
// (up to a dozen near an exact fit; most runs ask for one or two).
constexpr int kRounds = 13;
// Iterations of a run's refinement round, which its caller nearly always
// asks for (measured 10-18 at orders 4500-6000): each run pays them, so a
// plan of more runs costs more than its first solves show.
constexpr int kRefinementIterations = 12;

// Iterations of conjugate gradients on a matrix of condition kappa for the
// residual ratio kTolerance: the classical bound, which the clustered
// spectra of shifted pairs beat.
int IterationsFor(double kappa) {
  if (kappa <= 1.0 + 1e-12) return 1;
  const double s = std::sqrt(kappa);
  return static_cast<int>(std::ceil(std::log(2.0 / kTolerance) / std::log((s + 1.0) / (s - 1.0)))) + 1;
}

double Ratio(double a, double b) { return a > b ? a / b : b / a; }

double FactorWork(double m) { return m * m * m / 3.0; }

// One iteration for all columns of a run: the factor read twice (its
// lower half), and two triangular solves for every column.
double IterationWork(double m, double columns) { return m * m * kReadWork + m * m * columns; }

}  // namespace

void ShiftedSolves::SetMatrix(const double* b, int m) {
  b_ = b;
  if (m != m_) factor_ = LargePageArray();
  m_ = m;
  factorLambda_ = 0.0;
}

void ShiftedSolves::Release() {
  factor_ = LargePageArray();
  factorLambda_ = 0.0;
}

double ShiftedSolves::EstimatedWork(const std::vector<double>& lambdas, int columns) const {
  return EstimatedWork(m_, lambdas, columns, factorLambda_);
}

double ShiftedSolves::EstimatedWork(int m, const std::vector<double>& lambdas, int columns, double heldLambda) {
  double work = 0.0;
  Plan(m, lambdas, columns, heldLambda, &work);
  return work;
}

// Runs of neighbouring lambdas (sorted), each around one factor: a member's
// lambda, or the held factor's when that is cheaper. Dynamic programming
// over where the runs split.
std::vector<ShiftedSolves::Run> ShiftedSolves::Plan(int m, const std::vector<double>& lambdas, int columns,
                                                    double heldLambda, double* work) {
  const std::size_t K = lambdas.size();
  std::vector<std::size_t> sorted(K);
  std::iota(sorted.begin(), sorted.end(), std::size_t{0});
  std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) { return lambdas[a] < lambdas[b]; });
  const double dm = m;
  struct Choice {
    double work;
    double factorLambda;
  };
  // The cheapest way to solve sorted[i..j] around one factor.
  auto runChoice = [&](std::size_t i, std::size_t j) {
    Choice best{std::numeric_limits<double>::infinity(), 0.0};
    auto consider = [&](double factorLambda, double factorWork) {
      double kappa = 1.0;
      int others = 0;
      for (std::size_t k = i; k <= j; ++k) {
        const double lambda = lambdas[sorted[k]];
        if (lambda == factorLambda) continue;
        kappa = std::max(kappa, Ratio(lambda, factorLambda));
        ++others;
      }
      const double w = factorWork + dm * dm * columns * (j - i + 1) +
                       (others > 0 ? (IterationsFor(kappa) + kRefinementIterations) * IterationWork(dm, static_cast<double>(others) * columns) : 0.0);
      if (w < best.work) best = Choice{w, factorLambda};
    };
    for (std::size_t f = i; f <= j; ++f) consider(lambdas[sorted[f]], FactorWork(dm));
    if (heldLambda > 0.0) consider(heldLambda, 0.0);
    return best;
  };
  std::vector<double> cost(K + 1, 0.0);
  std::vector<std::size_t> start(K + 1, 0);
  for (std::size_t j = 1; j <= K; ++j) {
    cost[j] = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < j; ++i) {
      const double c = cost[i] + runChoice(i, j - 1).work;
      if (c < cost[j]) {
        cost[j] = c;
        start[j] = i;
      }
    }
  }
  std::vector<Run> runs;
  for (std::size_t j = K; j > 0; j = start[j]) {
    Run run;
    run.factorLambda = runChoice(start[j], j - 1).factorLambda;
    for (std::size_t k = start[j]; k < j; ++k) run.members.push_back(sorted[k]);
    runs.push_back(std::move(run));
  }
  std::reverse(runs.begin(), runs.end());
  // The held factor first, before another overwrites it.
  std::stable_partition(runs.begin(), runs.end(),
                        [&](const Run& r) { return heldLambda > 0.0 && r.factorLambda == heldLambda; });
  if (work != nullptr) *work = cost[K];
  return runs;
}

bool ShiftedSolves::Factor(double lambda, WorkerPool& pool, const KeepAlive& keepAlive, bool& definite) {
  definite = true;
  if (lambda == factorLambda_ && factorLambda_ > 0.0) return true;
  const auto m = static_cast<std::size_t>(m_);
  if (factor_.size() != m * m) factor_ = LargePageArray(m * m);
  factorLambda_ = 0.0;
  double* f = factor_.data();
  pool.ForChunks(m, 64, [&](std::size_t c0, std::size_t c1) {
    for (std::size_t c = c0; c < c1; ++c) {
      std::copy(b_ + c * m + c, b_ + (c + 1) * m, f + c * m + c);
      f[c * m + c] += lambda;
    }
  });
  const int info = FactorCholesky(f, m_, pool, keepAlive);
  if (info == kCholeskyAbandoned) return false;
  definite = info == 0;
  if (definite) factorLambda_ = lambda;
  return true;
}

// Blocked substitutions: each block of the factor's rows (forward) or
// columns (back) is read once for all columns, the updates of the rows
// below or above split into fixed tasks, so the factor streams through
// memory twice per call whatever the column count, and the result does not
// depend on the thread count.
void ShiftedSolves::ApplyFactor(double* x, int count, WorkerPool& pool) const {
  if (count <= 0) return;
  UseBlasThreads(1);
  const double* f = factor_.data();
  const int m = m_;
  const auto tasksFor = [](int rows) { return static_cast<std::size_t>((rows + kRowsPerTask - 1) / kRowsPerTask); };
  // L y = x: solve a diagonal block, then take it out of the rows below.
  for (int k = 0; k < m; k += kSolveBlock) {
    const int kb = std::min(kSolveBlock, m - k);
    cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit, kb, count, 1.0,
                f + ColumnMajorAt(k, k, m), m, x + k, m);
    const int below = k + kb;
    pool.ForChunks(tasksFor(m - below), 1, [&](std::size_t t0, std::size_t t1) {
      for (std::size_t t = t0; t < t1; ++t) {
        const int row = below + static_cast<int>(t) * kRowsPerTask;
        const int rows = std::min(kRowsPerTask, m - row);
        cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, rows, count, kb, -1.0, f + ColumnMajorAt(row, k, m), m,
                    x + k, m, 1.0, x + row, m);
      }
    });
  }
  // L^T z = y: from the last block up, each solved block taken out of the
  // rows above it through the factor's block row.
  for (int k = ((m - 1) / kSolveBlock) * kSolveBlock; k >= 0; k -= kSolveBlock) {
    const int kb = std::min(kSolveBlock, m - k);
    cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasTrans, CblasNonUnit, kb, count, 1.0,
                f + ColumnMajorAt(k, k, m), m, x + k, m);
    pool.ForChunks(tasksFor(k), 1, [&](std::size_t t0, std::size_t t1) {
      for (std::size_t t = t0; t < t1; ++t) {
        const int row = static_cast<int>(t) * kRowsPerTask;
        const int rows = std::min(kRowsPerTask, k - row);
        cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, rows, count, kb, -1.0, f + ColumnMajorAt(k, row, m), m,
                    x + k, m, 1.0, x + row, m);
      }
    });
  }
}

bool ShiftedSolves::Iterate(const std::vector<System*>& systems, WorkerPool& pool, const KeepAlive& keepAlive) const {
  const std::size_t m = static_cast<std::size_t>(m_);
  // One column per right-hand side, with its lambda and its system.
  std::vector<double> lambda;
  std::vector<System*> owner;
  std::vector<int> within;
  for (System* s : systems) {
    for (int c = 0; c < s->Count; ++c) {
      lambda.push_back(s->Lambda);
      owner.push_back(s);
      within.push_back(c);
    }
  }
  const std::size_t n = lambda.size();
  const int columns = static_cast<int>(n);
  std::vector<double> x(m * n, 0.0), r(m * n), z(m * n), p(m * n), mp(m * n);
  std::vector<double> rz(n), bb(n), best(n, std::numeric_limits<double>::infinity()), last(n, 0.0);
  std::vector<int> bestAt(n, 0);
  std::vector<char> running(n, 1);
  for (std::size_t c = 0; c < n; ++c) {
    const double* b = owner[c]->Columns + ColumnMajorAt(0, within[c], m_);
    std::copy(b, b + m, r.data() + c * m);
    bb[c] = std::inner_product(b, b + m, b, 0.0);
    if (bb[c] == 0.0) running[c] = 0;  // x = 0 solves it
  }
  z = r;
  ApplyFactor(z.data(), columns, pool);
  p = z;
  mp = r;  // M p, as M z = r
  for (std::size_t c = 0; c < n; ++c) rz[c] = std::inner_product(r.data() + c * m, r.data() + (c + 1) * m, z.data() + c * m, 0.0);
  UseBlasThreads(1);
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    if (std::none_of(running.begin(), running.end(), [](char c) { return c != 0; })) break;
    if (!GoOn(keepAlive)) return false;
    // (B + lambda I) p = M p + (lambda - lambda0) p, with M p carried
    // along (below), so no iteration reads B.
    pool.ForChunks(n, 1, [&](std::size_t c0, std::size_t c1) {
      for (std::size_t c = c0; c < c1; ++c) {
        if (!running[c]) continue;
        const double* pc = p.data() + c * m;
        const double* mpc = mp.data() + c * m;
        double* xc = x.data() + c * m;
        double* rc = r.data() + c * m;
        const double shift = lambda[c] - factorLambda_;
        double pq = 0.0;
        for (std::size_t i = 0; i < m; ++i) pq += pc[i] * (mpc[i] + shift * pc[i]);
        const double alpha = rz[c] / pq;
        double rr = 0.0;
        for (std::size_t i = 0; i < m; ++i) {
          xc[i] += alpha * pc[i];
          rc[i] -= alpha * (mpc[i] + shift * pc[i]);
          rr += rc[i] * rc[i];
        }
        last[c] = rr;
        if (rr <= 0.25 * best[c]) {
          best[c] = rr;
          bestAt[c] = iteration;
        }
        if (!(pq > 0.0) || !std::isfinite(rr)) {
          running[c] = 0;
          rz[c] = std::numeric_limits<double>::quiet_NaN();  // failed
        } else if (rr <= kTolerance * kTolerance * bb[c] || iteration - bestAt[c] >= kStall) {
          running[c] = 0;
        }
      }
    });
    z = r;
    ApplyFactor(z.data(), columns, pool);
    pool.ForChunks(n, 1, [&](std::size_t c0, std::size_t c1) {
      for (std::size_t c = c0; c < c1; ++c) {
        if (!running[c]) continue;
        const double* rc = r.data() + c * m;
        const double* zc = z.data() + c * m;
        double* pc = p.data() + c * m;
        double* mpc = mp.data() + c * m;
        const double next = std::inner_product(rc, rc + m, zc, 0.0);
        const double beta = next / rz[c];
        rz[c] = next;
        // p = z + beta p, and so M p = r + beta M p.
        for (std::size_t i = 0; i < m; ++i) {
          pc[i] = zc[i] + beta * pc[i];
          mpc[i] = rc[i] + beta * mpc[i];
        }
      }
    });
  }
  // A system is solved when every one of its columns converged.
  for (System* s : systems) s->Solved = true;
  for (std::size_t c = 0; c < n; ++c) {
    if (bb[c] == 0.0) continue;
    if (std::isnan(rz[c]) || !(last[c] <= kAccepted * kAccepted * bb[c])) owner[c]->Solved = false;
  }
  for (std::size_t c = 0; c < n; ++c) {
    if (!owner[c]->Solved) continue;
    std::copy(x.data() + c * m, x.data() + (c + 1) * m, owner[c]->Columns + ColumnMajorAt(0, within[c], m_));
  }
  return true;
}

void ShiftedSolves::SolveRun(std::vector<System*>& members, WorkerPool& pool, const KeepAlive& keepAlive,
                             bool& abandoned) const {
  std::vector<System*> iterative;
  for (System* s : members) {
    if (s->Lambda == factorLambda_) {
      ApplyFactor(s->Columns, s->Count, pool);
      s->Solved = true;
    } else {
      iterative.push_back(s);
    }
  }
  if (!iterative.empty() && !Iterate(iterative, pool, keepAlive)) abandoned = true;
}

bool ShiftedSolves::Solve(std::vector<System>& systems, WorkerPool& pool, const KeepAlive& keepAlive,
                          const AfterRun& afterRun) {
  if (systems.empty() || m_ == 0) return true;
  std::vector<double> lambdas;
  int columns = 1;
  for (System& s : systems) {
    s.Solved = false;
    lambdas.push_back(s.Lambda);
    columns = std::max(columns, s.Count);
  }
  const std::vector<Run> runs = Plan(m_, lambdas, columns, factorLambda_, nullptr);
  for (const Run& run : runs) {
    bool definite = true;
    if (!Factor(run.factorLambda, pool, keepAlive, definite)) return false;
    if (!definite) continue;  // its systems stay unsolved
    std::vector<System*> members;
    for (const std::size_t k : run.members) members.push_back(&systems[k]);
    bool abandoned = false;
    SolveRun(members, pool, keepAlive, abandoned);
    if (abandoned) return false;
    if (!afterRun) continue;
    afterRun(members);
    for (int round = 1; round < kRounds; ++round) {
      std::vector<System*> again;
      for (System* s : members) {
        if (s->Again) again.push_back(s);
        s->Again = false;
      }
      if (again.empty()) break;
      SolveRun(again, pool, keepAlive, abandoned);
      if (abandoned) return false;
      afterRun(again);
    }
  }
  return true;
}

}  // namespace halvex
