#include "app/window/cutting_wedges.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "chart/chart.h"

namespace halvex {
namespace {

// A pixel column kept inside [Low, High]; wide sums are taken in 64 bits so
// a cut near 90 degrees cannot leave the integer range.
int ClampColumn(std::int64_t x, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(x, low, std::max(low, high)));
}

double Shift(const arofdoubleM& reliefShift, int index) {
  return index < reliefShift.Length() ? reliefShift[index] : 0.0;
}

}  // namespace

std::array<QPolygon, 2> CuttingWedges(const TChart& view, const arofdoubleM& xNodes,
                                      const arofdoubleM& reliefShift, double cuttingAngle) {
  if (cuttingAngle == 0.0 || xNodes.Length() == 0 || !std::isfinite(cuttingAngle)) return {};
  const TChartAxis& bottomAxis = view.BottomAxis();
  const TChartAxis& depthAxis = view.LeftAxis();
  const QRect plot = view.ChartRect();
  // Edges as the drawing rectangle counts them: Right and Bottom are one
  // past the last pixel of the plot.
  const int left = plot.left();
  const int right = plot.right() + 1;
  const int bottomRow = plot.bottom();
  const double zBottom = depthAxis.CalcPosPoint(bottomRow);
  // The horizontal run of the cut over a height d is d |tan a|.
  const double slope = std::abs(std::tan(cuttingAngle * std::numbers::pi / 180.0));
  const auto run = [&](double ground) {
    const double w = std::abs(zBottom - ground) * slope;
    return static_cast<std::int64_t>(bottomAxis.ValueToPixelLength(std::isfinite(w) ? w : 1e300));
  };

  const int last = xNodes.Length() - 1;
  const double r0 = Shift(reliefShift, 0);
  const double rn = Shift(reliefShift, last);
  const int x0 = bottomAxis.CalcPosValue(xNodes[0]);
  const int xn = bottomAxis.CalcPosValue(xNodes[last]);
  const int top0 = depthAxis.CalcPosValue(r0);
  const int topn = depthAxis.CalcPosValue(rn);

  const int xs = std::min(left, x0) + 1;
  const int cutLeft = ClampColumn(std::int64_t{x0} + run(r0), std::min(left, x0), right);
  QPolygon leftWedge{{xs, top0}, {x0, top0}, {cutLeft, bottomRow}, {xs, bottomRow}};

  const int xe = std::min(right, xn) - 1;
  const int cutRight = ClampColumn(std::int64_t{xn} - run(rn), left, std::max(right, xn));
  // A fill stops short of a polygon's right edge: the outer edge lies one
  // column further out so the column Xe is painted, as Xs is on the left.
  QPolygon rightWedge{{xe + 1, topn}, {xn, topn}, {cutRight, bottomRow}, {xe + 1, bottomRow}};
  return {leftWedge, rightWedge};
}

void PaintCuttingWedges(QPainter& canvas, const TChart& view, const arofdoubleM& xNodes,
                        const arofdoubleM& reliefShift, double cuttingAngle) {
  const std::array<QPolygon, 2> wedges = CuttingWedges(view, xNodes, reliefShift, cuttingAngle);
  if (wedges[0].isEmpty()) return;
  canvas.save();
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(Qt::white);
  for (const QPolygon& wedge : wedges) canvas.drawPolygon(wedge);
  canvas.restore();
}

}  // namespace halvex
