#include "app/overlays/cutting_wedges.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/chart.h"

namespace halvex {
namespace {

// A cut this many pixels long is as good as endless: at any plot size the
// line it gives differs from the true one by far less than a pixel inside
// the plot, and the arithmetic stays finite at 90 degrees.
constexpr double kLongestRun = 1e12;

double Shift(const arofdoubleM& reliefShift, int index) {
  return index < reliefShift.Length() ? reliefShift[index] : 0.0;
}

// The part of Polygon on the inner side of one edge of the clip rectangle
// (one pass of Sutherland-Hodgman): Inside tells a point's side, Cross gives
// where the segment from a to b meets the edge.
template <class Inside, class Cross>
QPolygonF ClipAgainst(const QPolygonF& polygon, Inside inside, Cross cross) {
  QPolygonF result;
  for (qsizetype i = 0; i < polygon.size(); ++i) {
    const QPointF& a = polygon[i];
    const QPointF& b = polygon[(i + 1) % polygon.size()];
    const bool aIn = inside(a);
    const bool bIn = inside(b);
    if (aIn) result << a;
    if (aIn != bIn) result << cross(a, b);
  }
  return result;
}

QPointF AtX(const QPointF& a, const QPointF& b, double x) {
  const double t = (x - a.x()) / (b.x() - a.x());
  return QPointF(x, a.y() + t * (b.y() - a.y()));
}

QPointF AtY(const QPointF& a, const QPointF& b, double y) {
  const double t = (y - a.y()) / (b.y() - a.y());
  return QPointF(a.x() + t * (b.x() - a.x()), y);
}

QPolygonF ClipToRect(QPolygonF polygon, const QRectF& r) {
  polygon = ClipAgainst(polygon, [&](const QPointF& p) { return p.x() >= r.left(); },
                        [&](const QPointF& a, const QPointF& b) { return AtX(a, b, r.left()); });
  polygon = ClipAgainst(polygon, [&](const QPointF& p) { return p.x() <= r.right(); },
                        [&](const QPointF& a, const QPointF& b) { return AtX(a, b, r.right()); });
  polygon = ClipAgainst(polygon, [&](const QPointF& p) { return p.y() >= r.top(); },
                        [&](const QPointF& a, const QPointF& b) { return AtY(a, b, r.top()); });
  polygon = ClipAgainst(polygon, [&](const QPointF& p) { return p.y() <= r.bottom(); },
                        [&](const QPointF& a, const QPointF& b) { return AtY(a, b, r.bottom()); });
  return polygon.size() >= 3 ? polygon : QPolygonF();
}

}  // namespace

std::array<QPolygonF, 2> CuttingWedges(const TChart& view, const arofdoubleM& xNodes,
                                       const arofdoubleM& reliefShift, double cuttingAngle) {
  if (cuttingAngle == 0.0 || xNodes.Length() == 0 || !std::isfinite(cuttingAngle)) return {};
  const TChartAxis& bottomAxis = view.BottomAxis();
  const TChartAxis& depthAxis = view.LeftAxis();
  const QRect plot = view.ChartRect();
  // Pixel edges: the plot's pixels run from its left column (which the
  // cut leaves alone) through its right column and bottom row.
  const QRectF clip(QPointF(plot.left() + 1, plot.top()), QPointF(plot.right() + 1, plot.bottom() + 1));
  const double bottomEdge = clip.bottom();

  // Pixels per metre along each axis; the cut runs |tan a| metres across
  // for every metre down.
  const double xScale = std::abs(bottomAxis.CalcPosValueF(1.0) - bottomAxis.CalcPosValueF(0.0));
  const double zScale = std::abs(depthAxis.CalcPosValueF(1.0) - depthAxis.CalcPosValueF(0.0));
  if (!(xScale > 0.0) || !(zScale > 0.0)) return {};
  const double slope = std::abs(std::tan(cuttingAngle * std::numbers::pi / 180.0));
  const auto run = [&](double topRow) {
    const double r = std::max(bottomEdge - topRow, 0.0) * slope * xScale / zScale;
    return std::isfinite(r) ? std::min(r, kLongestRun) : kLongestRun;
  };

  const int last = xNodes.Length() - 1;
  const double x0 = bottomAxis.CalcPosValueF(xNodes[0]);
  const double xn = bottomAxis.CalcPosValueF(xNodes[last]);
  const double top0 = depthAxis.CalcPosValueF(Shift(reliefShift, 0));
  const double topn = depthAxis.CalcPosValueF(Shift(reliefShift, last));

  const double outerLeft = std::min(clip.left(), x0);
  const QPolygonF leftWedge{QVector<QPointF>{{outerLeft, top0}, {x0, top0},
                                             {x0 + run(top0), bottomEdge}, {outerLeft, bottomEdge}}};
  const double outerRight = std::max(clip.right(), xn);
  const QPolygonF rightWedge{QVector<QPointF>{{outerRight, topn}, {xn, topn},
                                              {xn - run(topn), bottomEdge}, {outerRight, bottomEdge}}};
  return {ClipToRect(leftWedge, clip), ClipToRect(rightWedge, clip)};
}

void PaintCuttingWedges(QPainter& canvas, const TChart& view, const arofdoubleM& xNodes,
                        const arofdoubleM& reliefShift, double cuttingAngle) {
  const std::array<QPolygonF, 2> wedges = CuttingWedges(view, xNodes, reliefShift, cuttingAngle);
  canvas.save();
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(Qt::white);
  canvas.setRenderHint(QPainter::Antialiasing, false);
  for (const QPolygonF& wedge : wedges) {
    if (!wedge.isEmpty()) canvas.drawPolygon(wedge);
  }
  canvas.restore();
}

}  // namespace halvex
