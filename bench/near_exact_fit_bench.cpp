// A gravity run that fits its data down to rounding: a mesh of COLUMNS x
// ROWS cells under a flat ground, STATIONS stations, the anomaly of one
// buried block with a little deterministic noise, style 0, the misfit rule
// off. With far more parameters than data each iteration's best lambda is
// the smallest it searched, so the searches go lower every iteration; the
// iterations must nonetheless all cost about as much as the first.
//
// Counters: "iter_N_s" the wall time of iteration N, "worst_to_first" the
// slowest iteration against the first, "misfit_log10" the decimal
// logarithm of the last misfit (near -32 is rounding for these data),
// "peak_MB" the peak resident memory of the case, and "estimate_MB"
// the estimate the window checks before such a run (InversionBytes).
// The 400 x 60 case with 400 stations is the size of a real profile;
// 200 x 30 with 200 stations runs in seconds.
//
// BM_GradedProfileExactFit runs the profile users met at the limit of the
// arithmetic (graded_profile.h: 400 x 60 cells over 3000 m, rows growing
// with depth, 400 stations, 8 iterations) in a field mode (0 magnetic,
// 1 gravity), a style (0 to 5; style 5 fits the body from a smaller start)
// and a thread count. "ended_done" is 1 when the run ended as done (0 when
// it ended with an error), "left_out" counts the search samples left out at
// the limit of their precision, "at_limit" is 1 when the final text says
// the fit is at the limit of the arithmetic.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "deterministic_noise.h"
#include "engine/inversion/iteration_loop.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/parallel/memory_budget.h"
#include "field_of_bodies.h"
#include "graded_profile.h"
#include "peak_memory.h"

namespace {

using halvex::arofdoubleM;
using halvex::ararofdoubleM;
using Clock = std::chrono::steady_clock;

constexpr double kLength = 2000.0;  // metres of profile
constexpr double kDepth = 500.0;    // metres of mesh below the ground
constexpr int kIterations = 10;

// Wall time of each iteration, from its first status text to its "Done...".
class IterationClock : public halvex::EngineHost {
 public:
  void SetStatusText(std::string_view text) override {
    if (text.starts_with("Iteration ")) start_ = Clock::now();
    if (text.starts_with("Done... Iter ")) {
      seconds.push_back(std::chrono::duration<double>(Clock::now() - start_).count());
      last = std::string(text);
    }
  }
  void ProcessMessages() override {}
  void ShowInversionResult(const ararofdoubleM&, const arofdoubleM&, int) override {}

  std::vector<double> seconds;
  std::string last;  // the last "Done..." text

