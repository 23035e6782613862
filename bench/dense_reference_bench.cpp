// The mesh inversion against dense references measured in the same run, at
// 500 data and the parameter counts of 100 x 20, 200 x 30 and 300 x 40
// meshes:
//
// - BM_DenseReference: the normal matrix by a double-precision SYRK plus
//   eleven double-precision Cholesky solves of it shifted by eleven lambdas
//   (the ten search samples and the best), all in the system's BLAS and
//   LAPACK: what one iteration's solves cost when done directly.
// - BM_NormalMatrixToSyrk: the engine's normal matrix and a single-precision
//   SYRK of the same size; counter "ratio_to_syrk".
// - BM_BatchedPassToStream: one conjugate-gradient iteration of the ten
//   search systems together against one read of the normal matrix;
//   counter "ratio_to_stream".
// - BM_Style0Iteration: one whole iteration of style 0 ("Smoothness
//   constrained") on a mesh of cells with the sensitivities of the forward
//   problem, normal matrix included, against the dense reference of the
//   same size run just before; counter "ratio_to_reference".
// - BM_Sweep/COLUMNS/ROWS/PERCENT/STYLE/MODE: two iterations of a run on a
//   mesh of COLUMNS x ROWS cells with PERCENT data per hundred parameters
//   (stations a metre above the ground), style 0, 2 or 4, magnetic (0) or
//   gravity (1) mode, beside the dense reference of the same order and
//   data count (run once per size in the process): counters
//   "iteration1_ms", "iteration2_ms", "reference_ms", "ratio2" (iteration 2
//   to the reference), "peak_MB" and "reference_peak_MB" (resident peak of
//   the run and of the reference), and "longest_gap_ms", the longest time
//   between two turns of the host's message pump (how long a window would
//   wait to repaint or to see a stop press), and "load" and
//   "reference_load", the machine's load average over the last minute when
//   the point and its reference ran (a ratio whose two loads differ much
//   says little).
// - BM_HardSweep/COLUMNS/ROWS/PERCENT/STYLE/MODE/KIND: the same counters at
//   0.5 to 1.0 data per parameter on harder projects (rows thickening with
//   depth, stations just above the ground, an oblique field, noise; KIND 0
//   a block buried mid-section, KIND 1 a shallow thin body beside a deep
//   wide one in a deeper mesh).
//
// The machine is usually shared: run each several times and compare the
// ratios rather than the times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/vectors/batched_row_dots.h"
#include "engine/solvers/dense_blas.h"
#include "engine/parallel/engine_host.h"
#include "engine/forward/field_geometry.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/parallel/worker_pool.h"
#include "engine/solvers/conjugate_gradients.h"
#include "engine/parallel/parallel_ranges.h"
#include "peak_memory.h"

