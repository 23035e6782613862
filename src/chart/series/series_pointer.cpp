/*
 * Draws one point symbol of a series at a pixel centre, sized by a half width and a half height.
 * The brush and pen come from the pointer's own settings, and the caller's fill colour stands in
 * for a default brush colour. Polygon styles are built here from the centre and the two half
 * sizes.
 */
#include "chart/series/series_pointer.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace halvex {

namespace {

// Ten vertices, 36 degrees apart, alternate between the full half sizes and 0.45 of them. They
// start at -90 degrees, which on screen (y growing down) puts the first tip straight above the
// centre at (cx, cy - v).
QPolygon Star(const QPoint& c, int h, int v) {
  QPolygon p;
  for (int k = 0; k < 10; ++k) {
    const double angle = -M_PI / 2 + k * M_PI / 5;
    const double r = k % 2 == 0 ? 1.0 : 0.45;
    p << QPoint(c.x() + static_cast<int>(std::lround(h * r * std::cos(angle))),
                c.y() + static_cast<int>(std::lround(v * r * std::sin(angle))));
  }
  return p;
}

QPolygon Hexagon(const QPoint& c, int h, int v) {
  QPolygon p;
  for (int k = 0; k < 6; ++k) {
    // Six vertices, 60 degrees apart from angle 0: the first lies at (cx + h, cy), and the top and
    // bottom sides are horizontal.
    const double angle = k * M_PI / 3;
    p << QPoint(c.x() + static_cast<int>(std::lround(h * std::cos(angle))),
                c.y() + static_cast<int>(std::lround(v * std::sin(angle))));
  }
  return p;
}

}  // namespace

void TSeriesPointer::Draw(QPainter& painter, const QPoint& c, const QColor& fill) const {
  if (!Visible || Style == TSeriesPointerStyle::Nothing) return;
  // Sizes from a damaged stored look are kept within more pixels than any
  // page has, so the corner arithmetic below cannot overflow.
  const int h = std::clamp(HorizSize, -100000, 100000);
  const int v = std::clamp(VertSize, -100000, 100000);
  QBrush brush = Brush.Color == clDefault ? QBrush(fill) : Brush.ToQBrush();
  // A clear brush with no pattern leaves the symbol unfilled, overriding the colour chosen just
  // above.
  if (Brush.Style == TBrushStyle::Clear && Brush.PatternIndex == 0) brush = Qt::NoBrush;
  painter.setBrush(brush);
  QPen pen = Pen.ToQPen();
  painter.setPen(pen);
  const int x = c.x();
  const int y = c.y();
  switch (Style) {
    case TSeriesPointerStyle::Circle: painter.drawEllipse(c, h, v); break;
    case TSeriesPointerStyle::Triangle: painter.drawPolygon(QPolygon({QPoint(x - h, y + v), QPoint(x + h, y + v), QPoint(x, y - v)})); break;
    case TSeriesPointerStyle::DownTriangle: painter.drawPolygon(QPolygon({QPoint(x - h, y - v), QPoint(x + h, y - v), QPoint(x, y + v)})); break;
    case TSeriesPointerStyle::LeftTriangle: painter.drawPolygon(QPolygon({QPoint(x + h, y - v), QPoint(x + h, y + v), QPoint(x - h, y)})); break;
    case TSeriesPointerStyle::RightTriangle: painter.drawPolygon(QPolygon({QPoint(x - h, y - v), QPoint(x - h, y + v), QPoint(x + h, y)})); break;
    case TSeriesPointerStyle::Diamond: painter.drawPolygon(QPolygon({QPoint(x, y - v), QPoint(x + h, y), QPoint(x, y + v), QPoint(x - h, y)})); break;
    case TSeriesPointerStyle::Star: painter.drawPolygon(Star(c, h, v)); break;
    case TSeriesPointerStyle::Hexagon: painter.drawPolygon(Hexagon(c, h, v)); break;
    case TSeriesPointerStyle::Cross:
    case TSeriesPointerStyle::DiagCross: {
      // Line symbols take the fill colour when the pen is left black.
      if (Pen.Color == clBlack && Brush.Color == clDefault) pen.setColor(fill);
      painter.setPen(pen);
      if (Style == TSeriesPointerStyle::Cross) {
        painter.drawLine(x - h, y, x + h, y);
        painter.drawLine(x, y - v, x, y + v);
      } else {
        painter.drawLine(x - h, y - v, x + h, y + v);
        painter.drawLine(x - h, y + v, x + h, y - v);
      }
      break;
    }
    case TSeriesPointerStyle::SmallDot:
      // A single pixel in the fill colour; the sizes play no part.
      painter.setPen(fill);
      painter.drawPoint(c);
      break;
    // Covers Rectangle and any style without its own case: half sizes 4 at (10, 10) give an 8 by 8
    // square from (6, 6).
    default: painter.drawRect(x - h, y - v, 2 * h, 2 * v); break;
  }
}

}  // namespace halvex
