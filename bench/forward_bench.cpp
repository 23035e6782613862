// Cost of the forward problem per cell-station pair: building the kernel
// (the unit anomaly of every cell at every station) and the cached forward
// computation that reuses it, on draped meshes of three sizes, both field
// modes, one thread and every core.
//
// BM_KernelBuildInSlices builds the kernel as a run does, in slices with a
// keep-alive between them; it must cost about what BM_KernelBuild does.
//
// BM_FirstForward is the whole first forward computation of a fresh engine,
// kernel memory included (bench/talwani2d_compare.sh sets it beside GMT's
// talwani2d when that is installed).
//
// Arguments: mesh (0: 40 x 10, 1: 100 x 20, 2: 200 x 40 cells), stations,
// field mode (0 magnetic, 1 gravity), threads (0 = every core).

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/forward/forward.h"
#include "engine/forward/kernel_builder.h"

namespace halvex {
namespace {

struct MeshSize {
  int columns, rows;
};

constexpr MeshSize kMeshes[] = {{40, 10}, {100, 20}, {200, 40}};

Forward MakeForward(const benchmark::State& state) {
  const MeshSize mesh = kMeshes[state.range(0)];
  const int stations = static_cast<int>(state.range(1));
  Forward f;
  f.FieldMode = static_cast<int>(state.range(2));
  f.FieldGeometry = {60, 5, 30, 50000};
  f.ThreadCount = state.range(3) == 0 ? HardwareThreadCount() : static_cast<int>(state.range(3));
  const double width = 2000.0;
  for (int i = 0; i <= mesh.columns; ++i) {
    const double x = width * i / mesh.columns;
    f.XNodes.push_back(x);
    f.ReliefShift.push_back(20.0 + 20.0 * std::sin(x / 300.0));
  }
  for (int j = 0; j <= mesh.rows; ++j) f.ZNodes.push_back(5.0 * j + 0.5 * j * j);
  f.Model = ararofdoubleM(static_cast<std::size_t>(mesh.columns),
                          arofdoubleM(static_cast<std::size_t>(mesh.rows), 0.01));
  for (int s = 0; s < stations; ++s) {
    f.StationX.push_back(-200.0 + (width + 400.0) * s / stations);
    f.StationDepth.push_back(-2.0);
  }
  return f;
}

void SetPairCounter(benchmark::State& state, const Forward& f) {
  const double pairs = static_cast<double>(f.Bodies.size() * f.StationX.size());
  state.counters["time_per_pair"] = benchmark::Counter(
      pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The kernel of F's bodies at its stations, as a run asks for it.
KernelRequest KernelRequestOf(const Forward& f) {
  KernelRequest request;
  request.bodies = &f.Bodies;
  request.stationX = &f.StationX;
  request.stationDepth = &f.StationDepth;
  request.fieldMode = f.FieldMode;
  request.fieldGeometry = f.FieldGeometry;
  request.threadCount = f.ThreadCount;
  return request;
}

void BM_KernelBuild(benchmark::State& state) {
  Forward f = MakeForward(state);
  f.BuildBodiesFromMesh();
  KernelRequest request = KernelRequestOf(f);
  for (auto _ : state) {
    BuildKernel(request, f.Kernel);
    benchmark::DoNotOptimize(f.Kernel.RowData(0));
  }
  SetPairCounter(state, f);
}

// The kernel as a run builds it: in slices of about kSliceSeconds with a
// keep-alive between them (here one that never stops the build), so the
// window stays alive. It must cost about what the build in one piece costs
// (BM_KernelBuild of the same arguments).
void BM_KernelBuildInSlices(benchmark::State& state) {
  Forward f = MakeForward(state);
  f.BuildBodiesFromMesh();
  KernelRequest request = KernelRequestOf(f);
  int slices = 0;
  request.keepAlive = [&slices] {
    ++slices;
    return true;
  };
  for (auto _ : state) {
    slices = 0;
    BuildKernel(request, f.Kernel);
    benchmark::DoNotOptimize(f.Kernel.RowData(0));
  }
  SetPairCounter(state, f);
  state.counters["slices"] = slices + 1;
}

void BM_CachedForward(benchmark::State& state) {
  Forward f = MakeForward(state);
  arofdoubleM field;
  f.CalcForward(true, field);
  for (auto _ : state) {
    f.CalcForward(false, field);
    benchmark::DoNotOptimize(field.data());
  }
  SetPairCounter(state, f);
}

// The first forward problem of a fresh engine: bodies, a kernel built from
// nothing (its memory allocated and touched for the first time) and the
// field, as the first forward command of a project or the start of an
// inversion pays it.
void BM_FirstForward(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Forward f = MakeForward(state);
    arofdoubleM field;
    state.ResumeTiming();
    f.CalcForward(true, field);
    benchmark::DoNotOptimize(field.data());
    state.PauseTiming();
    SetPairCounter(state, f);
    f = Forward();  // the kernel's release is not part of the next build
    state.ResumeTiming();
  }
}

void AllCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mesh", "stations", "mode", "threads"});
  b->ArgsProduct({{0, 1, 2}, {100, 500, 1000}, {0, 1}, {1, 0}});
  b->UseRealTime();
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_KernelBuild)->Apply(AllCases);
BENCHMARK(BM_CachedForward)->Apply(AllCases);
BENCHMARK(BM_KernelBuildInSlices)
    ->ArgNames({"mesh", "stations", "mode", "threads"})
    ->ArgsProduct({{2}, {1000}, {0, 1}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstForward)
    ->ArgNames({"mesh", "stations", "mode", "threads"})
    ->ArgsProduct({{1, 2}, {500, 1000}, {1}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
