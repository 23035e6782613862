// The colour bar's values: marker position, picking a value and the axis.

#include <algorithm>
#include <cmath>

#include "engine/text/number_text.h"
#include "engine/base/round_half_even.h"
#include "engine/numerics/sym_log.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

// Maps a value to its fraction of the way from FScaleMin (0) to FScaleMax (1) in the current mode.
// For example, linear with min 0 and max 200 puts 50 at 0.25. An unknown mode gives NaN.
double ModelSectionData::ScaleFraction(double Value) const {
  const double top = FScaleMax;
  const double bottom = FScaleMin;
  switch (FScaleMode) {
    case ScaleMode::Linear:
      return (Value - bottom) / (top - bottom);
    case ScaleMode::Logarithmic:
      // Takes a ratio of logarithms: min 1, max 100 and value 10 give log 10 / log 100 = 0.5.
      return std::log(Value / bottom) / std::log(top / bottom);
    case ScaleMode::SignedLogarithmic:
      return (SymLog(Value, FSymLogC) - SymLog(bottom, FSymLogC)) /
             (SymLog(top, FSymLogC) - SymLog(bottom, FSymLogC));
    default:
      return NAN;
  }
}

// Inverse of ScaleFraction in the same space: q = 0 gives FScaleMin and q = 1 gives FScaleMax.
double ModelSectionData::ScaleValueAt(double q) const {
  const double top = FScaleMax;
  const double bottom = FScaleMin;
  switch (FScaleMode) {
    case ScaleMode::Linear:
      return bottom + (top - bottom) * q;
    case ScaleMode::Logarithmic:
      return std::exp(std::log(bottom) + std::log(top / bottom) * q);
    case ScaleMode::SignedLogarithmic: {
      const double low = SymLog(bottom, FSymLogC);
      return SymLogInverse(low + (SymLog(top, FSymLogC) - low) * q, FSymLogC);
    }
    default:
      return NAN;
  }
}

ColorBarMarker ModelSectionData::ColorBarMarkerAt(int top, int bottom) {
  // Changes the stored cursor value, not only the marker.
  if (FScaleMode == ScaleMode::Logarithmic && FCursorValue <= 0.0) FCursorValue = FScaleMin;
  // The fraction is limited before rounding, so a value far off the scale
  // (or one without a place on it) lands on an end instead of overflowing.
  double f = ScaleFraction(FCursorValue);
  if (std::isnan(f)) f = 0.0;
  f = std::clamp(f, 0.0, 1.0);
  const int height = std::abs(bottom - top);
  ColorBarMarker marker;
  // Rows count up from bottom. With bottom 200, top 100 and f 0.25, the row is 200 − 25 = 175.
  marker.Row = std::clamp(bottom - RoundHalfEvenInt(height * f), std::min(top, bottom),
                          std::max(top, bottom));
  // The tip sits one row above; a marker held at either end of the bar is flagged AtEnd.
  marker.TipRow = marker.Row - 1;
  if (marker.TipRow < top) {
    marker.TipRow = top;
    marker.AtEnd = true;
  }
  if (marker.Row + 1 > bottom) marker.AtEnd = true;
  return marker;
}

void ModelSectionData::ColorBarPickValue(int Y, int top, int bottom) {
  // Y at bottom gives q = 0, and Y at top gives q = 1.
  const double q = static_cast<double>(bottom - Y) / (bottom - top);
  // Modes above SignedLogarithmic leave the cursor value unchanged.
  if (FScaleMode <= ScaleMode::SignedLogarithmic) FCursorValue = ScaleValueAt(q);
}

DynArray<ColorBarTick> ModelSectionData::ColorBarAxis(int top, int height, int labelHeight) {
  // The switch to signed-logarithmic is stored in FScaleMode, not just used for this axis.
  if (FScaleMode == ScaleMode::Logarithmic && FScaleMin <= 0.0) {
    FScaleMode = ScaleMode::SignedLogarithmic;
  }
  const double c = FScaleMode == ScaleMode::SignedLogarithmic ? FSymLogC : 1.0;
  return ColorBarAxisTicks(top, height, labelHeight, FScaleMax, FScaleMin, FScaleMode, c);
}

std::string ModelSectionData::CursorValueText() const {
  // The negated test also sends NaN here, along with values below 10 and infinities. Larger values
  // are rounded half to even before formatting.
  if (!(FCursorValue >= 10.0) || std::isinf(FCursorValue)) {
    return FloatToStrAuto(0, true, FCursorValue);
  }
  return FloatToStrAuto(0, false, RoundHalfEvenToDouble(FCursorValue));
}

}  // namespace halvex
