// Cost of one smooth picture of a model section: node averaging and the
// rasterising of every cell into the off-screen picture, for a typical and
// a large model at a typical and a large picture size, in each scale mode.
//
// Arguments: columns, rows, picture width (height is 40 %), scale mode.

#include <benchmark/benchmark.h>

#include <QImage>

#include "views/rendering/smooth_renderer.h"

namespace {

using halvex::arofcomplexM;
using halvex::arofdoubleM;
using halvex::ModelSectionData;
using halvex::SmoothPixelMapping;
using halvex::SmoothRenderer;

void Install(ModelSectionData& s, int columns, int rows) {
  arofdoubleM x;
  arofdoubleM z;
  for (int i = 0; i <= columns; ++i) x.push_back(10.0 * i);
  for (int j = 0; j <= rows; ++j) z.push_back(5.0 * j);
  s.InitModel(x, z, 0.01, arofcomplexM{{0.0, 100.0}, {10.0 * columns, 60.0}});
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) s.FLayers[0][c][r] = 0.001 * (1 + (c * 7 + r * 3) % 100);
  }
  s.SetScale(1, 0.001, 0.1, 0.0);
}

void BM_SmoothRender(benchmark::State& state) {
  ModelSectionData s;
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  Install(s, columns, rows);
  s.FScaleMode = static_cast<std::uint8_t>(state.range(3));
  s.ComputeSymLogC();
  const int width = static_cast<int>(state.range(2));
  const int height = width * 2 / 5;
  const double kx = width / (10.0 * columns);
  const double kz = height / (s.FZBottom - s.FZTop);
  const SmoothPixelMapping map{[kx](double x) { return kx * x; },
                               [kz](double z) { return kz * z; }, {}};
  QImage target(width, height, QImage::Format_RGB32);
  SmoothRenderer renderer;
  for (auto _ : state) {
    renderer.Render(s, map, target);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_SmoothRender)
    ->Args({100, 30, 900, 0})
    ->Args({100, 30, 900, 1})
    ->Args({100, 30, 900, 2})
    ->Args({400, 60, 1800, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