namespace {

using halvex::arofdoubleM;
using halvex::ararofdoubleM;
using halvex::MeshInversion;
using halvex::PeakMemoryMB;
using halvex::ResetPeakMemory;
using Clock = std::chrono::steady_clock;

constexpr int kData = 500;
constexpr int kSolves = 11;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Sensitivities shaped like those of cells under a profile.
ararofdoubleM Sensitivities(int parameters, int data = kData) {
  ararofdoubleM j(static_cast<std::size_t>(parameters), arofdoubleM(static_cast<std::size_t>(data)));
  for (int p = 0; p < parameters; ++p) {
    const double x0 = data * (p % 100) / 100.0;
    const double depth = 5.0 + p / 100;
    for (int d = 0; d < data; ++d) j[p][d] = depth / ((d - x0) * (d - x0) + depth * depth);
  }
  return j;
}

// Seconds of the dense reference: DSYRK, then per lambda a copy, the
// shift, DPOTRF and DPOTRS.
double DenseReferenceSeconds(const ararofdoubleM& jacobian, int threads) {
  const int P = static_cast<int>(jacobian.size());
  const int N = jacobian.Length() == 0 ? 0 : jacobian[0].Length();
  std::vector<double> jt(static_cast<std::size_t>(P) * N);
  for (int p = 0; p < P; ++p) std::copy(jacobian[p].begin(), jacobian[p].end(), jt.begin() + static_cast<std::ptrdiff_t>(p) * N);
  std::vector<double> a(static_cast<std::size_t>(P) * P), work(a.size()), b(static_cast<std::size_t>(P));
  halvex::UseBlasThreads(threads);
  const Clock::time_point start = Clock::now();
  cblas_dsyrk(CblasColMajor, CblasLower, CblasTrans, P, N, 1.0, jt.data(), N, 0.0, a.data(), P);
  double largest = 0.0;
  for (int p = 0; p < P; ++p) largest = std::max(largest, a[static_cast<std::size_t>(p) * P + p]);
  for (int k = 0; k < kSolves; ++k) {
    work = a;
    const double lambda = largest * std::pow(10.0, -4.0 + 4.5 * k / (kSolves - 1));
    for (int p = 0; p < P; ++p) work[static_cast<std::size_t>(p) * P + p] += lambda;
    for (int p = 0; p < P; ++p) b[p] = std::sin(0.01 * p + k);
    LAPACKE_dpotrf(LAPACK_COL_MAJOR, 'L', P, work.data(), P);
    LAPACKE_dpotrs(LAPACK_COL_MAJOR, 'L', P, 1, work.data(), P, b.data(), P);
  }
  benchmark::DoNotOptimize(b.data());
  return Seconds(start);
}

void BM_DenseReference(benchmark::State& state) {
  const ararofdoubleM jacobian = Sensitivities(static_cast<int>(state.range(0)));
  const int threads = halvex::HardwareThreadCount();
  for (auto _ : state) state.SetIterationTime(DenseReferenceSeconds(jacobian, threads));
  state.counters["threads"] = threads;
}
BENCHMARK(BM_DenseReference)->Arg(2000)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_NormalMatrixToSyrk(benchmark::State& state) {
  const int P = static_cast<int>(state.range(0));
  MeshInversion engine;
  const ararofdoubleM jacobian = Sensitivities(P);
  std::vector<float> jt(static_cast<std::size_t>(P) * kData), c(static_cast<std::size_t>(P) * P);
  for (int p = 0; p < P; ++p)
    for (int d = 0; d < kData; ++d) jt[static_cast<std::size_t>(p) * kData + d] = static_cast<float>(jacobian[p][d]);
  double engineSeconds = 1e30, syrkSeconds = 1e30;  // the best of the runs: the machine is shared
  for (auto _ : state) {
    engine.Parameters.ParamCount = P;
    engine.Jacobian = jacobian;
    engine.DataWeights = arofdoubleM(kData, 1.0);
    Clock::time_point start = Clock::now();
    engine.BuildNormalMatrix();
    engineSeconds = std::min(engineSeconds, Seconds(start));
    halvex::UseBlasThreads(engine.ThreadCount);
    start = Clock::now();
    cblas_ssyrk(CblasColMajor, CblasUpper, CblasTrans, P, kData, 1.0f, jt.data(), kData, 0.0f, c.data(), P);
    syrkSeconds = std::min(syrkSeconds, Seconds(start));
    state.SetIterationTime(Seconds(start));
  }
  state.counters["engine_ms"] = 1e3 * engineSeconds;
  state.counters["syrk_ms"] = 1e3 * syrkSeconds;
  state.counters["ratio_to_syrk"] = engineSeconds / syrkSeconds;
}
BENCHMARK(BM_NormalMatrixToSyrk)->Arg(2000)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Seconds to read every element of the normal matrix once, over all threads.
double StreamSeconds(const MeshInversion& engine, int P) {
  std::atomic<double> total{0.0};
  const Clock::time_point start = Clock::now();
  halvex::ParallelRanges(static_cast<std::size_t>(P), engine.ThreadCount, 16, [&](std::size_t begin, std::size_t end) {
    float sum = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
      const float* row = engine.NormalRows[static_cast<std::ptrdiff_t>(i)].Data();
      for (int k = 0; k < P; ++k) sum += row[k];
    }
    double seen = total.load();
    while (!total.compare_exchange_weak(seen, seen + sum)) {
    }
  });
  benchmark::DoNotOptimize(total.load());
  return Seconds(start);
}

