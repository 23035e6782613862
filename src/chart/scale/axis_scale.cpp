/*
 * Maps axis values to pixels and back for linear, natural-log and LinLog axes. Recompute must run
 * after any input changes, because every other method reads the range, size and scales it stores.
 * The logarithmic branches measure positions in transformed units between LogMin and LogMax, and
 * the linear ones in values from IMinimum.
 */
#include "chart/scale/axis_scale.h"

#include <algorithm>
#include <cmath>

#include "chart/scale/linlog.h"
#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

// Pixel positions are clamped to plus or minus 1e8 before the int cast, a bound well inside the
// int range.
constexpr double kMaxPixel = 1.0e8;

// A non-positive limit gives 0 instead of NaN or minus infinity, so LogMin and LogMax stay finite.
double PlainLog(double v) { return v > 0 ? std::log(v) : 0.0; }

int ClampToPixel(double p) {
  // std::clamp would return NaN unchanged, so NaN is sent to pixel 0 first.
  if (std::isnan(p)) return 0;
  return static_cast<int>(RoundHalfEvenToDouble(std::clamp(p, -kMaxPixel, kMaxPixel)));
}

}  // namespace

void AxisScale::Recompute() {
  IAxisSize = IEndPos - IStartPos;
  IRange = IMaximum - IMinimum;
  // Ranges under 1e-100 count as zero, and a zero range makes the mapping functions return
  // Center() or IMinimum instead of dividing.
  if (std::fabs(IRange) < 1e-100) IRange = 0.0;
  PixelsPerUnit = IRange == 0.0 ? 0.0 : IAxisSize / IRange;
  LogMin = LogMax = LogRange = LogScale = 0.0;
  if (!Logarithmic) return;
  LogMin = LinLog ? ValueToLinLog(IMinimum, C) : PlainLog(IMinimum);
  LogMax = LinLog ? ValueToLinLog(IMaximum, C) : PlainLog(IMaximum);
  LogRange = LogMax - LogMin;
  LogScale = LogRange == 0.0 ? 0.0 : IAxisSize / LogRange;
}

double AxisScale::Transform(double value) const {
  if (!Logarithmic) return value;
  return LinLog ? ValueToLinLog(value, C) : std::log(value);
}

double AxisScale::InverseTransform(double t) const {
  if (!Logarithmic) return t;
  return LinLog ? LinLogToValue(t, C) : std::exp(t);
}

double AxisScale::LimitAtStart() const {
  // The minimum sits at IStartPos on a normal horizontal axis and on an inverted vertical one,
  // since IStartPos is the top.
  const bool minimumAtStart = Horizontal != Inverted;
  return minimumAtStart ? IMinimum : IMaximum;
}

double AxisScale::LimitAtEnd() const {
  const bool minimumAtStart = Horizontal != Inverted;
  return minimumAtStart ? IMaximum : IMinimum;
}

double AxisScale::CalcPosValueF(double value) const {
  if (Logarithmic) {
    if (LogRange == 0.0) return Center();
    if (LinLog && (std::isnan(value) || std::fabs(LogScale) > 1e9)) return IEndPos;
    // On a plain log axis a non-positive value goes to the minimum end of the axis.
    if (!LinLog && value <= 0) return Horizontal != Inverted ? IStartPos : IEndPos;
    const double t = Transform(value);
    const double u = Inverted ? LogMax - t : t - LogMin;
    // u counts transformed units from the minimum end, or back from LogMax when inverted; a
    // vertical axis grows upwards from IEndPos.
    return Horizontal ? IStartPos + u * LogScale : IEndPos - u * LogScale;
  }
  if (IRange == 0.0) return Center();
  // For example, limits 0..10 over pixels 0..200 give PixelsPerUnit 20, so 2.5 lands 50 pixels
  // from the minimum end.
  const double offset = (value - IMinimum) * PixelsPerUnit;
  if (Horizontal) return Inverted ? IEndPos - offset : IStartPos + offset;
  return Inverted ? IStartPos + offset : IEndPos - offset;
}

int AxisScale::CalcPosValue(double value) const { return ClampToPixel(CalcPosValueF(value)); }

double AxisScale::CalcPosPoint(double p) const {
  // The exact end pixels return the stored limits, so a round trip at the edges has no rounding
  // error.
  if (p == IStartPos) return LimitAtStart();
  if (p == IEndPos) return LimitAtEnd();
  if (Logarithmic) {
    if (LogRange == 0.0 || IAxisSize == 0.0) return IMinimum;
    const double v = Inverted ? (IEndPos - p) * LogRange / IAxisSize
                              : (p - IStartPos) * LogRange / IAxisSize;
    const double w = Horizontal ? LogMin + v : LogMax - v;
    return InverseTransform(w);
  }
  if (IRange == 0.0 || IAxisSize == 0.0) return IMinimum;
  const double fromMinimumEnd = Horizontal != Inverted ? p - IStartPos : IEndPos - p;
  return IMinimum + fromMinimumEnd / PixelsPerUnit;
}

int AxisScale::ValueToPixelLength(double value) const {
  // A zero or negative length gives 0; on a log axis the length is the transformed value times
  // LogScale.
  if (value <= 0) return 0;
  if (Logarithmic) {
    if (LogRange == 0.0) return 0;
    const double t = LinLog ? ValueToLinLog(value, C) : std::log(value);
    return ClampToPixel(t * LogScale);
  }
  if (IRange == 0.0) return 0;
  return ClampToPixel(value * PixelsPerUnit);
}

}  // namespace halvex
