// What a stop press costs: a mesh run (the kernel rebuild included, as the
// window starts it) stopped in one of its phases, and how long the run then
// takes to end and how much memory it holds on its way out.
//
// BM_StopDuringPhase/COLUMNS/ROWS/STATIONS/PHASE/DELAY/PATH: a magnetic run
// of style 0 on a mesh of COLUMNS x ROWS cells with STATIONS stations (a
// block buried in the middle, noise on the data), with four threads. The
// stop is pressed at the first turn of the message pump at least DELAY ms
// after the phase began (or at the first turn of the next phase, when the
// phase ended sooner; the label names where it was pressed):
//   PHASE 0 "Kernel calculation", 1 "Sensitivity matrix calculation",
//   2 the regularisation search of iteration 1 (on the run's own path the
//   matrices of the data space are built there, with PATH 1 the normal
//   matrix and the conjugate gradients), 3 the step-length search of
//   iteration 1, 4 the regularisation search of iteration 2.
// PATH 0 is the run's own path (the data space, with fewer data than
// parameters); PATH 1 solves every sample in the space of the parameters.
//
// Counters: "stop_to_end_ms", from the press to the run's return (its
// memory given back included); "longest_gap_ms", the longest wait between
// two turns of the message pump in that phase before the press (how long a
// press there waits to be seen); "iteration_s", the time of iteration 1 when
// it ended before the press; "peak_MB", the resident peak of the run above
// the resident size before the engine was made; "estimate_MB", the
// estimate the window checks before such a run (InversionBytes, or with
// PATH 1 InversionWithFallbackBytes), and "ratio" (estimate to peak: at
// least 1 when the run stays within it); "after_MB", resident after the
// run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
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
constexpr int kThreads = 4;

const char* const kPhases[] = {"Kernel calculation", "Sensitivity matrix calculation",
                               "Smoothing factor optimize Iter 1 ", "Length-step calculation Iter 1 ",
                               "Smoothing factor optimize Iter 2 "};

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Presses the stop in the phase asked for.
class StopHost final : public halvex::EngineHost {
 public:
  StopHost(const std::string& phase, double delaySeconds) : phase_(phase), delay_(delaySeconds) {}
  void Attach(MeshInversion& engine) { engine_ = &engine; }

  void SetStatusText(std::string_view text) override {
    const Clock::time_point now = Clock::now();
    Turn(now);
    if (text.starts_with("Iteration 1")) iterationStart_ = now;
    if (text.starts_with("Done... Iter 1 ")) iterationSeconds = Seconds(iterationStart_, now);
    if (armed_) Press(text);  // the phase ended before the delay
    if (!pressed() && !armed_ && text.starts_with(phase_)) {
      armed_ = true;
      phaseStart_ = now;
    }
    current_ = std::string(text);
  }
  void ProcessMessages() override {
    const Clock::time_point now = Clock::now();
    Turn(now);
    if (armed_ && Seconds(phaseStart_, now) >= delay_) Press(current_);
  }
  void ShowInversionResult(const ararofdoubleM&, const arofdoubleM&, int) override {}

  bool pressed() const { return pressedAt_ != Clock::time_point{}; }
  Clock::time_point pressedAt() const { return pressedAt_; }
  std::string pressedIn;
  double iterationSeconds = 0.0;
  // The longest wait between two turns of the pump in the phase pressed,
  // before the press: how long a press there may wait to be seen.
  double longestGapSeconds = 0.0;

 private:
  void Turn(Clock::time_point now) {
    if (armed_) longestGapSeconds = std::max(longestGapSeconds, Seconds(lastTurn_, now));
    lastTurn_ = now;
  }

  void Press(std::string_view during) {
    armed_ = false;
    pressedAt_ = Clock::now();
    pressedIn = std::string(during);
    engine_->StopRequested = true;
  }

  std::string phase_;
  double delay_;
  MeshInversion* engine_ = nullptr;
  bool armed_ = false;
  std::string current_;
  Clock::time_point phaseStart_;
  Clock::time_point iterationStart_;
  Clock::time_point pressedAt_;
  Clock::time_point lastTurn_;
};