void BM_BatchedPassToStream(benchmark::State& state) {
  const int P = static_cast<int>(state.range(0));
  MeshInversion engine;
  engine.Parameters.ParamCount = P;
  engine.Jacobian = Sensitivities(P);
  engine.DataWeights = arofdoubleM(kData, 1.0);
  engine.BuildNormalMatrix();
  arofdoubleM lambdas;
  halvex::DynArray<halvex::TSSEVector> rhs(10);
  for (int k = 0; k < 10; ++k) {
    lambdas.push_back(std::pow(10.0, -2.0 + k / 3.0));
    rhs[k].SetLength(P);
    for (int p = 0; p < P; ++p) rhs[k].SetItem(p, static_cast<float>(std::sin(0.01 * p + k)));
  }
  const halvex::RegularisationRows identity;
  ararofdoubleM x;
  halvex::WorkerPool pool(engine.ThreadCount);
  halvex::CGBatchWorkspace work;
  halvex::CGOptions options;
  options.Tolerance = MeshInversion::kSolveTolerance;
  options.MaxIterations = 1;
  double passSeconds = 1e30, streamSeconds = 1e30;
  for (auto _ : state) {
    streamSeconds = std::min(streamSeconds, StreamSeconds(engine, P));
    const Clock::time_point start = Clock::now();
    halvex::SolveCGBatch(engine.NormalRows, identity, lambdas, rhs, options, work, pool, x);
    const double took = Seconds(start);
    passSeconds = std::min(passSeconds, took);
    state.SetIterationTime(took);
  }
  const double pass = passSeconds;
  state.counters["stream_ms"] = 1e3 * streamSeconds;
  state.counters["lanes"] = halvex::BatchedRowDotsLanes();
  state.counters["ratio_to_stream"] = pass / streamSeconds;
}
BENCHMARK(BM_BatchedPassToStream)->Arg(2000)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void SetUpSweepRun(MeshInversion& engine, int columns, int rows, int stations, halvex::TInversionStyle style, int mode);

// A mesh of columns x rows cells, one parameter each, 500 stations a metre
// above flat ground, observing a block; one iteration of style 0.
void SetUpRun(MeshInversion& engine, int columns, int rows) {
  SetUpSweepRun(engine, columns, rows, kData, halvex::TInversionStyle::Smoothness, halvex::kGravityMode);
  engine.MaxIterations = 1;
}

void BM_Style0Iteration(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  const ararofdoubleM jacobian = Sensitivities(columns * rows);
  double runSeconds = 0.0, referenceSeconds = 0.0, matrixSeconds = 0.0;
  for (auto _ : state) {
    MeshInversion engine;
    SetUpRun(engine, columns, rows);
    referenceSeconds += DenseReferenceSeconds(jacobian, engine.ThreadCount);
    const Clock::time_point start = Clock::now();
    engine.RunMeshInversion();
    const double took = Seconds(start);
    // The sensitivities are the forward problem's work, not the solves'.
    runSeconds += took - engine.Timings.SensitivitySeconds;
    matrixSeconds += engine.Timings.NormalMatrixSeconds;
    state.SetIterationTime(took);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["iteration_ms"] = 1e3 * runSeconds / n;
  state.counters["normal_ms"] = 1e3 * matrixSeconds / n;
  state.counters["reference_ms"] = 1e3 * referenceSeconds / n;
  state.counters["ratio_to_reference"] = runSeconds / referenceSeconds;
}
BENCHMARK(BM_Style0Iteration)->Args({100, 20})->Args({200, 30})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The machine's load over the last minute, printed beside each ratio: the
// machine is often shared, and a ratio measured under load says less.
double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0.0;
  in >> load;
  return load;
}

// The dense reference of order P with N data, once per size in the process.
struct Reference {
  double seconds = 0.0;
  double peakMB = 0.0;
  double load = 0.0;  // the machine's load when it ran
};


Reference ReferenceFor(int P, int N, int threads) {
  static std::map<std::pair<int, int>, Reference> done;
  const auto key = std::make_pair(P, N);
  if (const auto found = done.find(key); found != done.end()) return found->second;
  ResetPeakMemory();
  Reference r;
  {
    const ararofdoubleM jacobian = Sensitivities(P, N);
    r.seconds = DenseReferenceSeconds(jacobian, threads);
  }
  r.peakMB = PeakMemoryMB();
  r.load = LoadAverage();
  done[key] = r;
  return r;
}

// Times each iteration from its status texts and the longest wait between
// two turns of the message pump.
class TimingHost final : public halvex::EngineHost {
 public:
  void SetStatusText(std::string_view text) override {
    Pumped();
    if (text.rfind("Iteration ", 0) == 0) iterationStart_ = Clock::now();
    if (text.rfind("Done... Iter ", 0) == 0) {
      iterationSeconds.push_back(Seconds(iterationStart_));
      if (engine != nullptr) {
        for (const halvex::SearchSample& sample : engine->SearchSamples) {
          if (sample.Solve.End != halvex::CGEnd::NotNeeded) ++otherSolves;
        }
      }
    }
  }
  void ProcessMessages() override { Pumped(); }
  void ShowInversionResult(const ararofdoubleM&, const arofdoubleM&, int) override { Pumped(); }

