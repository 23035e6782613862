// Costs of the model section's data work that grow with the model: an undo
// snapshot (deep copies of every layer, flag and limit array), an undo step,
// and mapping every cell to its palette colour; and the redraw of the
// section widget's picture, unzoomed and zoomed.

#include <benchmark/benchmark.h>

#include "offscreen_application.h"
#include "peak_memory.h"
#include "views/model_section/model_section_2d.h"
#include "views/section_data/model_section_data.h"

namespace {

using halvex::arofcomplexM;
using halvex::arofdoubleM;
using halvex::ModelSectionData;
using halvex::TTModelSection2d;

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

// A full redraw of the section widget's picture (400 x 60 cells, block or
// smooth), unzoomed and zoomed about 35 times on the middle of the plot.
// The picture holds only the part of the model in view, so a zoomed redraw
// holds no more than an unzoomed one. "picture_MB": the model bitmap and the
// smooth frame; "whole_MB": one bitmap of the whole model at the view's
// scale, for comparison; "peak_rise_MB": how far the zoom's first drawing
// raised the resident peak above the memory resident before it.
void BM_SectionRedraw(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  const bool smooth = state.range(1) != 0;
  struct View {
    halvex::ApplicationFirst application;  // before the widget
    TTModelSection2d section;
  } view;
  TTModelSection2d& section = view.section;
  section.resize(900, 380);
  Install(section, 400, 60);
  section.RenderImage(section.size());
  if (smooth) {
    section.FSmoothRendering = true;
    section.EnableSmoothRendering();
  }
  const double resident = halvex::ResidentMemoryMB();
  halvex::ResetPeakMemory();
  if (zoom > 1) {
    const QRect plot = section.ChartRect();
    const QSize size(plot.width() / zoom, plot.height() / zoom);
    section.ZoomRect(QRect(plot.center() - QPoint(size.width() / 2, size.height() / 2), size));
  }
  section.RenderImage(section.size());
  const double peakRise = halvex::PeakMemoryMB() - resident;
  for (auto _ : state) section.ClearAndRedraw();
  const QImage& bitmap = section.ModelBitmap();
  const QSize frame = section.FSmoothRenderer.ContextSize();
  state.counters["picture_MB"] =
      (static_cast<double>(bitmap.sizeInBytes()) + 4.0 * frame.width() * frame.height()) / (1024.0 * 1024.0);
  state.counters["peak_rise_MB"] = peakRise;
  // What one bitmap of the whole model at this scale would take.
  const QRect whole = section.FModelImageTool->WholeRect();
  state.counters["whole_MB"] = 4.0 * whole.width() * whole.height() / (1024.0 * 1024.0);
}
BENCHMARK(BM_SectionRedraw)->ArgsProduct({{1, 35}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
