/*
 * Records shapes as runs in one shared point array, each Shape holding the start and length of its
 * run with its colour and fill flag, and replays them onto a painter. Play draws in picture pixels
 * under the painter's own transform, while PlayMapped maps every point itself and can cut shapes
 * to a clip rectangle, with a polygon intersection for filled shapes and a Liang-Barsky clipper
 * for lines. ToPicture records Play into a QPicture framed by Frame. Both players change pen and
 * brush only when the fill flag or colour differs from the previous shape's.
 */
#include "chartext/vector_drawing.h"

#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace halvex {

void TVectorDrawing::ReserveLike(const TVectorDrawing& other) {
  // One eighth more than Other holds, so a drawing of 800 points reserves 900.
  shapes_.reserve(other.shapes_.size() + other.shapes_.size() / 8);
  points_.reserve(other.points_.size() + other.points_.size() / 8);
}

void TVectorDrawing::AddPolygon(const std::vector<QPoint>& points, QRgb color) {
  // First is the current end of the point array, so each shape's run starts where the previous one
  // ended and runs never overlap.
  shapes_.push_back(Shape{static_cast<int>(points_.size()), static_cast<int>(points.size()), color, true});
  points_.insert(points_.end(), points.begin(), points.end());
}

void TVectorDrawing::AddPolyline(const std::vector<QPoint>& points, QRgb color) {
  shapes_.push_back(Shape{static_cast<int>(points_.size()), static_cast<int>(points.size()), color, false});
  points_.insert(points_.end(), points.begin(), points.end());
}

void TVectorDrawing::Play(QPainter& painter, bool outlinePolygons) const {
  // Save and restore leave the caller's pen and brush as they were after the shapes are drawn.
  painter.save();
  // Pen and brush change only with the colour: neighbouring shapes mostly
  // share theirs.
  bool filling = false;
  QRgb current = 0;
  // Any forces a pen and brush for the first shape, since Current 0 could equal that shape's own
  // colour.
  bool any = false;
  for (const Shape& shape : shapes_) {
    if (!any || shape.filled != filling || shape.color != current) {
      // Width 0 with a cosmetic pen draws one device pixel wide under any scale.
      QPen pen(QColor::fromRgb(shape.color), 0, Qt::SolidLine);
      pen.setCosmetic(true);
      if (shape.filled) {
        painter.setBrush(QColor::fromRgb(shape.color));
        if (outlinePolygons) painter.setPen(pen);
        else painter.setPen(Qt::NoPen);
      } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen);
      }
      filling = shape.filled;
      current = shape.color;
      any = true;
    }
    // The shape's run starts at First in the shared point array.
    const QPoint* points = points_.data() + shape.first;
    if (shape.filled) painter.drawPolygon(points, shape.count);
    else painter.drawPolyline(points, shape.count);
  }
  painter.restore();
}