  // From now on: the set-up before the run is not the run's.
  void Start() {
    lastPump_ = Clock::now();
    longestGap = 0.0;
  }

  const MeshInversion* engine = nullptr;
  std::vector<double> iterationSeconds;
  double longestGap = 0.0;
  int otherSolves = 0;  // search solves not done in the data space

 private:
  void Pumped() {
    longestGap = std::max(longestGap, Seconds(lastPump_));
    lastPump_ = Clock::now();
  }
  Clock::time_point iterationStart_ = Clock::now();
  Clock::time_point lastPump_ = Clock::now();
};

// A mesh of columns x rows cells, stations a metre above flat ground over
// the whole profile, observing a block with a little noise.
void SetUpSweepRun(MeshInversion& engine, int columns, int rows, int stations, halvex::TInversionStyle style, int mode) {
  engine.InversionStyle = style;
  engine.FieldMode = mode;
  engine.FieldGeometry = {60.0, 0.0, 0.0, 50000.0};
  engine.XNodes.clear();
  engine.ReliefShift.clear();
  for (int c = 0; c <= columns; ++c) {
    engine.XNodes.push_back(2000.0 * c / columns);
    engine.ReliefShift.push_back(0.0);
  }
  engine.ZNodes.clear();
  for (int r = 0; r <= rows; ++r) engine.ZNodes.push_back(500.0 * r / rows);
  engine.StationX.clear();
  engine.StationDepth.clear();
  for (int s = 0; s < stations; ++s) {
    engine.StationX.push_back(2000.0 * (s + 0.5) / stations);
    engine.StationDepth.push_back(-1.0);
  }
  const double value = mode == halvex::kMagneticMode ? 0.05 : 0.3;
  const double noise = mode == halvex::kMagneticMode ? 0.5 : 0.005;
  engine.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  for (int c = columns * 9 / 20; c < columns * 23 / 40; ++c)
    for (int r = rows * 4 / 25; r < rows * 11 / 25; ++r) engine.Model[c][r] = value;
  arofdoubleM field;
  engine.CalcForward(true, field);
  engine.ObsData = field;
  for (int s = 0; s < stations; ++s) engine.ObsData[s] += noise * std::sin(7.3 * s);
  engine.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  engine.FixedCells = halvex::ararofboolM(columns, halvex::arofboolM(rows, 0));
  engine.CellLimits = halvex::ararofcomplexM(columns, halvex::arofcomplexM(rows));
  engine.OtherModel = engine.Model;
  engine.DataWeights = arofdoubleM(static_cast<std::size_t>(stations), 1.0);
  engine.FocusThreshold = {0.01, 0.1};
  engine.Sharpness = 0.5;
  engine.LowerBound = {-50.0, -50.0};
  engine.UpperBound = {50.0, 50.0};
  engine.UseRMS = false;
  engine.UseIterations = true;
  engine.MaxIterations = 2;
  engine.CalcForward(true, field);
}


// Runs one sweep point on the engine that setUp prepares with N data and
// sets its counters.
template <class SetUp>
void RunSweepPoint(benchmark::State& state, int P, int N, SetUp&& setUp) {
  const Reference reference = ReferenceFor(P, N, halvex::HardwareThreadCount());
  for (auto _ : state) {
    double peak = 0.0;
    TimingHost host;
    {
      ResetPeakMemory();
      MeshInversion engine(host);
      host.engine = &engine;
      setUp(engine);
      const Clock::time_point start = Clock::now();
      host.Start();
      engine.RunMeshInversion();
      state.SetIterationTime(Seconds(start));
      peak = PeakMemoryMB();
      state.counters["misfit"] = engine.CurrentRMS;
    }
    const auto at = [&](std::size_t i) { return i < host.iterationSeconds.size() ? 1e3 * host.iterationSeconds[i] : 0.0; };
    state.counters["data"] = N;
    state.counters["iteration1_ms"] = at(0);
    state.counters["iteration2_ms"] = at(1);
    state.counters["reference_ms"] = 1e3 * reference.seconds;
    state.counters["ratio2"] = at(1) / (1e3 * reference.seconds);
    state.counters["peak_MB"] = peak;
    state.counters["reference_peak_MB"] = reference.peakMB;
    state.counters["longest_gap_ms"] = 1e3 * host.longestGap;
    state.counters["other_solves"] = host.otherSolves;
    state.counters["load"] = LoadAverage();
    state.counters["reference_load"] = reference.load;
  }
}

