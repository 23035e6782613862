// Cost of the selection shapes, which run on every move event of a drag:
// a free-form outline with one point per cell visited, and an ellipse, on
// grids the size of large models.

#include <benchmark/benchmark.h>

#include <cmath>

#include "views/rendering/cell_raster.h"

namespace {

using halvex::CellIndex;
using halvex::CellMask;
using halvex::DynArray;

// A wobbly loop through about Points cells, filling most of the grid.
DynArray<CellIndex> Outline(int columns, int rows, int points) {
  DynArray<CellIndex> outline;
  for (int k = 0; k < points; ++k) {
    const double t = 2 * M_PI * k / points;
    const double r = 0.45 + 0.05 * std::sin(7 * t);
    outline.push_back(CellIndex{static_cast<int>(columns * (0.5 + r * std::cos(t))),
                                static_cast<int>(rows * (0.5 + r * std::sin(t)))});
  }
  return outline;
}

void BM_FreeFormOutline(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  const DynArray<CellIndex> outline = Outline(columns, rows, static_cast<int>(state.range(2)));
  for (auto _ : state) {
    CellMask mask(columns, rows);
    halvex::FillCellPolygon(mask, outline);
    benchmark::DoNotOptimize(mask);
  }
  state.SetItemsProcessed(state.iterations() * columns * rows);
}
BENCHMARK(BM_FreeFormOutline)->Args({100, 30, 100})->Args({400, 60, 800});

void BM_Ellipse(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  for (auto _ : state) {
    CellMask mask(columns, rows);
    halvex::FillCellEllipse(mask, CellIndex{0, 0}, CellIndex{columns - 1, rows - 1});
    benchmark::DoNotOptimize(mask);
  }
  state.SetItemsProcessed(state.iterations() * columns * rows);
}
BENCHMARK(BM_Ellipse)->Args({100, 30})->Args({400, 60});

}  // namespace