 private:
  Clock::time_point start_ = Clock::now();
};

void SetUpRun(halvex::MeshInversion& engine, int columns, int rows, int stations) {
  engine.InversionStyle = halvex::TInversionStyle::Smoothness;
  engine.FieldMode = halvex::kGravityMode;
  engine.FieldGeometry = {halvex::kWrittenInclinationDeg, 0.0, 0.0, halvex::kWrittenNormalFieldNt};
  engine.ReliefStretch = 1.0;
  engine.XNodes.clear();
  engine.ReliefShift.clear();
  for (int c = 0; c <= columns; ++c) {
    engine.XNodes.push_back(kLength * c / columns);
    engine.ReliefShift.push_back(0.0);
  }
  engine.ZNodes.clear();
  for (int r = 0; r <= rows; ++r) engine.ZNodes.push_back(kDepth * r / rows);
  engine.StationX.clear();
  engine.StationDepth.clear();
  for (int i = 0; i < stations; ++i) {
    engine.StationX.push_back(kLength * (i + 0.5) / stations);
    engine.StationDepth.push_back(-1.0);
  }
  halvex::tbody block;
  block.Value = 0.3;
  block.Vertices = halvex::arofcomplexM{{900, 80}, {1150, 80}, {1150, 220}, {900, 220}};
  engine.ObsData = halvex::FieldOfBodies(halvex::kGravityMode, engine.StationX, engine.StationDepth,
                                         halvex::tbodies{block});
  halvex::DeterministicNoise noise(20261214ULL);
  for (double& value : engine.ObsData) value += noise.Next(0.005);
  engine.DataWeights = arofdoubleM(engine.ObsData.size(), 1.0);
  engine.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  engine.FixedCells = halvex::ararofboolM(columns, halvex::arofboolM(rows, 0));
  engine.CellLimits = halvex::ararofcomplexM(columns, halvex::arofcomplexM(rows));
  engine.OtherModel = engine.Model;
  engine.RowGroups.clear();
  engine.FlatnessRatio = 1.0;
  engine.LowerBound = {-1.0, -2.0};
  engine.UpperBound = {1.0, 2.0};
  engine.SmoothingFactor = 1.0;
  engine.UseRMS = false;
  engine.UseIterations = true;
  engine.MaxIterations = kIterations;
  arofdoubleM field;
  engine.CalcForward(true, field);
}

void BM_NearExactFitIterations(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  const int stations = static_cast<int>(state.range(2));
  IterationClock clock;
  double misfit = 0.0;
  halvex::ResetPeakMemory();
  for (auto _ : state) {
    state.PauseTiming();
    halvex::MeshInversion engine(clock);
    SetUpRun(engine, columns, rows, stations);
    clock.seconds.clear();
    state.ResumeTiming();
    engine.RunMeshInversion();
    misfit = engine.CurrentRMS;
  }
  for (std::size_t i = 0; i < clock.seconds.size(); ++i) {
    state.counters["iter_" + std::to_string(i + 1) + "_s"] = clock.seconds[i];
  }
  if (!clock.seconds.empty()) {
    const double worst = *std::max_element(clock.seconds.begin(), clock.seconds.end());
    state.counters["worst_to_first"] = worst / clock.seconds.front();
  }
  state.counters["misfit_log10"] = std::log10(misfit);
  state.counters["peak_MB"] = halvex::PeakMemoryMB();
  state.counters["estimate_MB"] = halvex::InversionBytes(stations, columns, rows) / (1024.0 * 1024.0);
}

void SetUpGradedRun(halvex::MeshInversion& engine, int mode, int style) {
  const halvex::GradedProfile profile(400, 60, 400, mode);
  const int columns = profile.XNodes.Length() - 1;
  const int rows = profile.ZNodes.Length() - 1;
  engine.InversionStyle = halvex::InversionStyleFromNumber(style).value();
  engine.FieldMode = mode;
  engine.FieldGeometry = {halvex::kWrittenInclinationDeg, 0.0, 0.0, halvex::kWrittenNormalFieldNt};
  engine.ReliefStretch = 1.0;
  engine.XNodes = profile.XNodes;
  engine.ZNodes = profile.ZNodes;
  engine.ReliefShift = arofdoubleM(profile.XNodes.size(), 0.0);
  engine.StationX = profile.StationX;
  engine.StationDepth = profile.StationDepth;
  engine.ObsData = profile.Observed;
  engine.DataWeights = arofdoubleM(profile.Observed.size(), 1.0);
  engine.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  engine.FixedCells = halvex::ararofboolM(columns, halvex::arofboolM(rows, 0));
  engine.CellLimits = halvex::ararofcomplexM(columns, halvex::arofcomplexM(rows));
  engine.OtherModel = engine.Model;
  engine.FlatnessRatio = 1.0;
  engine.FocusThreshold = {0.01, 0.1};
  engine.Sharpness = 0.5;
  engine.LowerBound = {-20000.0, -100.0};
  engine.UpperBound = {20000.0, 100.0};
  engine.SmoothingFactor = 0.1;
  engine.UseRMS = false;
  engine.UseIterations = true;
  engine.MaxIterations = 8;
  if (halvex::FitsObjects(engine.InversionStyle)) {
    const double length = profile.XNodes.back();
    const double top = profile.ZNodes[14], bottom = profile.ZNodes[24];
    halvex::tbody start;
    start.Value = 0.5;
    start.Vertices = halvex::arofcomplexM{{0.45 * length, top}, {0.55 * length, top}, {0.55 * length, bottom},
                                          {0.45 * length, bottom}};
    engine.Bodies = halvex::tbodies{start};
    engine.ObjectsSection = {0.0, length, 0.0, profile.ZNodes.back(), 0.0, false, profile.XNodes,
                             engine.ReliefShift};
  }
  arofdoubleM field;
  engine.CalcForward(true, field);
}

void BM_GradedProfileExactFit(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int style = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  IterationClock clock;
  double misfit = 0.0;
  bool done = true;
  int leftOut = 0;
  // The run's own memory: the peak above what the process held before it.
  halvex::ReturnFreedMemory();
  const double before = halvex::ResidentMemoryMB();
  halvex::ResetPeakMemory();
  for (auto _ : state) {
    state.PauseTiming();
    halvex::MeshInversion engine(clock);
    engine.ThreadCount = threads;
    SetUpGradedRun(engine, mode, style);
    clock.seconds.clear();
    state.ResumeTiming();
    try {
      if (halvex::FitsObjects(engine.InversionStyle)) {
        engine.RunObjectsInversion();
      } else {
        engine.RunMeshInversion();
      }
    } catch (const std::exception& error) {
      done = false;
      state.SetLabel(error.what());
    }
    for (const halvex::SearchSample& sample : engine.SearchSamples) leftOut += sample.Solve.End == halvex::CGEnd::PrecisionLimit;
    misfit = engine.CurrentRMS;
  }
  for (std::size_t i = 0; i < clock.seconds.size(); ++i) {
    state.counters["iter_" + std::to_string(i + 1) + "_s"] = clock.seconds[i];
  }
  if (!clock.seconds.empty()) {
    const double worst = *std::max_element(clock.seconds.begin(), clock.seconds.end());
    state.counters["worst_to_first"] = worst / clock.seconds.front();
  }
  if (done) state.SetLabel(clock.last);
  state.counters["ended_done"] = done ? 1.0 : 0.0;
  state.counters["left_out"] = leftOut;
  state.counters["at_limit"] = clock.last.find(halvex::kArithmeticLimitNote) != std::string::npos ? 1.0 : 0.0;
  state.counters["misfit_log10"] = std::log10(misfit);
  state.counters["peak_MB"] = halvex::PeakMemoryMB() - before;
  state.counters["estimate_MB"] = halvex::InversionBytes(400, 400, 60, threads) / (1024.0 * 1024.0);
}

BENCHMARK(BM_GradedProfileExactFit)
    ->ArgsProduct({{halvex::kMagneticMode, halvex::kGravityMode}, {0, 1, 2, 3, 4, 5}, {1, 2, 4, 8}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

BENCHMARK(BM_NearExactFitIterations)
    ->Args({200, 30, 200})
    ->Args({400, 60, 400})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
