#pragma once
// A colour gradient of a chart element (back wall, marks, fonts).

#include <QBrush>
#include <QRectF>

#include "chart/chart_enums.h"
#include "chart/look/tcolor.h"

namespace halvex {

struct TChartGradient {
  int Balance = 50;  // percent position of the middle colour
  TGradientDirection Direction = TGradientDirection::TopBottom;
  int RadialX = 0;  // centre offset of radial gradients, percent of the width
  TColor MidColor = clNone;  // clNone: two-colour gradient
  TColor EndColor = clYellow;
  int RadialY = 0;
  TColor StartColor = clWhite;
  bool Visible = false;

  // A brush that fills Rect with the gradient.
  QBrush ToQBrush(const QRectF& rect) const;

  friend bool operator==(const TChartGradient&, const TChartGradient&) = default;
};

}  // namespace halvex
