// Conjugate gradients, one system alone or several that share the normal
// matrix. The matrix is far larger than the caches and each CG iteration of
// a lone solve streams it once; solved together, the systems read each row
// once per iteration for all of them.

#include "engine/solvers/conjugate_gradients.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/vectors/batched_row_dots.h"

namespace halvex {
namespace {

// Multiply-adds of the products between two turns of the host's message
// pump: some hundredths of a second, so the window repaints and a stop press
// is seen while a long search runs. A small problem pumps only at the end.
constexpr double kPumpWork = 1 << 27;
// Below this many matrix elements a chunk of rows costs less than handing
// it to another thread.
constexpr std::size_t kMinElementsPerChunk = 1 << 16;
// Chunks per thread: rows go to whichever thread is free, which evens out
// threads slowed by other work on the machine.
constexpr std::size_t kChunksPerThread = 4;
// Shorter systems update their vectors on the calling thread.
constexpr int kMinVectorLengthPerThread = 2048;

// One system's state between CG iterations, with the scalars of SolveCG;
// its vectors are the caller's.
struct CGSystem {
  explicit CGSystem(CGVectors& vectors) : x(vectors.X), r(vectors.R), p(vectors.P), ap(vectors.Ap), pn(vectors.Pn) {}
  double lambda = 0.0;
  TSSEVector &x, &r, &p, &ap, &pn;
  double rr0 = 0.0;
  double rr = 0.0;
  double ratio = 1e30;
  bool running = false;
  CGSummary summary;
  // The smallest residual ratio so far (at least halving each time) and the
  // iteration that reached it: the stall test.
  double bestRatio = 1.0;
  int bestAt = 0;
};

bool Continues(const CGSystem& s, double tolerance, int maxIterations) {
  return s.summary.Iterations < maxIterations && s.ratio > tolerance;
}

// Steps 1-3 of SolveCG: the start residual and the exits before the loop.
void StartSystem(CGSystem& s, const TSSEVector& b, double lambda, double tolerance, int maxIterations) {
  s.lambda = lambda;
  s.rr0 = b.Dot(b);
  if (s.rr0 == 0.0) return;  // ZeroRightHandSide
  const int P = b.Count();
  s.x.SetLength(P);
  s.x.Clear();
  s.r.Assign(b);
  s.p.Assign(b);
  s.ap.SetLength(P);
  s.ap.Clear();
  s.pn.SetLength(P);
  s.rr = s.r.Dot(s.r);
  if (std::isnan(s.rr)) {
    s.summary.End = CGEnd::NotANumberStart;
    return;
  }
  s.summary.End = CGEnd::IterationLimit;
  s.running = Continues(s, tolerance, maxIterations);
  if (!s.running && s.ratio <= tolerance) s.summary.End = CGEnd::Converged;
}

// The rest of one CG iteration once Ap is known, as in SolveCG.
struct GiveUp {
  int stallWindow = 0;  // 0: never stalls
  int budget = 0;       // 0: no budget
};

void FinishIteration(CGSystem& s, double tolerance, int maxIterations, GiveUp giveUp) {
  const double pAp = s.ap.Dot(s.p);
  const double alpha = s.rr / pAp;
  s.x.AddScaled(s.p, static_cast<float>(alpha));
  s.r.AddScaled(s.ap, static_cast<float>(-alpha));
  const double rrn = s.r.Dot(s.r);
  if (std::isnan(rrn)) {
    s.summary.End = CGEnd::NotANumberResidual;
    s.running = false;
    return;
  }
  const double beta = rrn / s.rr;
  s.pn.Assign(s.r);
  s.pn.AddScaled(s.p, static_cast<float>(beta));
  std::swap(s.pn, s.p);
  s.ratio = rrn / s.rr0;
  s.rr = rrn;
  s.summary.ResidualRatio = s.ratio;
  s.running = Continues(s, tolerance, maxIterations);
  if (!s.running && s.ratio <= tolerance) s.summary.End = CGEnd::Converged;
  if (s.ratio <= 0.5 * s.bestRatio) {
    s.bestRatio = s.ratio;
    s.bestAt = s.summary.Iterations;
  }
  // Single-precision residuals of an ill-conditioned system stall or grow
  // long before the iteration limit; going on would only cost time.
  if (s.running && giveUp.stallWindow > 0 && s.summary.Iterations - s.bestAt >= giveUp.stallWindow) {
    s.summary.End = CGEnd::Stalled;
    s.running = false;
  }
  if (s.running && giveUp.budget > 0 && s.summary.Iterations >= giveUp.budget) {
    s.summary.End = CGEnd::OverBudget;
    s.running = false;
  }
}

// The systems' vector updates, one system per call: a large system's
// updates take a tenth of its product, worth spreading over the threads.
void FinishIterations(const std::vector<CGSystem*>& running, double tolerance, int maxIterations, GiveUp giveUp,
                      WorkerPool& pool) {
  const int P = running.front()->p.Count();
  const std::size_t perCall = P < kMinVectorLengthPerThread ? running.size() : 1;
  pool.ForChunks(running.size(), perCall, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) FinishIteration(*running[k], tolerance, maxIterations, giveUp);
  });
}

