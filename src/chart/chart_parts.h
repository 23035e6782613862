#pragma once
// The parts of a chart besides axes and series: title, back wall, legend.

#include <QRect>
#include <QStringList>

#include "chart/look/chart_brush.h"
#include "chart/chart_enums.h"
#include "chart/look/chart_font.h"
#include "chart/look/chart_gradient.h"
#include "chart/look/chart_pen.h"
#include "chart/look/chart_shadow.h"

namespace halvex {

// The chart title, one text per line, each in the HTML-like markup.
struct TChartTitle {
  QStringList Text;
  TChartFont Font{QStringLiteral("Arial"), 10};
  bool Visible = true;
  Qt::Alignment Alignment = Qt::AlignHCenter;
};

// The background of the plot rectangle, framed by its pen.
struct TChartWall {
  TChartBrush Brush{clWhite, TBrushStyle::Solid, 0};
  TColor Color = clWhite;
  TChartGradient Gradient;  // drawn instead of the brush when visible
  TChartPen Pen;
  bool Transparent = false;
};

struct TChartLegend {
  bool Visible = true;
  bool CheckBoxes = false;
  TChartFont Font;
  TChartBrush Brush{clWhite, TBrushStyle::Solid, 0};
  TChartPen Frame;
  TChartShadow Shadow;
  TLegendAlignment Alignment = TLegendAlignment::Right;
  bool CustomPosition = false;  // placed at (Left, Top) in chart pixels
  int Left = 0;
  int Top = 0;
  bool ResizeChart = true;  // the plot makes room for the legend
  QRect Rect;               // where it was drawn last (chart pixels)
};

}  // namespace halvex
