// One iteration of the objects inversion (corner derivatives, normal
// matrix, fifteen damping solves and their trials, five step lengths) for a
// few bodies under a long profile.

#include <benchmark/benchmark.h>

#include "engine/inversion/mesh_inversion.h"

namespace {

using namespace halvex;

tbody Rect(double left, double top, double right, double bottom, double value) {
  tbody b;
  b.Value = value;
  b.Vertices = arofcomplexM{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  return b;
}

// Bodies spread along a profile of the given station count, 10 m apart,
// fitted from displaced starting bodies for one iteration.
void BM_ObjectsIteration(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  const int stations = static_cast<int>(state.range(1));
  NullEngineHost host;
  MeshInversion engine(host);
  engine.InversionStyle = TInversionStyle::Objects;
  engine.FieldMode = kMagneticMode;
  engine.FieldGeometry = {60.0, 0.0, 0.0, 50000.0};
  for (int s = 0; s < stations; ++s) {
    engine.StationX.push_back(10.0 * s);
    engine.StationDepth.push_back(-1.0);
  }
  const double length = 10.0 * stations;
  const double spacing = length / (bodies + 1);
  tbodies truth, start;
  for (int b = 0; b < bodies; ++b) {
    const double centre = spacing * (b + 1);
    truth.push_back(Rect(centre - 60, 40, centre + 60, 140, 0.02));
    start.push_back(Rect(centre - 40, 60, centre + 70, 120, 0.01));
  }
  engine.Bodies = truth;
  arofdoubleM field;
  engine.CalcForward(false, field);
  engine.ObsData = field;
  engine.LowerBound = {-1.0, -1.0};
  engine.UpperBound = {1.0, 1.0};
  engine.UseIterations = true;
  engine.MaxIterations = 1;
  engine.ObjectsSection.XAxisMaximum = length;
  engine.ObjectsSection.DepthAxisMaximum = 0.25 * length;
  for (auto _ : state) {
    engine.Bodies = start;
    engine.RunObjectsInversion();
    benchmark::DoNotOptimize(engine.CurrentRMS);
  }
}
BENCHMARK(BM_ObjectsIteration)->Args({2, 200})->Args({5, 1000})->Args({20, 2000})->Unit(benchmark::kMillisecond);

}  // namespace
