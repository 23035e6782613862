#pragma once
// Pure helpers of the drawing code that follow the transform of an axis:
// the limits after a pan by dragging, and the row at which a line segment
// leaves the plot at its left or right edge.

#include <utility>

#include "chart/scale/axis_scale.h"

namespace halvex {

// The new (minimum, maximum) when the user drags the chart from pixel From
// to pixel To along the axis: the shift is taken in the axis's transform
// (values, ln or LinLog), so a LinLog axis pans by equal LinLog distances.
std::pair<double, double> PanLimits(const AxisScale& scale, double minimum, double maximum,
                                     double fromPixel, double toPixel);

// The y value of the segment (x0, y0)-(x1, y1) at X, interpolated in the
// transform of the vertical axis; a vertical segment takes y0.
double CutSegmentY(const AxisScale& vertical, double x0, double y0, double x1, double y1, double x);

}  // namespace halvex
