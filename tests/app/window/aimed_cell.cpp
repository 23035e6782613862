/*
 * Maps a window pixel on the section to a model place through the image series' screen-to-value
 * scales, and finds the mesh cell holding a place by first picking its column from the distance
 * nodes, then its row from the row lines drawn straight across that column. Any place within
 * Margin pixels of a column node or of a row line in its column is reported as on an edge. All
 * pixel positions come from the series as laid out now, so a zoom or resize changes the answer.
 */
#include "app/window/aimed_cell.h"

#include <algorithm>
#include <cmath>

#include "chart/series/chart_series.h"
#include "views/model_section/model_section_2d.h"

namespace halvex::test {

std::optional<ModelPlace> PlaceUnder(const TTModelSection2d& view, QPoint pixel) {
  if (!view.ChartRect().contains(pixel)) return std::nullopt;
  const TChartSeries& series = *view.FModelImageSeries;
  return ModelPlace{series.XScreenToValue(pixel.x()), series.YScreenToValue(pixel.y())};
}

namespace {

// The depth of row line IZ at distance X inside column IX: the lines are
// straight between the nodes.
double RowLineAt(const TTModelSection2d& view, int ix, int iz, double x) {
  const double left = view.FXNodes[ix];
  const double right = view.FXNodes[ix + 1];
  // A column of zero width gives share 0 rather than a division by zero; for left 0, right 10 and
  // x 2.5 the share is 0.25, a quarter of the way from the left node's depth to the right one's.
  const double share = right != left ? (x - left) / (right - left) : 0.0;
  return view.NodeDepth(ix, iz) + share * (view.NodeDepth(ix + 1, iz) - view.NodeDepth(ix, iz));
}

}  // namespace

AimedCell CellHolding(const TTModelSection2d& view, ModelPlace place, double margin) {
  const TChartSeries& series = *view.FModelImageSeries;
  const int columns = view.FXNodes.Length() - 1;
  const int rows = view.FZNodes.Length() - 1;
  if (columns < 1 || rows < 1) return {};
  // Compared in pixels, so Margin is in pixels whatever the zoom.
  const double px = series.CalcXPosF(place.x);
  const double pz = series.CalcYPosF(place.z);
  const auto near = [margin](double a, double b) { return std::abs(a - b) < margin; };
  int ix = -1;
  for (int c = 0; c < columns; ++c) {
    const double a = view.FXNodes[c];
    const double b = view.FXNodes[c + 1];
    if (near(px, series.CalcXPosF(a)) || near(px, series.CalcXPosF(b))) return {AimedCell::OnAnEdge};
    // Min and max let the nodes run either way; a place exactly on a node was already caught as an
    // edge.
    if (std::min(a, b) < place.x && place.x < std::max(a, b)) ix = c;
  }
  if (ix < 0) return {};
  // Rows plus one lines, so the top and bottom lines of the mesh count as edges too.
  for (int r = 0; r <= rows; ++r) {
    if (near(pz, series.CalcYPosF(RowLineAt(view, ix, r, place.x)))) return {AimedCell::OnAnEdge};
  }
  for (int r = 0; r < rows; ++r) {
    const double top = RowLineAt(view, ix, r, place.x);
    const double bottom = RowLineAt(view, ix, r + 1, place.x);
    if (std::min(top, bottom) < place.z && place.z < std::max(top, bottom)) return {AimedCell::Cell, ix, r};
  }
  return {};
}

}  // namespace halvex::test