// The inputs of the window's run: the mesh, the stations, observed values
// of a buried block with noise, and the start model of zeros.
void SetUpRun(MeshInversion& engine, int columns, int rows, int stations) {
  engine.ThreadCount = kThreads;
  engine.FieldMode = halvex::kMagneticMode;
  engine.FieldGeometry = {55.0, 20.0, 0.0, 50000.0};
  engine.InversionStyle = halvex::InversionStyleFromNumber(0).value();
  for (int c = 0; c <= columns; ++c) {
    engine.XNodes.push_back(3000.0 * c / columns);
    engine.ReliefShift.push_back(0.0);
  }
  for (int r = 0; r <= rows; ++r) engine.ZNodes.push_back(800.0 * std::pow(static_cast<double>(r) / rows, 1.5));
  for (int s = 0; s < stations; ++s) {
    engine.StationX.push_back(3000.0 * (s + 0.5) / stations);
    engine.StationDepth.push_back(-0.2);
  }
  engine.Model = ararofdoubleM(static_cast<std::size_t>(columns), arofdoubleM(static_cast<std::size_t>(rows), 0.0));
  for (int c = columns * 2 / 5; c < columns * 3 / 5; ++c)
    for (int r = rows * 2 / 5; r < rows * 3 / 5; ++r) engine.Model[c][r] = 0.05;
  arofdoubleM field;
  engine.CalcForward(true, field);
  engine.ObsData = field;
  for (int s = 0; s < stations; ++s) engine.ObsData[s] += 0.5 * std::sin(7.3 * s) * std::cos(0.37 * s);
  engine.Model = ararofdoubleM(static_cast<std::size_t>(columns), arofdoubleM(static_cast<std::size_t>(rows), 0.0));
  engine.FixedCells = halvex::ararofboolM(static_cast<std::size_t>(columns), halvex::arofboolM(static_cast<std::size_t>(rows), 0));
  engine.CellLimits = halvex::ararofcomplexM(static_cast<std::size_t>(columns), halvex::arofcomplexM(static_cast<std::size_t>(rows)));
  engine.OtherModel = engine.Model;
  engine.DataWeights = arofdoubleM(engine.ObsData.size(), 1.0);
  engine.LowerBound = {-50.0, -50.0};
  engine.UpperBound = {50.0, 50.0};
  engine.UseRMS = false;
  engine.UseIterations = true;
  engine.MaxIterations = 3;
  // As the window holds it before a run: the kernel of the start model.
  engine.CalcForward(true, field);
}

void BM_StopDuringPhase(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  const int stations = static_cast<int>(state.range(2));
  const auto phase = static_cast<std::size_t>(state.range(3));
  const double delay = static_cast<double>(state.range(4)) / 1000.0;
  const bool parameterSpace = state.range(5) != 0;
  double stopToEnd = 0.0, peak = 0.0, after = 0.0, iteration = 0.0, gap = 0.0;
  std::string label;
  for (auto _ : state) {
    halvex::ReturnFreedMemory();
    const double start = halvex::ResidentMemoryMB();
    halvex::ResetPeakMemory();
    StopHost host(kPhases[phase], delay);
    {
      MeshInversion engine(host);
      host.Attach(engine);
      SetUpRun(engine, columns, rows, stations);
      engine.SolveInDataSpace = !parameterSpace;
      std::string error;
      try {
        engine.RebuildKernelAndRunMeshInversion();
      } catch (const std::exception& e) {
        error = e.what();
      }
      const Clock::time_point ended = Clock::now();
      stopToEnd = host.pressed() ? Seconds(host.pressedAt(), ended) : -1.0;
      peak = halvex::PeakMemoryMB() - start;
      after = halvex::ResidentMemoryMB() - start;
      iteration = host.iterationSeconds;
      gap = host.longestGapSeconds;
      label = host.pressed() ? "pressed in \"" + host.pressedIn + "\"" : "not pressed";
      if (!error.empty()) label += "; ended with an error: " + error.substr(0, 120);
    }
  }
  const double estimate = (parameterSpace ? halvex::InversionWithFallbackBytes(stations, columns, rows, kThreads)
                                          : halvex::InversionBytes(stations, columns, rows, kThreads)) / kMB;
  state.counters["stop_to_end_ms"] = 1e3 * stopToEnd;
  state.counters["longest_gap_ms"] = 1e3 * gap;
  state.counters["iteration_s"] = iteration;
  state.counters["peak_MB"] = peak;
  state.counters["after_MB"] = after;
  state.counters["estimate_MB"] = estimate;
  state.counters["ratio"] = estimate / peak;
  state.SetLabel(label);
}
BENCHMARK(BM_StopDuringPhase)
    // The size of the profile the stop was slow on, in each phase.
    ->Args({600, 80, 600, 0, 300, 0})
    ->Args({600, 80, 600, 1, 100, 0})
    ->Args({600, 80, 600, 2, 100, 0})
    ->Args({600, 80, 600, 3, 20, 0})
    ->Args({600, 80, 600, 4, 20, 0})
    // The conjugate gradients in the space of the parameters.
    ->Args({150, 40, 600, 2, 1500, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