// The running systems' products Ap_k = A p_k + lambda_k S p_k, one row at a
// time for all of them. A row is handled whole by one call, so the result
// does not depend on the thread count; the shift is added in double
// precision to the single-precision dot product of the row.
void ShiftedProducts(const DynArray<TSSEVector>& rows, const RegularisationRows& S,
                     const std::vector<CGSystem*>& running, WorkerPool& pool) {
  const auto count = running.size();
  const auto P = static_cast<std::size_t>(running.front()->p.Count());
  std::vector<const float*> p(count);
  std::vector<float*> ap(count);
  for (std::size_t v = 0; v < count; ++v) {
    p[v] = running[v]->p.Data();
    ap[v] = running[v]->ap.Data();
  }
  const std::size_t minRows = kMinElementsPerChunk / std::max<std::size_t>(1, P * count) + 1;
  const std::size_t threads = static_cast<std::size_t>(pool.ThreadCount());
  const std::size_t chunk = std::max(minRows, (P + kChunksPerThread * threads - 1) / (kChunksPerThread * threads));
  pool.ForChunks(P, chunk, [&](std::size_t begin, std::size_t end) {
    std::vector<float> dots(count);
    for (std::size_t i = begin; i < end; ++i) {
      BatchedRowDots(rows.data()[i].Data(), static_cast<int>(P), p.data(), static_cast<int>(count), dots.data());
      for (std::size_t v = 0; v < count; ++v) {
        const double lambda = running[v]->lambda;
        // Lambda 0 leaves the product exactly that of A.
        ap[v][i] = lambda == 0.0 ? dots[v]
                                 : static_cast<float>(static_cast<double>(dots[v]) + lambda * RowProduct(S, p[v], i));
      }
    }
  });
}

void RequireBatchOperands(const DynArray<TSSEVector>& Rows, const RegularisationRows& S,
                          const DynArray<TSSEVector>& B, int systems) {
  if (B.Length() < systems) throw IndexError(systems - 1, B.Length());
  if (systems == 0) return;
  const int P = B[0].Count();
  for (int k = 1; k < systems; ++k) {
    if (B[k].Count() != P) throw IndexError(P - 1, B[k].Count());
  }
  if (Rows.Length() < P) throw IndexError(P - 1, Rows.Length());
  for (int i = 0; i < P; ++i) {
    if (Rows[i].Count() != P) throw IndexError(P - 1, Rows[i].Count());
  }
  RequireRegularisationRows(S, P);
}

// Below this many matrix elements per thread a row product costs less than
// waking a thread for it.
constexpr std::size_t kMinElementsPerThread = 1 << 16;

CGSummary RunCG(const DynArray<TSSEVector>& Rows, int rows, double rr0, double rr, const CGOptions& options,
                CGWorkspace& w, WorkerPool& pool) {
  CGSummary summary;
  summary.End = CGEnd::IterationLimit;
  double ratio = 1e30;
  const std::size_t minRows = kMinElementsPerThread / std::max<std::size_t>(1, static_cast<std::size_t>(w.P.Capacity())) + 1;
  float* ap = w.Ap.Data();
  while (summary.Iterations < options.MaxIterations && ratio > options.Tolerance) {
    ++summary.Iterations;
    pool.ForRanges(static_cast<std::size_t>(rows), minRows, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) ap[i] = Rows.data()[i].Dot(w.P);
    });
    const double pAp = w.Ap.Dot(w.P);
    const double alpha = rr / pAp;
    w.X.AddScaled(w.P, static_cast<float>(alpha));
    w.R.AddScaled(w.Ap, static_cast<float>(-alpha));
    const double rrn = w.R.Dot(w.R);
    if (std::isnan(rrn)) {
      summary.End = CGEnd::NotANumberResidual;
      return summary;
    }
    const double beta = rrn / rr;
    w.Pn.Assign(w.R);
    w.Pn.AddScaled(w.P, static_cast<float>(beta));
    std::swap(w.Pn, w.P);
    ratio = rrn / rr0;
    rr = rrn;
    summary.ResidualRatio = ratio;
  }
  if (ratio <= options.Tolerance) summary.End = CGEnd::Converged;
  return summary;
}

