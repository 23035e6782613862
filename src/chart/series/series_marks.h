#pragma once
// The marks of a series: the small labels drawn beside its points, with
// the callout line that joins a mark to its point.

#include "chart/look/chart_brush.h"
#include "chart/chart_enums.h"
#include "chart/look/chart_font.h"
#include "chart/look/chart_gradient.h"
#include "chart/look/chart_pen.h"
#include "chart/look/chart_shadow.h"

namespace halvex {

struct TMarksCallout {
  int Length = 0;
  bool Visible = false;
  TChartPen Arrow;
  TArrowHeadStyle ArrowHead = TArrowHeadStyle::None;
  int ArrowHeadSize = 8;
  int Distance = 0;
  TSeriesPointerStyle Style = TSeriesPointerStyle::Rectangle;
  TChartBrush Brush{clBlack, TBrushStyle::Solid, 0};
  int HorizSize = 4;
  TChartPen Pen;
  int VertSize = 4;
  TChartGradient Gradient;
};

struct TSeriesMarks {
  int Angle = 0;
  TChartPen Arrow{clWhite};
  int ArrowLength = 8;
  TMarksCallout Callout;
  TColor BackColor = 0x80FFFF;  // pale yellow
  TBevelStyle Bevel = TBevelStyle::None;
  int BevelWidth = 2;
  TChartBrush Brush{0x80FFFF, TBrushStyle::Solid, 0};
  bool Clip = false;
  TColor Color = 0x80FFFF;
  TChartFont Font;
  TChartPen Frame;
  TChartGradient Gradient;
  bool MultiLine = false;
  TMarksShapeStyle ShapeStyle = TMarksShapeStyle::Rectangle;
  TSeriesMarksStyle Style = TSeriesMarksStyle::Label;
  bool Visible = false;
  int Transparency = 0;
  TChartShadow Shadow;
  bool Transparent = false;
  int DrawEvery = 1;  // draw the mark of every n-th point
};

}  // namespace halvex
