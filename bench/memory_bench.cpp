// The memory of the forward problem and of the mesh inversion against the
// estimates that the window checks before a run (engine/parallel/
// memory_budget.h), and the memory a run gives back:
//
// - BM_ForwardMemory/COLUMNS/ROWS/STATIONS/MODE: the kernel built from
//   nothing; counters "estimate_MB", "peak_MB" (the resident peak above
//   the resident size before) and "ratio" (estimate to peak: at least 1,
//   at most 1.25).
// - BM_InversionMemory/COLUMNS/ROWS/STATIONS/STYLE/PATH: the forward
//   problem and a run of two iterations, on the run's own path (PATH 0) or
//   with every sample solved in the space of the parameters and directly
//   (PATH 1: the fallback of a sample the data space refuses); counters
//   "before_MB" (resident once the kernel of the start model is built, as
//   a window holds it before a run), "peak_MB" (the peak of the forward
//   problem and the run), "after_MB" (resident after the run), all above
//   the resident size before the engine was made, "estimate_MB" and
//   "ratio", and "longest_gap_ms", the longest wait between two turns of
//   the message pump (how long a stop press waits). The longest wait of
//   each phase goes to the standard error.
// - BM_MemoryAfterRepeatedRuns/COLUMNS/ROWS/STATIONS/STYLE: one engine, as
//   a window keeps it, and three runs of the same project; counters
//   "before_MB", "after_first_MB" and "after_last_MB" (resident before the
//   first run and after the first and the last, above the resident size
//   before the engine was made) and "runs_s" (the time of the three runs).
//
// The projects are the harder kind: a block buried in the middle of the
// section under an inclined field, rows thickening with depth, stations
// just above the ground, noise on the data.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/forward/field_geometry.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/parallel/engine_host.h"
#include "engine/parallel/memory_budget.h"
#include "peak_memory.h"

namespace {

using halvex::arofdoubleM;
using halvex::ararofdoubleM;
using halvex::MeshInversion;
using Clock = std::chrono::steady_clock;

constexpr double kMB = 1024.0 * 1024.0;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The mesh, the stations and the field of the model; observed values from
// a buried block with noise.
void SetUpProject(MeshInversion& engine, int columns, int rows, int stations, int mode) {
  engine.FieldMode = mode;
  engine.FieldGeometry = {55.0, 20.0, 0.0, 50000.0};
  engine.XNodes.clear();
  engine.ReliefShift.clear();
  for (int c = 0; c <= columns; ++c) {
    engine.XNodes.push_back(3000.0 * c / columns);
    engine.ReliefShift.push_back(0.0);
  }
  // Rows thicken with depth: the n-th boundary at depth^1.5.
  engine.ZNodes.clear();
  for (int r = 0; r <= rows; ++r) engine.ZNodes.push_back(800.0 * std::pow(static_cast<double>(r) / rows, 1.5));
  engine.StationX.clear();
  engine.StationDepth.clear();
  for (int s = 0; s < stations; ++s) {
    engine.StationX.push_back(3000.0 * (s + 0.5) / stations);
    engine.StationDepth.push_back(-0.2);
  }
  const double value = mode == halvex::kMagneticMode ? 0.05 : 0.3;
  engine.Model = ararofdoubleM(static_cast<std::size_t>(columns), arofdoubleM(static_cast<std::size_t>(rows), 0.0));
  for (int c = columns * 2 / 5; c < columns * 3 / 5; ++c)
    for (int r = rows * 2 / 5; r < rows * 3 / 5; ++r) engine.Model[c][r] = value;
  arofdoubleM field;
  engine.CalcForward(true, field);
  engine.ObsData = field;
  const double noise = mode == halvex::kMagneticMode ? 0.5 : 0.005;
  for (int s = 0; s < stations; ++s) engine.ObsData[s] += noise * std::sin(7.3 * s) * std::cos(0.37 * s);
}

void SetUpRun(MeshInversion& engine, int style) {
  // The benchmark's arguments number the styles as files do.
  const auto columns = static_cast<std::size_t>(engine.XNodes.Length() - 1);
  const auto rows = static_cast<std::size_t>(engine.ZNodes.Length() - 1);
  engine.InversionStyle = halvex::InversionStyleFromNumber(style).value();
  engine.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  engine.FixedCells = halvex::ararofboolM(columns, halvex::arofboolM(rows, 0));
  engine.CellLimits = halvex::ararofcomplexM(columns, halvex::arofcomplexM(rows));
  engine.OtherModel = engine.Model;
  engine.DataWeights = arofdoubleM(engine.ObsData.size(), 1.0);
  engine.FocusThreshold = {0.01, 0.1};
  engine.Sharpness = 0.5;
  engine.LowerBound = {-50.0, -50.0};
  engine.UpperBound = {50.0, 50.0};
  engine.UseRMS = false;
  engine.UseIterations = true;
  engine.MaxIterations = 2;
  arofdoubleM field;
  engine.CalcForward(true, field);
}

// The longest wait between two turns of the message pump, per phase (the
// status text up to its first digit).
class PumpHost final : public halvex::EngineHost {
 public:
  void SetStatusText(std::string_view text) override {
    Pumped();
    if (text.empty()) return;
    const std::size_t digit = text.find_first_of("0123456789");
    phase_ = std::string(text.substr(0, digit == std::string_view::npos ? text.size() : digit));
    while (!phase_.empty() && phase_.back() == ' ') phase_.pop_back();
  }
  void ProcessMessages() override { Pumped(); }
  void ShowInversionResult(const ararofdoubleM&, const arofdoubleM&, int) override { Pumped(); }