namespace {

// The parts of the polyline inside Clip (Liang-Barsky on each segment);
// consecutive segments that stay inside make one part.
std::vector<std::vector<QPointF>> ClipPolyline(const std::vector<QPointF>& points, const QRectF& clip) {
  std::vector<std::vector<QPointF>> parts;
  std::vector<QPointF> current;
  // Finish moves Current into Parts when it holds a line and empties it for the next part.
  const auto finish = [&] {
    if (current.size() >= 2) parts.push_back(std::move(current));
    current.clear();
  };
  for (std::size_t i = 1; i < points.size(); ++i) {
    const QPointF a = points[i - 1], b = points[i];
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    bool inside = true;
    // Edge narrows [t0, t1] against one side: P is the change across the segment towards the
    // outside, Q the room inside. P = 0 means the segment runs parallel to that side and lies
    // outside it when Q < 0. P < 0 enters, raising t0; otherwise the segment leaves, lowering t1.
    const auto edge = [&](double p, double q) {
      if (p == 0.0) {
        if (q < 0.0) inside = false;
        return;
      }
      const double r = q / p;
      if (p < 0.0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
    };
    edge(-dx, a.x() - clip.left());
    edge(dx, clip.right() - a.x());
    edge(-dy, a.y() - clip.top());
    edge(dy, clip.bottom() - a.y());
    // t0 > t1 means the segment misses the clip, which ends any part in progress.
    if (!inside || t0 > t1) {
      finish();
      continue;
    }
    const QPointF from = a + t0 * (b - a), to = a + t1 * (b - a);
    // A part continues only when this segment starts exactly where the last kept one ended; a
    // segment cut at its start begins a new part.
    if (current.empty() || current.back() != from) {
      finish();
      current.push_back(from);
    }
    current.push_back(to);
    // Example with clip x 0..10: segment (5,5)-(15,5) gives t1 = 0.5, keeps (5,5)-(10,5) and ends
    // the part, since the line leaves the clip there.
    if (t1 < 1.0) finish();
  }
  finish();
  return parts;
}

}  // namespace

void TVectorDrawing::PlayMapped(QPainter& painter, const QTransform& map, double lineWidth, const QRectF& clip) const {
  painter.save();
  std::vector<QPointF> mapped;
  bool filling = false;
  QRgb current = 0;
  bool any = false;
  // A default QRectF is empty, so without a clip every shape is drawn as mapped.
  const bool clipped = !clip.isEmpty();
  for (const Shape& shape : shapes_) {
    if (!any || shape.filled != filling || shape.color != current) {
      // Polygons get an outline in their own colour too: viewers smooth
      // edges, which leaves seams between polygons that share one.
      painter.setPen(QPen(QColor::fromRgb(shape.color), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.setBrush(shape.filled ? QBrush(QColor::fromRgb(shape.color)) : QBrush(Qt::NoBrush));
      filling = shape.filled;
      current = shape.color;
      any = true;
    }
    // Mapped is reused across shapes, so its storage grows only to the largest shape.
    mapped.resize(static_cast<std::size_t>(shape.count));
    for (int i = 0; i < shape.count; ++i) mapped[static_cast<std::size_t>(i)] = map.map(QPointF(points_[static_cast<std::size_t>(shape.first + i)]));
    QRectF bounds;
    if (clipped) {
      const auto [minX, maxX] = std::minmax_element(mapped.begin(), mapped.end(), [](const QPointF& p, const QPointF& q) { return p.x() < q.x(); });
      const auto [minY, maxY] = std::minmax_element(mapped.begin(), mapped.end(), [](const QPointF& p, const QPointF& q) { return p.y() < q.y(); });
      // Bounds is the mapped shape's bounding box, used only to choose between drawing whole,
      // skipping and cutting.
      bounds = QRectF(QPointF(minX->x(), minY->y()), QPointF(maxX->x(), maxY->y()));
    }
    // A shape wholly inside the clip is drawn without cutting.
    if (!clipped || clip.contains(bounds)) {
      if (shape.filled) painter.drawPolygon(mapped.data(), shape.count);
      else painter.drawPolyline(mapped.data(), shape.count);
      continue;
    }
    // Shapes whose box misses the clip are skipped. A horizontal or vertical line has a box of
    // zero width or height, which QRectF::intersects does not count as meeting anything, so such
    // shapes go on to be cut instead.
    if (!clip.intersects(bounds) && !(bounds.width() == 0 || bounds.height() == 0)) continue;
    if (shape.filled) {
      // The few polygons across the clip's edges are cut to it.
      const QPolygonF inside = QPolygonF(QList<QPointF>(mapped.begin(), mapped.end())).intersected(QPolygonF(clip));
      if (!inside.isEmpty()) painter.drawPolygon(inside);
    } else {
      // Each piece of the line inside the clip is drawn as its own polyline.
      for (const std::vector<QPointF>& part : ClipPolyline(mapped, clip)) {
        painter.drawPolyline(part.data(), static_cast<int>(part.size()));
      }
    }
  }
  painter.restore();
}

QPicture TVectorDrawing::ToPicture(bool outlinePolygons) const {
  QPicture picture;
  QPainter painter(&picture);
  Play(painter, outlinePolygons);
  painter.end();
  // Set after end, so Frame replaces the bounds taken from what was drawn, and a tool stretches
  // Frame, not the shapes' extent, over its rectangle.
  picture.setBoundingRect(Frame);
  return picture;
}

}  // namespace halvex
