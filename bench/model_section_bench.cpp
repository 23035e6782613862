// Costs of the model section's data work that grow with the model: an undo
// snapshot (deep copies of every layer, flag and limit array), an undo step,
// and mapping every cell to its palette colour.

#include <benchmark/benchmark.h>

#include "views/model_section/model_section_data.h"

namespace {

using halvex::arofcomplexM;
using halvex::arofdoubleM;
using halvex::ModelSectionData;

// A section of columns x rows cells under a sloping ground.
void Install(ModelSectionData& s, int columns, int rows) {
  arofdoubleM x;
  arofdoubleM z;
  for (int i = 0; i <= columns; ++i) x.push_back(10.0 * i);
  for (int j = 0; j <= rows; ++j) z.push_back(5.0 * j);
  s.InitModel(x, z, 0.01, arofcomplexM{{0.0, 100.0}, {10.0 * columns, 60.0}});
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) s.FLayers[0][c][r] = 0.001 * ((c * 7 + r * 3) % 100);
  }
}

void BM_PushUndo(benchmark::State& state) {
  ModelSectionData s;
  Install(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) s.PushUndo(s.FUndo);
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_PushUndo)->Args({100, 30})->Args({400, 60});

void BM_Undo(benchmark::State& state) {
  ModelSectionData s;
  Install(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 9; ++i) s.PushUndo(s.FUndo);
  for (auto _ : state) s.Undo(s.FUndo);
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_Undo)->Args({100, 30})->Args({400, 60});

void BM_ColorEveryCell(benchmark::State& state) {
  ModelSectionData s;
  const int columns = 400;
  const int rows = 60;
  Install(s, columns, rows);
  s.FScaleMode = static_cast<std::uint8_t>(state.range(0));
  s.ComputeSymLogC();
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (int c = 0; c < columns; ++c) {
      for (int r = 0; r < rows; ++r) sum += s.ValueToColor(s.CellValue(c, r));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * columns * rows);
}
BENCHMARK(BM_ColorEveryCell)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
