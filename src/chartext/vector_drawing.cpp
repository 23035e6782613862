#include "chartext/vector_drawing.h"

#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QTransform>

#include <vector>

namespace halvex {

void TVectorDrawing::ReserveLike(const TVectorDrawing& other) {
  shapes_.reserve(other.shapes_.size() + other.shapes_.size() / 8);
  points_.reserve(other.points_.size() + other.points_.size() / 8);
}

void TVectorDrawing::AddPolygon(const std::vector<QPoint>& points, QRgb color) {
  shapes_.push_back(Shape{static_cast<int>(points_.size()), static_cast<int>(points.size()), color, true});
  points_.insert(points_.end(), points.begin(), points.end());
}

void TVectorDrawing::AddPolyline(const std::vector<QPoint>& points, QRgb color) {
  shapes_.push_back(Shape{static_cast<int>(points_.size()), static_cast<int>(points.size()), color, false});
  points_.insert(points_.end(), points.begin(), points.end());
}

void TVectorDrawing::Play(QPainter& painter, bool outlinePolygons) const {
  painter.save();
  // Pen and brush change only with the colour: neighbouring shapes mostly
  // share theirs.
  bool filling = false;
  QRgb current = 0;
  bool any = false;
  for (const Shape& shape : shapes_) {
    if (!any || shape.filled != filling || shape.color != current) {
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
    const QPoint* points = points_.data() + shape.first;
    if (shape.filled) painter.drawPolygon(points, shape.count);
    else painter.drawPolyline(points, shape.count);
  }
  painter.restore();
}

void TVectorDrawing::PlayMapped(QPainter& painter, const QTransform& map, double lineWidth) const {
  painter.save();
  std::vector<QPointF> mapped;
  bool filling = false;
  QRgb current = 0;
  bool any = false;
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
    mapped.resize(static_cast<std::size_t>(shape.count));
    for (int i = 0; i < shape.count; ++i) mapped[static_cast<std::size_t>(i)] = map.map(QPointF(points_[static_cast<std::size_t>(shape.first + i)]));
    if (shape.filled) painter.drawPolygon(mapped.data(), shape.count);
    else painter.drawPolyline(mapped.data(), shape.count);
  }
  painter.restore();
}

QPicture TVectorDrawing::ToPicture(bool outlinePolygons) const {
  QPicture picture;
  QPainter painter(&picture);
  Play(painter, outlinePolygons);
  painter.end();
  picture.setBoundingRect(Frame);
  return picture;
}

}  // namespace halvex
