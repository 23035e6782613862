// The mesh inversion's matrix work at 500 data: the sensitivity matrix, the
// single-precision normal matrix and the conjugate-gradient solve, at 500,
// 2000 and 5000 parameters. BM_CGIteration compares one solver iteration
// with the time to stream the normal matrix from memory once, at the
// bandwidth of a large copy measured in the same run (counter
// "ratio_to_stream"; 1 is the memory bound).
//
// The regularisation search's ten solves: BM_SearchSolvesBatched solves
// them together (one pass over the matrix per iteration for all), and
// BM_SearchSolvesSeparately one after another on the matrix shifted in
// place, as a reference. BM_BatchedCGIteration is one iteration of K
// systems, to show what the extra systems of a pass cost.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <algorithm>
#include <vector>

#include "engine/inversion/mesh_inversion.h"
#include "engine/parallel/worker_pool.h"
#include "engine/solvers/conjugate_gradients.h"
#include "engine/parallel/parallel_ranges.h"

namespace {

using halvex::arofdoubleM;
using halvex::ararofdoubleM;
using halvex::MeshInversion;

constexpr int kData = 500;

// A mesh of one parameter per cell, 500 stations a metre above flat ground.
void SetUpMesh(MeshInversion& engine, int parameters) {
  const int rows = parameters <= 500 ? 10 : (parameters <= 2000 ? 20 : 40);
  const int columns = parameters / rows;
  engine.InversionStyle = halvex::TInversionStyle::Marquardt;
  engine.FieldMode = halvex::kMagneticMode;
  engine.FieldGeometry = {60.0, 0.0, 0.0, 50000.0};
  engine.XNodes.clear();
  engine.ReliefShift.clear();
  for (int c = 0; c <= columns; ++c) {
    engine.XNodes.push_back(20.0 * c);
    engine.ReliefShift.push_back(0.0);
  }
  engine.ZNodes.clear();
  for (int r = 0; r <= rows; ++r) engine.ZNodes.push_back(10.0 * r + 0.2 * r * r);
  engine.StationX.clear();
  engine.StationDepth.clear();
  for (int s = 0; s < kData; ++s) {
    engine.StationX.push_back(20.0 * columns * (s + 0.5) / kData);
    engine.StationDepth.push_back(-1.0);
  }
  engine.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  arofdoubleM field;
  engine.CalcForward(true, field);
  halvex::ParameterMesh& mesh = engine.Parameters;
  mesh.Model = engine.Model;
  mesh.FixedCells = halvex::ararofboolM(columns, halvex::arofboolM(rows, 0));
  mesh.XNodes = engine.XNodes;
  mesh.ZNodes = engine.ZNodes;
  mesh.InversionStyle = engine.InversionStyle;
  mesh.BuildParameterMesh();
  engine.DataWeights = arofdoubleM(kData, 1.0);
}

// Sensitivities shaped like those of cells under a profile, without the cost
// of the forward problem.
void SetSensitivities(MeshInversion& engine, int parameters) {
  engine.Parameters.ParamCount = parameters;
  engine.Jacobian = ararofdoubleM(parameters, arofdoubleM(kData));
  for (int p = 0; p < parameters; ++p) {
    const double x0 = kData * (p % 100) / 100.0;
    const double depth = 5.0 + p / 100;
    for (int j = 0; j < kData; ++j) engine.Jacobian[p][j] = depth / ((j - x0) * (j - x0) + depth * depth);
  }
  engine.DataWeights = arofdoubleM(kData, 1.0);
}

// The normal matrix with a regularisation on its diagonal, as a solve sees it.
void SetRegularisedMatrix(MeshInversion& engine, int parameters) {
  SetSensitivities(engine, parameters);
  engine.BuildNormalMatrix();
  for (int p = 0; p < parameters; ++p) engine.NormalRows[p].Data()[p] += 0.05f;
  for (int p = 0; p < parameters; ++p) engine.NormalRHS.SetItem(p, static_cast<float>(std::sin(0.01 * p)));
}

void BM_SensitivityMatrix(benchmark::State& state) {
  MeshInversion engine;
  SetUpMesh(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine.CalcSensitivityMatrix();
    benchmark::DoNotOptimize(engine.Jacobian[0][0]);
  }
  state.counters["threads"] = engine.ThreadCount;
}
BENCHMARK(BM_SensitivityMatrix)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NormalMatrix(benchmark::State& state) {
  const int parameters = static_cast<int>(state.range(0));
  MeshInversion engine;
  for (auto _ : state) {
    state.PauseTiming();
    SetSensitivities(engine, parameters);
    state.ResumeTiming();
    engine.BuildNormalMatrix();
    benchmark::DoNotOptimize(engine.NormalRows[0].Data()[0]);
  }
  state.counters["threads"] = engine.ThreadCount;
}
BENCHMARK(BM_NormalMatrix)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The conjugate gradients' options of a run, without a host to pump.
halvex::CGOptions SolveOptions(int maxIterations, double tolerance = MeshInversion::kSolveTolerance) {
  halvex::CGOptions options;
  options.Tolerance = tolerance;
  options.MaxIterations = maxIterations;
  return options;
}

void BM_SolveCG(benchmark::State& state) {
  const int parameters = static_cast<int>(state.range(0));
  MeshInversion engine;
  SetRegularisedMatrix(engine, parameters);
  arofdoubleM x;
  halvex::CGSummary summary;
  halvex::WorkerPool pool(engine.ThreadCount);
  halvex::CGWorkspace work;
  for (auto _ : state) {
    summary = halvex::SolveCG(engine.NormalRows, parameters - 1, engine.NormalRHS, SolveOptions(2 * parameters), work,
                              pool, x);
  }
  state.counters["cg_iterations"] = summary.Iterations;
  state.counters["threads"] = engine.ThreadCount;
}
BENCHMARK(BM_SolveCG)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes per second of a large copy over all cores, reads and writes counted.
double CopyBandwidth(int threads) {
  const std::size_t bytes = std::size_t{256} << 20;
  std::vector<char> from(bytes, 1), to(bytes, 0);
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    halvex::ParallelRanges(bytes, threads, 1 << 20, [&](std::size_t begin, std::size_t end) {
      std::memcpy(to.data() + begin, from.data() + begin, end - begin);
    });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  benchmark::DoNotOptimize(to[bytes / 2]);
  return 2.0 * static_cast<double>(bytes) / best;
}

void BM_CGIteration(benchmark::State& state) {
  const int parameters = static_cast<int>(state.range(0));
  MeshInversion engine;
  SetRegularisedMatrix(engine, parameters);
  const double bandwidth = CopyBandwidth(engine.ThreadCount);
  arofdoubleM x;
  halvex::WorkerPool pool(engine.ThreadCount);
  halvex::CGWorkspace work;
  const halvex::CGOptions options = SolveOptions(1, 1e-13);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) halvex::SolveCG(engine.NormalRows, parameters - 1, engine.NormalRHS, options, work, pool, x);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double perIteration = took.count() / static_cast<double>(state.iterations());
  const double streamTime = 4.0 * parameters * parameters / bandwidth;
  state.counters["copy_GBps"] = bandwidth / 1e9;
  state.counters["stream_ms"] = 1e3 * streamTime;
  state.counters["ratio_to_stream"] = perIteration / streamTime;
  state.counters["threads"] = engine.ThreadCount;
}
BENCHMARK(BM_CGIteration)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kSearchSamples = 10;

