// Least-squares solve of the objects inversion's normal matrices.

#include <benchmark/benchmark.h>

#include "engine/numerics/svd.h"

namespace {

// The objects inversion solves normal matrices of five rows per object.
void BM_SolveLeastSquaresSVD(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  halvex::ararofdoubleM a(static_cast<std::size_t>(n), halvex::arofdoubleM(static_cast<std::size_t>(n)));
  halvex::arofdoubleM b(static_cast<std::size_t>(n), 1.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i][j] = 1.0 / (1.0 + i + j) + (i == j ? 1.0 : 0.0);
  }
  for (auto _ : state) benchmark::DoNotOptimize(halvex::SolveLeastSquaresSVD(a, b));
}
BENCHMARK(BM_SolveLeastSquaresSVD)->Arg(5)->Arg(50)->Arg(100);

}  // namespace
