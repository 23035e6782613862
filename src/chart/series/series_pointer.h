#pragma once
// The symbol a line or point series draws at each of its points.

#include <QPainter>
#include <QPoint>

#include "chart/look/chart_brush.h"
#include "chart/chart_enums.h"
#include "chart/look/chart_gradient.h"
#include "chart/look/chart_pen.h"

namespace halvex {

struct TSeriesPointer {
  TChartBrush Brush{clDefault, TBrushStyle::Solid, 0};  // clDefault: the series colour
  bool Dark3D = true;
  TChartGradient Gradient;
  int HorizSize = 4;  // half width in pixels
  TChartPen Pen;
  TSeriesPointerStyle Style = TSeriesPointerStyle::Rectangle;
  int VertSize = 4;   // half height in pixels
  bool Visible = true;
  bool InflateMargins = true;

  // Draws the symbol centred at Centre; Fill is the colour used where the
  // brush colour is clDefault.
  void Draw(QPainter& painter, const QPoint& centre, const QColor& fill) const;

  friend bool operator==(const TSeriesPointer&, const TSeriesPointer&) = default;
};

}  // namespace halvex
