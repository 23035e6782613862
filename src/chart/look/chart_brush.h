#pragma once
// A brush of a chart element: back wall, legend, series fills, marks.

#include <QBrush>

#include "chart/chart_enums.h"
#include "chart/look/tcolor.h"

namespace halvex {

struct TChartBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::Solid;
  // 0: the Style draws; 1..49: one of the library's pattern bitmaps
  // (brush_patterns.h) drawn in Color on a clear ground.
  int PatternIndex = 0;

  bool Fills() const { return PatternIndex > 0 || (Style != TBrushStyle::Clear && Color != clNone); }

  QBrush ToQBrush() const;

  friend bool operator==(const TChartBrush&, const TChartBrush&) = default;
};

// A Qt brush of a hatch code (0..7 as in TBrushStyle) in a colour.
QBrush StyleBrush(TBrushStyle style, const QColor& color);

}  // namespace halvex
