/*
 * Turns a chart brush into a QBrush. A numbered pattern comes first, then a clNone colour gives no
 * brush, and otherwise the style picks a Qt hatch or a solid fill.
 */
#include "chart/look/chart_brush.h"

#include "chart/look/brush_patterns.h"

namespace halvex {

QBrush StyleBrush(TBrushStyle style, const QColor& color) {
  switch (style) {
    case TBrushStyle::Clear: return QBrush(Qt::NoBrush);
    case TBrushStyle::Horizontal: return QBrush(color, Qt::HorPattern);
    case TBrushStyle::Vertical: return QBrush(color, Qt::VerPattern);
    case TBrushStyle::FDiagonal: return QBrush(color, Qt::FDiagPattern);
    case TBrushStyle::BDiagonal: return QBrush(color, Qt::BDiagPattern);
    case TBrushStyle::Cross: return QBrush(color, Qt::CrossPattern);
    case TBrushStyle::DiagCross: return QBrush(color, Qt::DiagCrossPattern);
    // Any style not listed above, Solid included, falls back to a solid fill.
    default: return QBrush(color, Qt::SolidPattern);
  }
}

QBrush TChartBrush::ToQBrush() const {
  // A positive PatternIndex wins even when Color is clNone.
  if (PatternIndex > 0) return PatternBrush(PatternIndex, ToQColor(Color));
  if (Color == clNone) return QBrush(Qt::NoBrush);
  return StyleBrush(Style, ToQColor(Color));
}

}  // namespace halvex
