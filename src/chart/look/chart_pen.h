#pragma once
// A pen of a chart element: axis lines, grids, ticks, series lines, frames.
// The fields are those the settings text of a look carries.

#include <QPen>

#include "chart/chart_enums.h"
#include "chart/look/tcolor.h"

namespace halvex {

struct TChartPen {
  TColor Color = clBlack;
  bool SmallDots = false;  // one-pixel dotted line regardless of Style
  TPenEndStyle EndStyle = TPenEndStyle::Round;
  bool Visible = true;
  TPenStyle Style = TPenStyle::Solid;
  TPenMode Mode = TPenMode::Copy;
  int Width = 1;

  // Whether drawing with this pen leaves a mark at all.
  bool Draws() const { return Visible && Style != TPenStyle::Clear && Color != clNone; }

  // The Qt pen; an invisible pen gives Qt::NoPen.
  QPen ToQPen() const;

  friend bool operator==(const TChartPen&, const TChartPen&) = default;
};

// The painter composition that stands in for a pen mode; modes with no
// raster equivalent draw as a plain copy.
void ApplyPenMode(class QPainter& painter, TPenMode mode);

}  // namespace halvex