void Pump(const CGOptions& options) {
  if (options.ProcessMessages) options.ProcessMessages();
}

bool StopRequested(const CGOptions& options) { return options.StopRequested && options.StopRequested(); }

}  // namespace

CGSummary SolveCG(const DynArray<TSSEVector>& Rows, int LastRow, const TSSEVector& B, const CGOptions& options,
                  CGWorkspace& work, WorkerPool& pool, arofdoubleM& X) {
  const int P = B.Count();
  const int rows = LastRow + 1;
  if (rows > Rows.Length()) throw IndexError(LastRow, Rows.Length());
  for (int i = 0; i < rows; ++i) {
    if (Rows[i].Capacity() < B.Capacity()) throw IndexError(B.Capacity() - 1, Rows[i].Capacity());
  }
  CGSummary summary;
  const double rr0 = B.Dot(B);
  if (rr0 == 0.0) return summary;

  work.X.SetLength(P);
  work.X.Clear();
  work.R.Assign(B);
  work.P.Assign(B);
  work.Ap.SetLength(P);
  work.Ap.Clear();
  work.Pn.SetLength(P);
  const double rr = work.R.Dot(work.R);
  if (std::isnan(rr)) {
    summary.End = CGEnd::NotANumberStart;
  } else {
    summary = RunCG(Rows, rows, rr0, rr, options, work, pool);
  }
  X = arofdoubleM(static_cast<std::size_t>(P));
  for (int i = 0; i < P; ++i) X[i] = work.X.Data()[i];
  Pump(options);
  return summary;
}

std::vector<CGSummary> SolveCGBatch(const DynArray<TSSEVector>& Rows, const RegularisationRows& S,
                                    const arofdoubleM& Lambdas, const DynArray<TSSEVector>& B,
                                    const CGOptions& options, CGBatchWorkspace& work, WorkerPool& pool,
                                    ararofdoubleM& X) {
  const int K = Lambdas.Length();
  const double Tolerance = options.Tolerance;
  const int MaxIterations = options.MaxIterations;
  RequireBatchOperands(Rows, S, B, K);
  if (work.Systems.size() < static_cast<std::size_t>(K)) work.Systems.resize(static_cast<std::size_t>(K));
  std::vector<CGSystem> systems;
  systems.reserve(static_cast<std::size_t>(K));
  for (int k = 0; k < K; ++k) systems.emplace_back(work.Systems[static_cast<std::size_t>(k)]);
  bool anySolve = false;
  for (int k = 0; k < K; ++k) {
    CGSystem& s = systems[static_cast<std::size_t>(k)];
    StartSystem(s, B[k], Lambdas[k], Tolerance, MaxIterations);
    anySolve = anySolve || s.summary.End != CGEnd::ZeroRightHandSide;
  }
  bool stopped = false;
  double workSincePump = 0.0;
  std::vector<CGSystem*> running;
  for (;;) {
    running.clear();
    for (CGSystem& s : systems) {
      if (s.running) running.push_back(&s);
    }
    if (running.empty()) break;
    if (StopRequested(options)) {
      stopped = true;
      for (CGSystem* s : running) s->summary.End = CGEnd::Stopped;
      break;
    }
    for (CGSystem* s : running) ++s->summary.Iterations;
    ShiftedProducts(Rows, S, running, pool);
    FinishIterations(running, Tolerance, MaxIterations, GiveUp{options.StallWindow, options.Budget}, pool);
    const double P = running.front()->p.Count();
    workSincePump += static_cast<double>(running.size()) * P * P;
    if (workSincePump >= kPumpWork) {
      workSincePump = 0.0;
      Pump(options);
    }
  }
  if (X.Length() < K) X.resize(static_cast<std::size_t>(K));
  std::vector<CGSummary> summaries;
  for (int k = 0; k < K; ++k) {
    const CGSystem& s = systems[static_cast<std::size_t>(k)];
    summaries.push_back(s.summary);
    if (s.summary.End == CGEnd::ZeroRightHandSide) continue;
    const int P = s.x.Count();
    X[k] = arofdoubleM(static_cast<std::size_t>(P));
    for (int i = 0; i < P; ++i) X[k][i] = s.x.Data()[i];
  }
  if (anySolve && !stopped) Pump(options);
  return summaries;
}

}  // namespace halvex
