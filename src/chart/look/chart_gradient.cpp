/*
 * Turns a TChartGradient into a Qt brush for a given rectangle. Radial directions give a radial
 * gradient, and every other direction gives a linear one along the rectangle's edges or diagonals.
 * Both kinds get their colour stops from SetStops.
 */
#include "chart/look/chart_gradient.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>

namespace halvex {

namespace {

void SetStops(QGradient& gradient, const TChartGradient& g) {
  gradient.setColorAt(0.0, ToQColor(g.StartColor));
  if (g.MidColor != clNone) {
    // Clamping to 1..99 keeps the middle stop off the two end stops; Balance 50 gives 0.5, and
    // Balance 0 gives 0.01.
    gradient.setColorAt(std::clamp(g.Balance, 1, 99) / 100.0, ToQColor(g.MidColor));
  }
  gradient.setColorAt(1.0, ToQColor(g.EndColor));
}

QLinearGradient LinearFor(TGradientDirection direction, const QRectF& r) {
  switch (direction) {
    case TGradientDirection::BottomTop: return QLinearGradient(r.bottomLeft(), r.topLeft());
    case TGradientDirection::LeftRight: return QLinearGradient(r.topLeft(), r.topRight());
    case TGradientDirection::RightLeft: return QLinearGradient(r.topRight(), r.topLeft());
    case TGradientDirection::FromTopLeft:
    case TGradientDirection::DiagonalDown: return QLinearGradient(r.topLeft(), r.bottomRight());
    case TGradientDirection::FromBottomLeft:
    case TGradientDirection::DiagonalUp: return QLinearGradient(r.bottomLeft(), r.topRight());
    // TopBottom, and any direction not listed above, runs from the top edge down.
    default: return QLinearGradient(r.topLeft(), r.bottomLeft());
  }
}

}  // namespace

QBrush TChartGradient::ToQBrush(const QRectF& rect) const {
  if (Direction == TGradientDirection::FromCenter || Direction == TGradientDirection::Radial) {
    // The centre moves by RadialX and RadialY percent of the size; in a rectangle 200 wide,
    // RadialX 10 moves it 20 pixels right.
    const QPointF centre(rect.center().x() + rect.width() * RadialX / 100.0,
                         rect.center().y() + rect.height() * RadialY / 100.0);
    // The radius is half the longer side, so the end colour reaches that side's edges; corners
    // beyond the radius keep the end colour under Qt's default pad spread.
    QRadialGradient radial(centre, std::max(rect.width(), rect.height()) / 2.0);
    SetStops(radial, *this);
    return QBrush(radial);
  }
  QLinearGradient linear = LinearFor(Direction, rect);
  SetStops(linear, *this);
  return QBrush(linear);
}

}  // namespace halvex