  std::map<std::string, double> longest;  // seconds per phase
  // From now on: the set-up before the run is not the run's.
  void Start() {
    longest.clear();
    last_ = Clock::now();
  }
  double Longest() const {
    double most = 0.0;
    for (const auto& [phase, seconds] : longest) most = std::max(most, seconds);
    return most;
  }

 private:
  void Pumped() {
    double& most = longest[phase_];
    most = std::max(most, Seconds(last_));
    last_ = Clock::now();
  }
  std::string phase_ = "before the run";
  Clock::time_point last_ = Clock::now();
};

void BM_ForwardMemory(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  const int stations = static_cast<int>(state.range(2));
  const int mode = static_cast<int>(state.range(3));
  double peak = 0.0, estimate = 0.0;
  for (auto _ : state) {
    halvex::ReturnFreedMemory();
    const double before = halvex::ResidentMemoryMB();
    halvex::ResetPeakMemory();
    {
      MeshInversion engine;
      SetUpProject(engine, columns, rows, stations, mode);
      peak = halvex::PeakMemoryMB() - before;
      estimate = halvex::ForwardBytes(stations, static_cast<double>(columns) * rows, engine.ThreadCount) / kMB;
    }
  }
  state.counters["estimate_MB"] = estimate;
  state.counters["peak_MB"] = peak;
  state.counters["ratio"] = estimate / peak;
}
BENCHMARK(BM_ForwardMemory)
    ->Args({400, 60, 201, 0})
    ->Args({400, 60, 2000, 1})
    ->Args({150, 40, 6000, 0})
    ->Args({500, 200, 201, 0})
    ->Args({300, 40, 4000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_InversionMemory(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  const int stations = static_cast<int>(state.range(2));
  const int style = static_cast<int>(state.range(3));
  const bool fallback = state.range(4) != 0;
  double before = 0.0, peak = 0.0, after = 0.0, estimate = 0.0;
  PumpHost host;
  for (auto _ : state) {
    halvex::ReturnFreedMemory();
    const double start = halvex::ResidentMemoryMB();
    halvex::ResetPeakMemory();
    MeshInversion engine(host);
    SetUpProject(engine, columns, rows, stations, halvex::kMagneticMode);
    SetUpRun(engine, style);
    if (fallback) {
      // Every sample to the conjugate gradients, which give up at once:
      // each is then solved directly.
      engine.SolveInDataSpace = false;
      engine.SearchStallWindow = 1;
    }
    // As a window holds it before the run: the kernel of the start model.
    before = halvex::ResidentMemoryMB() - start;
    host.Start();
    engine.RunMeshInversion();
    peak = halvex::PeakMemoryMB() - start;
    after = halvex::ResidentMemoryMB() - start;
    estimate = (fallback ? halvex::InversionWithFallbackBytes(stations, columns, rows, engine.ThreadCount)
                         : halvex::InversionBytes(stations, columns, rows, engine.ThreadCount)) / kMB;
  }
  state.counters["before_MB"] = before;
  state.counters["peak_MB"] = peak;
  state.counters["after_MB"] = after;
  state.counters["estimate_MB"] = estimate;
  state.counters["ratio"] = estimate / peak;
  state.counters["longest_gap_ms"] = 1e3 * host.Longest();
  for (const auto& [phase, seconds] : host.longest) {
    std::fprintf(stderr, "  %dx%d, %d stations, style %d%s: longest wait in \"%s\" %.0f ms\n", columns, rows,
                 stations, style, fallback ? ", parameter space" : "", phase.c_str(), 1e3 * seconds);
  }
}
BENCHMARK(BM_InversionMemory)
    ->Args({400, 60, 201, 0, 0})
    ->Args({500, 200, 201, 0, 0})
    ->Args({400, 60, 201, 4, 0})
    ->Args({150, 40, 3000, 0, 0})
    ->Args({150, 40, 6000, 4, 0})
    ->Args({150, 40, 600, 0, 1})
    ->Args({200, 30, 3000, 4, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A window keeps its engine from run to run: the resident size before the
// first run (the kernel of the start model built) and after each of
// several runs of the same project, all above the resident size before the
// engine was made. What a run needed must go back to the system when it
// ends, so "after_last_MB" stays near "before_MB" however many runs came
// before; "runs_s" is the time of the runs, the cost of giving it back
// included.
void BM_MemoryAfterRepeatedRuns(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  const int stations = static_cast<int>(state.range(2));
  const int style = static_cast<int>(state.range(3));
  constexpr int kRuns = 3;
  double before = 0.0, afterFirst = 0.0, afterLast = 0.0, seconds = 0.0;
  PumpHost host;
  for (auto _ : state) {
    halvex::ReturnFreedMemory();
    const double start = halvex::ResidentMemoryMB();
    MeshInversion engine(host);
    SetUpProject(engine, columns, rows, stations, halvex::kMagneticMode);
    SetUpRun(engine, style);
    before = halvex::ResidentMemoryMB() - start;
    const Clock::time_point begun = Clock::now();
    for (int run = 0; run < kRuns; ++run) {
      SetUpRun(engine, style);
      engine.RunMeshInversion();
      const double after = halvex::ResidentMemoryMB() - start;
      if (run == 0) afterFirst = after;
      afterLast = after;
    }
    seconds = Seconds(begun);
  }
  state.counters["before_MB"] = before;
  state.counters["after_first_MB"] = afterFirst;
  state.counters["after_last_MB"] = afterLast;
  state.counters["runs_s"] = seconds;
}
BENCHMARK(BM_MemoryAfterRepeatedRuns)
    ->Args({400, 60, 400, 0})
    ->Args({400, 60, 400, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