// The search's lambdas over the first iteration's range (from the diagonal
// of the normal matrix) and one right-hand side per sample.
struct SearchProblem {
  arofdoubleM lambdas;
  halvex::DynArray<halvex::TSSEVector> rhs;
};

SearchProblem SetUpSearch(MeshInversion& engine, int parameters, int samples) {
  SetSensitivities(engine, parameters);
  engine.BuildNormalMatrix();
  double smallest = 1e300;
  double largest = 0.0;
  for (int p = 0; p < parameters; ++p) {
    const double a = engine.NormalRows[p].Data()[p];
    smallest = std::min(smallest, a);
    largest = std::max(largest, a);
  }
  const double lnLo = std::log(std::max(0.1 * smallest, 0.0001 * largest));
  const double lnHi = std::log(3.0 * largest);
  SearchProblem search;
  search.lambdas = arofdoubleM(static_cast<std::size_t>(samples));
  search.rhs = halvex::DynArray<halvex::TSSEVector>(static_cast<std::size_t>(samples));
  for (int k = 0; k < samples; ++k) {
    search.lambdas[k] = std::exp(lnLo + k * (lnHi - lnLo) / std::max(1, kSearchSamples - 1));
    search.rhs[k].SetLength(parameters);
    for (int p = 0; p < parameters; ++p) search.rhs[k].SetItem(p, static_cast<float>(std::sin(0.01 * p + 0.1 * k)));
  }
  return search;
}

