/*
 * Keeps a list of polygons in axis values and draws each one as a filled shape in chart pixels,
 * with an optional label at its centre. ScreenPolygon converts a shape's points through the
 * series' own axis conversions. Draw, DrawMarks and Clicked all use that conversion, so they agree
 * on where a shape lies. Shapes keep their insertion order: later ones are drawn over earlier ones
 * and are hit first.
 */
#include "chart/series/map_series.h"

#include <QFontMetricsF>

#include <algorithm>

#include "engine/base/checked_int.h"
#include "engine/base/errors.h"

namespace halvex {

TMapSeries::TMapSeries() {
  Pen.Color = clBlack;
  // The marks are the shapes' own texts placed on the shapes, so they have no background and no
  // arrow length.
  Marks.Transparent = true;
  Marks.ArrowLength = 0;
}

int TMapSeries::AddShape(const TMapShape& shape) {
  // The size before the push is the new shape's index, so the first shape gets 0.
  const int index = CheckedLength(shapes_.size());
  shapes_.push_back(shape);
  return index;
}

TMapShape& TMapSeries::Shape(int index) {
  if (index < 0 || index >= ShapeCount()) throw IndexError(index, ShapeCount());
  return shapes_[static_cast<std::size_t>(index)];
}

const TMapShape& TMapSeries::Shape(int index) const {
  if (index < 0 || index >= ShapeCount()) throw IndexError(index, ShapeCount());
  return shapes_[static_cast<std::size_t>(index)];
}

void TMapSeries::DeleteShape(int index) {
  // Called only for its bounds check, so a bad index throws before the vector is touched.
  Shape(index);  // raises IndexError outside the series
  shapes_.erase(shapes_.begin() + index);
}

template <class Pick>
double TMapSeries::Extreme(Pick pick, bool lowest) const {
  bool any = false;
  double best = 0.0;
  for (const TMapShape& shape : shapes_) {
    for (const QPointF& p : shape.Points) {
      const double v = pick(p);
      // The first point sets the result whatever its value; x values 3, -1, 5 give -1 as the
      // lowest. When no shape has any point, the result stays 0.0.
      if (!any || (lowest ? v < best : v > best)) best = v;
      any = true;
    }
  }
  return best;
}

double TMapSeries::MinXValue() const { return Extreme([](const QPointF& p) { return p.x(); }, true); }
double TMapSeries::MaxXValue() const { return Extreme([](const QPointF& p) { return p.x(); }, false); }
double TMapSeries::MinYValue() const { return Extreme([](const QPointF& p) { return p.y(); }, true); }
double TMapSeries::MaxYValue() const { return Extreme([](const QPointF& p) { return p.y(); }, false); }

QPolygonF TMapSeries::ScreenPolygon(const TMapShape& shape) const {
  QPolygonF polygon;
  for (const QPointF& p : shape.Points) polygon << QPointF(CalcXPosF(p.x()), CalcYPosF(p.y()));
  return polygon;
}

int TMapSeries::Clicked(int x, int y) const {
  if (!Active || ParentChart() == nullptr) return -1;
  // Walked from the end so that, where shapes overlap, the one drawn last (on top) is reported.
  // With odd-even filling, a pixel enclosed twice by a self-crossing outline counts as outside.
  for (int i = ShapeCount() - 1; i >= 0; --i) {
    if (ScreenPolygon(shapes_[static_cast<std::size_t>(i)]).containsPoint(QPointF(x, y), Qt::OddEvenFill)) return i;
  }
  return -1;
}

void TMapSeries::Draw(QPainter& painter) {
  if (!Active) return;
  painter.save();
  painter.setPen(Pen.ToQPen());
  for (const TMapShape& shape : shapes_) {
    TChartBrush brush = Brush;
    // Each shape gets its own copy of the series brush, so one shape's colour does not carry over
    // to the next.
    brush.Color = shape.Color == clDefault ? SeriesColor : shape.Color;
    painter.setBrush(brush.ToQBrush());
    painter.drawPolygon(ScreenPolygon(shape));
  }
  painter.restore();
}

void TMapSeries::DrawMarks(QPainter& painter) {
  if (!Marks.Visible || !Active) return;
  painter.save();
  painter.setFont(Marks.Font.ToQFont());
  painter.setPen(ToQColor(Marks.Font.Color));
  for (const TMapShape& shape : shapes_) {
    if (shape.Text.isEmpty() || shape.Points.empty()) continue;
    const QRectF box = ScreenPolygon(shape).boundingRect();
    // The label's ink is centred on the polygon; near the clipped plot's
    // sides it moves inwards rather than lose a part (a cut -50 reads as
    // 50), and a polygon whose middle lies outside the plot takes its label
    // along. The ink, not the text's box, is what must stay inside: glyphs
    // reach a fraction of a pixel past their advances.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QRectF ink = metrics.tightBoundingRect(shape.Text);
    QRectF label = ink;
    label.moveCenter(box.center());
    if (painter.hasClipping()) {
      const QRectF clip = painter.clipBoundingRect();
      if (!clip.contains(box.center())) continue;
      if (label.right() > clip.right()) label.moveRight(clip.right());
      // Left is checked after right, so a label wider than the clip keeps its left edge in view.
      if (label.left() < clip.left()) label.moveLeft(clip.left());
      if (label.bottom() > clip.bottom()) label.moveBottom(clip.bottom());
      if (label.top() < clip.top()) label.moveTop(clip.top());
    }
    // tightBoundingRect is measured from the text origin on the baseline, so subtracting its
    // corner turns the label's top-left into that origin: ink at (0, -10) and a label at (100, 50)
    // draw from (100, 60).
    painter.drawText(label.topLeft() - ink.topLeft(), shape.Text);
  }
  painter.restore();
}

}  // namespace halvex
