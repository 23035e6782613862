// The vector operations of the conjugate-gradient solve: the dot product of
// a normal-matrix row with the search direction, and the scaled update of
// the solution. Packed and element-by-element forms, at the sizes of small,
// medium and large parameter sets; throughput counted as bytes read and
// written per second.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/vectors/sse_vector.h"
#include "engine/vectors/x87_vector.h"

namespace {

template <class V>
V Filled(int n, float phase) {
  V v(n);
  for (int i = 0; i < n; ++i) v.SetItem(i, std::sin(phase + 0.01f * static_cast<float>(i)));
  return v;
}

void SetBandwidth(benchmark::State& state, double bytesPerIteration) {
  state.counters["GB/s"] = benchmark::Counter(bytesPerIteration * static_cast<double>(state.iterations()) / 1e9,
                                              benchmark::Counter::kIsRate);
}

template <class V>
void BM_Dot(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const V x = Filled<V>(n, 0.0f);
  const V y = Filled<V>(n, 1.0f);
  for (auto _ : state) benchmark::DoNotOptimize(x.Dot(y));
  SetBandwidth(state, 2.0 * n * sizeof(float));
}

template <class V>
void BM_AddScaled(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  V x = Filled<V>(n, 0.0f);
  const V y = Filled<V>(n, 1.0f);
  float s = 1e-3f;
  for (auto _ : state) {
    x.AddScaled(y, s);
    s = -s;  // keeps the values bounded over millions of iterations
    benchmark::ClobberMemory();
  }
  SetBandwidth(state, 3.0 * n * sizeof(float));
}

template <class V>
void BM_Lerp(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  V x = Filled<V>(n, 0.0f);
  const V y = Filled<V>(n, 1.0f);
  for (auto _ : state) {
    x.Lerp(y, 0.5f);
    benchmark::ClobberMemory();
  }
  SetBandwidth(state, 3.0 * n * sizeof(float));
}

}  // namespace

BENCHMARK(BM_Dot<halvex::TSSEVector>)->Arg(500)->Arg(2000)->Arg(5000);
BENCHMARK(BM_Dot<halvex::TX87Vector>)->Arg(500)->Arg(2000)->Arg(5000);
BENCHMARK(BM_AddScaled<halvex::TSSEVector>)->Arg(500)->Arg(2000)->Arg(5000);
BENCHMARK(BM_AddScaled<halvex::TX87Vector>)->Arg(500)->Arg(2000)->Arg(5000);
BENCHMARK(BM_Lerp<halvex::TSSEVector>)->Arg(500)->Arg(2000)->Arg(5000);
BENCHMARK(BM_Lerp<halvex::TX87Vector>)->Arg(500)->Arg(2000)->Arg(5000);