void BM_SearchSolvesBatched(benchmark::State& state) {
  const int parameters = static_cast<int>(state.range(0));
  MeshInversion engine;
  const SearchProblem search = SetUpSearch(engine, parameters, kSearchSamples);
  const halvex::RegularisationRows identity;
  halvex::ararofdoubleM x;
  std::vector<halvex::CGSummary> summaries;
  halvex::WorkerPool pool(engine.ThreadCount);
  halvex::CGBatchWorkspace work;
  for (auto _ : state) {
    summaries = halvex::SolveCGBatch(engine.NormalRows, identity, search.lambdas, search.rhs,
                                     SolveOptions(2 * parameters), work, pool, x);
  }
  int total = 0;
  int longest = 0;
  for (const halvex::CGSummary& s : summaries) {
    total += s.Iterations;
    longest = std::max(longest, s.Iterations);
  }
  state.counters["cg_iterations"] = total;
  state.counters["passes"] = longest;
  state.counters["threads"] = engine.ThreadCount;
}
BENCHMARK(BM_SearchSolvesBatched)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same ten systems, each solved alone on the matrix with lambda added
// to its diagonal (and taken off again afterwards, outside the timing).
void BM_SearchSolvesSeparately(benchmark::State& state) {
  const int parameters = static_cast<int>(state.range(0));
  MeshInversion engine;
  const SearchProblem search = SetUpSearch(engine, parameters, kSearchSamples);
  arofdoubleM x;
  halvex::WorkerPool pool(engine.ThreadCount);
  halvex::CGWorkspace work;
  int total = 0;
  for (auto _ : state) {
    total = 0;
    for (int k = 0; k < kSearchSamples; ++k) {
      state.PauseTiming();
      const halvex::DynArray<halvex::TSSEVector> plain = engine.NormalRows;
      for (int p = 0; p < parameters; ++p) {
        float& a = engine.NormalRows[p].Data()[p];
        a = static_cast<float>(a + search.lambdas[k]);
      }
      state.ResumeTiming();
      total += halvex::SolveCG(engine.NormalRows, parameters - 1, search.rhs[k], SolveOptions(2 * parameters), work,
                               pool, x).Iterations;
      state.PauseTiming();
      engine.NormalRows = plain;
      state.ResumeTiming();
    }
  }
  state.counters["cg_iterations"] = total;
  state.counters["threads"] = engine.ThreadCount;
}
BENCHMARK(BM_SearchSolvesSeparately)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One CG iteration of K systems at 5000 parameters: the cost of a pass per
// system still running.
void BM_BatchedCGIteration(benchmark::State& state) {
  const int parameters = 5000;
  const int systems = static_cast<int>(state.range(0));
  MeshInversion engine;
  const SearchProblem search = SetUpSearch(engine, parameters, systems);
  const halvex::RegularisationRows identity;
  halvex::ararofdoubleM x;
  halvex::WorkerPool pool(engine.ThreadCount);
  halvex::CGBatchWorkspace work;
  for (auto _ : state) {
    halvex::SolveCGBatch(engine.NormalRows, identity, search.lambdas, search.rhs, SolveOptions(1), work, pool, x);
  }
  state.counters["threads"] = engine.ThreadCount;
}
BENCHMARK(BM_BatchedCGIteration)->Arg(1)->Arg(2)->Arg(4)->Arg(5)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
