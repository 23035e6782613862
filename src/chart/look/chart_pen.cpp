/*
 * Maps the stored pen fields to a Qt pen and a pen mode to a painter composition. ToQPen checks
 * Draws first, and only then picks the dash style, width and cap.
 */
#include "chart/look/chart_pen.h"

#include <QPainter>

namespace halvex {

namespace {

Qt::PenStyle QtStyle(const TChartPen& pen) {
  // SmallDots wins over Style, so any pen with it set draws dotted.
  if (pen.SmallDots) return Qt::DotLine;
  switch (pen.Style) {
    case TPenStyle::Dash: return Qt::DashLine;
    case TPenStyle::Dot: return Qt::DotLine;
    case TPenStyle::DashDot: return Qt::DashDotLine;
    case TPenStyle::DashDotDot: return Qt::DashDotDotLine;
    case TPenStyle::Clear: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

Qt::PenCapStyle QtCap(TPenEndStyle style) {
  switch (style) {
    case TPenEndStyle::Square: return Qt::SquareCap;
    case TPenEndStyle::Flat: return Qt::FlatCap;
    default: return Qt::RoundCap;
  }
}

}  // namespace

QPen TChartPen::ToQPen() const {
  if (!Draws()) return QPen(Qt::NoPen);
  // Reaching this line means Draws() held, so the colour is not clNone. A width of 0 or below
  // still draws one pixel wide.
  QPen pen(ToQColor(Color));
  // Small dots are always one pixel wide, as on the screen they stand for.
  pen.setWidth(SmallDots ? 1 : qMax(Width, 1));
  pen.setStyle(QtStyle(*this));
  pen.setCapStyle(QtCap(EndStyle));
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// The composition mode is set on every call, so calling it with Copy restores normal drawing after
// an XOR mode.
void ApplyPenMode(QPainter& painter, TPenMode mode) {
  switch (mode) {
    case TPenMode::NotXor:
    case TPenMode::Xor:
    case TPenMode::Not:
      painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    default:
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
}

}  // namespace halvex
