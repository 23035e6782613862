// Cost of refreshing the contour section, which the main window does after
// every inversion iteration while the contour view is shown: the redraw
// (working coordinates, band fill and isolines recorded into the picture),
// the whole refresh from a new node grid, and painting the chart, both as a
// repaint of an unchanged drawing, as the first paint after a redraw and as
// the first paint at a new size (a resized window), with and without the
// grid points.
//
// The model has 400 x 60 cells, so its node grid is 401 x 61 (24461 nodes,
// 48000 triangles), drawn whole. A redraw should fit in one frame (16 ms).

#include <benchmark/benchmark.h>

#include <cmath>

#include "offscreen_application.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace {

using namespace halvex;

void WriteModelGrid(TPseudoSection2d& view, int columns, int rows) {
  const int nx = columns + 1;
  const int nz = rows + 1;
  view.FXNodes = arofdoubleM(static_cast<std::size_t>(nx));
  view.FZNodes = arofdoubleM(static_cast<std::size_t>(nz));
  view.FReliefShift = arofdoubleM(static_cast<std::size_t>(nx));
  view.FGridValues = ararofdoubleM(static_cast<std::size_t>(nx));
  for (int iz = 0; iz < nz; ++iz) view.FZNodes[iz] = 10.0 * iz * (1.0 + iz / 60.0);
  for (int ix = 0; ix < nx; ++ix) {
    const double x = 5.0 * ix;
    view.FXNodes[ix] = x;
    view.FReliefShift[ix] = 20.0 + 20.0 * std::sin(x / 300.0);
    view.FGridValues[ix] = arofdoubleM(static_cast<std::size_t>(nz));
    for (int iz = 0; iz < nz; ++iz) {
      const double z = view.FZNodes[iz];
      view.FGridValues[ix][iz] = 30.0 * std::exp(-((x - 600) * (x - 600) + (z - 80) * (z - 80)) / 9000.0) -
                                 12.0 * std::exp(-((x - 1400) * (x - 1400) + (z - 120) * (z - 120)) / 20000.0) +
                                 std::sin(x / 97.0) * std::cos(z / 43.0);
    }
  }
  view.FReliefStretch = 1.0;
  view.FGridMode = true;
  view.FVertexCount = 1;
}

struct Section {
  Section() {
    view.resize(900, 380);
    view.FShowMessage = [](const std::string&) {};
    view.FLevelCount = 30;
    WriteModelGrid(view, 400, 60);
    view.PrepareMesh(true);
    view.ComputeLevels();
    view.Redraw();
  }
  ApplicationFirst application;  // before the widget
  TPseudoSection2d view;
};

void BM_ContourRedraw(benchmark::State& state) {
  Section s;
  for (auto _ : state) s.view.Redraw();
  state.counters["nodes"] = s.view.FVertexCount - 1;
  state.counters["triangles"] = s.view.FTriangleCount;
  state.counters["shapes"] = s.view.FMetafile->ShapeCount();
}
BENCHMARK(BM_ContourRedraw)->Unit(benchmark::kMillisecond);

void BM_ContourRefreshFromGrid(benchmark::State& state) {
  Section s;
  for (auto _ : state) {
    s.view.FVertexCount = 1;
    s.view.PrepareMesh(true);
    s.view.ComputeLevels();
    s.view.Redraw();
  }
}
BENCHMARK(BM_ContourRefreshFromGrid)->Unit(benchmark::kMillisecond);

// A repaint that changes nothing (the window exposed, the cursor moved, an
// overlay drawn on top): the picture and the grid points come from the
// images kept of them.
// Paints the view once, as the window does after the first redraw.
void PaintOnce(TPseudoSection2d& view, QImage& image) {
  QPainter painter(&image);
  view.Draw(painter, image.rect());
}

void BM_ContourPaint(benchmark::State& state) {
  Section s;
  QImage image(s.view.size(), QImage::Format_ARGB32_Premultiplied);
  PaintOnce(s.view, image);
  for (auto _ : state) PaintOnce(s.view, image);
}
BENCHMARK(BM_ContourPaint)->Unit(benchmark::kMillisecond);

// The first paint after a redraw, which draws the new picture into its
// image (the redraw itself is not timed).
void BM_ContourFirstPaintAfterRedraw(benchmark::State& state) {
  Section s;
  QImage image(s.view.size(), QImage::Format_ARGB32_Premultiplied);
  PaintOnce(s.view, image);
  for (auto _ : state) {
    state.PauseTiming();
    s.view.Redraw();
    state.ResumeTiming();
    PaintOnce(s.view, image);
  }
}
BENCHMARK(BM_ContourFirstPaintAfterRedraw)->Unit(benchmark::kMillisecond);

// The first paint after the window was resized: every kept image is made
// again at the new size. The view alternates between two sizes, as a user
// dragging a window edge does; Arg 1 shows the grid points.
void BM_ContourFirstPaintAtNewSize(benchmark::State& state) {
  Section s;
  s.view.FGridSeries->Active = state.range(0) != 0;
  const QSize sizes[2] = {QSize(900, 380), QSize(1180, 520)};
  QImage images[2] = {QImage(sizes[0], QImage::Format_ARGB32_Premultiplied),
                      QImage(sizes[1], QImage::Format_ARGB32_Premultiplied)};
  PaintOnce(s.view, images[0]);
  int next = 1;
  for (auto _ : state) {
    state.PauseTiming();
    s.view.resize(sizes[next]);
    state.ResumeTiming();
    PaintOnce(s.view, images[next]);
    next = 1 - next;
  }
}
BENCHMARK(BM_ContourFirstPaintAtNewSize)->ArgName("grid_points")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
