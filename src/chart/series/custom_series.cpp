/*
 * Draws and hit-tests line and point series. Draw shifts by half a pixel and then draws the
 * connecting segments, cut at the plot's left and right edges, followed by the pointer symbols;
 * Clicked tests the same symbols and segments in pixels. TLineSeries and TPointSeries only change
 * TCustomSeries defaults: lines without symbols, or symbols without lines, both kept in ascending
 * x order.
 */
#include "chart/series/custom_series.h"

#include <QLineF>

#include <cmath>

#include "chart/scale/axis_pan.h"
#include "chart/chart.h"
#include "chart/chart_axis.h"
#include "chart/ignored_clip.h"

namespace halvex {

namespace {

bool Valid(double v) { return std::isfinite(v); }

// Distance from P to the nearest point of segment AB, found by projecting P on the line and
// clamping the parameter to 0..1; a zero-length segment measures to A.
double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double length2 = d.x() * d.x() + d.y() * d.y();
  double t = length2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return QLineF(p, a + t * d).length();
}

}  // namespace

// A clDefault line colour makes drawing use the series colour.
TCustomSeries::TCustomSeries() { LinePen.Color = clDefault; }

TLineSeries::TLineSeries() {
  Pointer.Visible = false;
  DefaultFlag = false;
  XValuesOrder = TValueOrder::Ascending;
}

TPointSeries::TPointSeries() {
  DrawLine = false;
  XValuesOrder = TValueOrder::Ascending;
}

int TCustomSeries::MarginInflation() const {
  if (!Pointer.Visible || !Pointer.InflateMargins || Pointer.Style == TSeriesPointerStyle::Nothing) return 0;
  // Sizes from a damaged stored look must not overflow the layout.
  return std::min(std::max(Pointer.HorizSize, Pointer.VertSize), 100000) + 1;
}

void TCustomSeries::DrawLines(QPainter& painter) const {
  const TChart* chart = ParentChart();
  const TChartAxis* horiz = GetHorizAxis();
  const TChartAxis* vert = GetVertAxis();
  // Needs a chart, both axes and at least two points.
  if (chart == nullptr || horiz == nullptr || vert == nullptr || Count() < 2) return;
  TChartPen pen = LinePen;
  if (pen.Color == clDefault) pen.Color = SeriesColor;
  if (!pen.Draws()) return;
  painter.setPen(pen.ToQPen());
  const QRect plot = chart->ChartRect();
  const double left = plot.left();
  const double right = plot.right();
  for (int i = 1; i < Count(); ++i) {
    double x0 = XValue(i - 1), y0 = YValue(i - 1), x1 = XValue(i), y1 = YValue(i);
    // A segment with any non-finite coordinate is skipped, which leaves a gap in the line.
    if (!Valid(x0) || !Valid(y0) || !Valid(x1) || !Valid(y1)) continue;
    double px0 = horiz->CalcPosValueF(x0), px1 = horiz->CalcPosValueF(x1);
    // Only the horizontal position is tested here, so segments wholly left or wholly right of the
    // plot are skipped.
    if ((px0 < left && px1 < left) || (px0 > right && px1 > right)) continue;
    // A segment that leaves the plot sideways is cut at the edge, its row
    // interpolated along the vertical axis's own scale.
    auto cut = [&](double edgePixel, double& x, double& y, double& px) {
      // The edge pixel is turned back into an x value, and y at that x is interpolated in the
      // vertical transform, so on a log axis the cut lies on the curve as drawn.
      const double edgeValue = horiz->CalcPosPoint(edgePixel);
      y = CutSegmentY(vert->Scale(), x0, y0, x1, y1, edgeValue);
      x = edgeValue;
      px = edgePixel;
    };
    double cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
    if (px0 < left) cut(left, cx0, cy0, px0);
    else if (px0 > right) cut(right, cx0, cy0, px0);
    if (px1 < left) cut(left, cx1, cy1, px1);
    else if (px1 > right) cut(right, cx1, cy1, px1);
    // Whole pixels keep horizontal and vertical runs crisp.
    painter.drawLine(QPointF(std::round(px0), std::round(vert->CalcPosValueF(cy0))),
                     QPointF(std::round(px1), std::round(vert->CalcPosValueF(cy1))));
  }
}

void TCustomSeries::DrawPointers(QPainter& painter) const {
  if (!Pointer.Visible) return;
  // A device that ignores the clip gets only the symbols whose centre lies
  // inside it, as a clipped device shows them.
  const QRectF clip = IgnoredClip(painter);
  for (int i = 0; i < Count(); ++i) {
    if (!Valid(XValue(i)) || !Valid(YValue(i))) continue;
    // Symbols use the rounded integer pixels, unlike the fractional ones in DrawLines.
    const QPoint centre(CalcXPos(XValue(i)), CalcYPos(YValue(i)));
    // An empty rect from IgnoredClip turns this filter off.
    if (!clip.isEmpty() && !clip.contains(centre)) continue;
    Pointer.Draw(painter, centre, DrawColor(i));
  }
}

void TCustomSeries::Draw(QPainter& painter) {
  if (!Active) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Pixel centres: a one-pixel line at a whole row then covers exactly
  // that row instead of half of two.
  painter.translate(0.5, 0.5);
  if (DrawLine) DrawLines(painter);
  DrawPointers(painter);
  painter.restore();
}

int TCustomSeries::Clicked(int x, int y) const {
  if (!Active || ParentChart() == nullptr) return -1;
  const QPointF p(x, y);
  if (Pointer.Visible) {
    // A point is hit when the click lies within the larger pointer size plus 2 pixels in both x
    // and y. Symbols are tested before lines, and the lowest such index wins.
    const int reach = std::max(Pointer.HorizSize, Pointer.VertSize) + 2;
    for (int i = 0; i < Count(); ++i) {
      if (std::abs(CalcXPos(XValue(i)) - x) <= reach && std::abs(CalcYPos(YValue(i)) - y) <= reach) return i;
    }
  }
  if (!DrawLine) return -1;
  for (int i = 1; i < Count(); ++i) {
    const QPointF a(CalcXPosF(XValue(i - 1)), CalcYPosF(YValue(i - 1)));
    const QPointF b(CalcXPosF(XValue(i)), CalcYPosF(YValue(i)));
    // Within 3 pixels of a segment, the nearer end point is reported, and the earlier one on a
    // tie.
    if (DistanceToSegment(p, a, b) <= 3.0) return QLineF(p, a).length() <= QLineF(p, b).length() ? i - 1 : i;
  }
  return -1;
}

void TCustomSeries::DrawLegendSymbol(QPainter& painter, const QRect& rect) const {
  painter.save();
  const QColor colour = DrawColor(-1);
  if (DrawLine) {
    TChartPen pen = LinePen;
    if (pen.Color == clDefault) pen.Color = SeriesColor;
    painter.setPen(pen.ToQPen());
    painter.drawLine(rect.left(), rect.center().y(), rect.right(), rect.center().y());
  }
  if (Pointer.Visible) {
    TSeriesPointer small = Pointer;
    // Symbols are shrunk to at most half the legend rect height so they fit inside it.
    small.HorizSize = std::min(Pointer.HorizSize, rect.height() / 2);
    small.VertSize = std::min(Pointer.VertSize, rect.height() / 2);
    small.Draw(painter, rect.center(), colour);
  }
  painter.restore();
}

}  // namespace halvex