// COLUMNS/ROWS/PERCENT/STYLE/MODE, the arguments both sweeps begin with.
struct SweepPoint {
  int columns, rows, P, N;
  halvex::TInversionStyle style;
  int mode;
};

SweepPoint SweepPointOf(const benchmark::State& state) {
  SweepPoint point{};
  point.columns = static_cast<int>(state.range(0));
  point.rows = static_cast<int>(state.range(1));
  point.P = point.columns * point.rows;
  point.N = static_cast<int>(std::lround(point.P * static_cast<double>(state.range(2)) / 100.0));
  point.style = halvex::InversionStyleFromNumber(state.range(3)).value();
  point.mode = static_cast<int>(state.range(4));
  return point;
}

void BM_Sweep(benchmark::State& state) {
  const SweepPoint s = SweepPointOf(state);
  RunSweepPoint(state, s.P, s.N,
                [&](MeshInversion& engine) { SetUpSweepRun(engine, s.columns, s.rows, s.N, s.style, s.mode); });
}

// Harder projects than the sweep's: rows thickening with depth, stations
// just above the ground, an inclined and oblique field, noise on the data,
// and (KIND 0) a block buried in the middle of the section or (KIND 1) a
// shallow thin body beside a deep wide one, in a deeper mesh.
void SetUpHardRun(MeshInversion& engine, int columns, int rows, int stations, halvex::TInversionStyle style, int mode,
                  int kind) {
  SetUpSweepRun(engine, columns, rows, stations, style, mode);
  engine.FieldGeometry = {55.0, 20.0, 0.0, 50000.0};
  const double depth = kind == 0 ? 500.0 : 1200.0;
  engine.ZNodes.clear();
  for (int r = 0; r <= rows; ++r) engine.ZNodes.push_back(depth * std::pow(static_cast<double>(r) / rows, 1.5));
  for (int s = 0; s < stations; ++s) engine.StationDepth[s] = -0.2;
  const double value = mode == halvex::kMagneticMode ? 0.05 : 0.3;
  const double noise = mode == halvex::kMagneticMode ? 0.5 : 0.005;
  engine.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  if (kind == 0) {
    for (int c = columns * 2 / 5; c < columns * 3 / 5; ++c)
      for (int r = rows * 2 / 5; r < rows * 3 / 5; ++r) engine.Model[c][r] = value;
  } else {
    for (int c = columns / 5; c < columns / 5 + std::max(1, columns / 30); ++c)
      for (int r = 0; r < rows / 4; ++r) engine.Model[c][r] = value;
    for (int c = columns / 2; c < columns * 17 / 20; ++c)
      for (int r = rows * 3 / 5; r < rows * 9 / 10; ++r) engine.Model[c][r] = 0.5 * value;
  }
  arofdoubleM field;
  engine.CalcForward(true, field);
  engine.ObsData = field;
  for (int s = 0; s < stations; ++s) engine.ObsData[s] += noise * std::sin(7.3 * s) * std::cos(0.37 * s);
  engine.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  engine.OtherModel = engine.Model;
  engine.CalcForward(true, field);
}

// BM_HardSweep/COLUMNS/ROWS/PERCENT/STYLE/MODE/KIND: as BM_Sweep, on the
// harder projects.
void BM_HardSweep(benchmark::State& state) {
  const SweepPoint s = SweepPointOf(state);
  const int kind = static_cast<int>(state.range(5));
  RunSweepPoint(state, s.P, s.N, [&](MeshInversion& engine) {
    SetUpHardRun(engine, s.columns, s.rows, s.N, s.style, s.mode, kind);
  });
}

void SweepArguments(benchmark::internal::Benchmark* b) {
  for (const auto& [columns, rows] : {std::pair{150, 40}, std::pair{300, 40}}) {
    for (const int percent : {5, 10, 20, 33, 50, 75, 100}) {
      for (const int style : {0, 2, 4}) {
        for (const int mode : {0, 1}) b->Args({columns, rows, percent, style, mode});
      }
    }
  }
}
BENCHMARK(BM_Sweep)->Apply(SweepArguments)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void HardSweepArguments(benchmark::internal::Benchmark* b) {
  for (const auto& [columns, rows] : {std::pair{150, 40}, std::pair{300, 40}}) {
    for (const int percent : {50, 75, 100}) {
      for (const int style : {0, 2, 4}) {
        for (const int mode : {0, 1}) {
          for (const int kind : {0, 1}) b->Args({columns, rows, percent, style, mode, kind});
        }
      }
    }
  }
}
BENCHMARK(BM_HardSweep)->Apply(HardSweepArguments)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
