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

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "deterministic_noise.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/parallel/memory_budget.h"
#include "field_of_bodies.h"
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
    }
  }
  void ProcessMessages() override {}
  void ShowInversionResult(const ararofdoubleM&, const arofdoubleM&, int) override {}

  std::vector<double> seconds;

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

BENCHMARK(BM_NearExactFitIterations)
    ->Args({200, 30, 200})
    ->Args({400, 60, 400})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
