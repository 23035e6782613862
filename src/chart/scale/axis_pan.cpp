/*
 * Pans and cuts by working in the axis's transform space: values are mapped with Transform,
 * shifted or interpolated linearly there, then mapped back with InverseTransform.
 */
#include "chart/scale/axis_pan.h"

namespace halvex {

std::pair<double, double> PanLimits(const AxisScale& scale, double minimum, double maximum,
                                    double fromPixel, double toPixel) {
  // The transformed value under the start pixel minus the one under the end pixel, so the content
  // follows the mouse and both limits move by the same transformed distance.
  const double shift = scale.Transform(scale.CalcPosPoint(fromPixel)) - scale.Transform(scale.CalcPosPoint(toPixel));
  return {scale.InverseTransform(scale.Transform(minimum) + shift),
          scale.InverseTransform(scale.Transform(maximum) + shift)};
}

double CutSegmentY(const AxisScale& vertical, double x0, double y0, double x1, double y1, double x) {
  // A zero-width segment has no slope to interpolate.
  if (x1 == x0) return y0;
  const double f = (x - x0) / (x1 - x0);
  // ln is undefined at and below zero: such a segment is cut linearly.
  if (vertical.Logarithmic && !vertical.LinLog && (y0 <= 0 || y1 <= 0)) return y0 + (y1 - y0) * f;
  const double t0 = vertical.Transform(y0);
  const double t1 = vertical.Transform(y1);
  return vertical.InverseTransform(t0 + (t1 - t0) * f);
}

}  // namespace halvex
