#include "chart/scale/axis_limits.h"

#include <algorithm>
#include <cmath>

#include "chart/scale/linlog.h"
#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

// A flat curve (every value the same) would give an axis of no length,
// which has no labels and no ticks: the linear axis is opened around the
// value by a hundredth of it (by one around zero), so it still reads where
// the curve lies.
AxisDataRange OpenedFlatRange(const AxisLimitFields& a, const AxisDataRange& data) {
  if (!data.HasData || a.Logarithmic || data.Min != data.Max || !std::isfinite(data.Min)) return data;
  const double half = data.Min == 0.0 ? 1.0 : std::fabs(data.Min) / 100.0;
  return {true, data.Min - half, data.Max + half};
}

void TakeAutomaticLimits(AxisLimitFields& a, const AxisDataRange& shown) {
  const AxisDataRange data = OpenedFlatRange(a, shown);
  if (data.HasData) {
    if (a.AutoMin()) a.Minimum = data.Min;
    if (a.AutoMax()) a.Maximum = data.Max;
  }
  if (a.UseStoredLimits) {
    if (a.AutoMin()) a.Minimum = a.StoredMinimum;
    if (a.AutoMax()) a.Maximum = a.StoredMaximum;
  }
}

double LogBase(double x, double base) { return std::log(x) / std::log(base); }

void RoundLinearLimits(AxisLimitFields& a) {
  a.IMaximum = a.Maximum;
  a.IMinimum = a.Minimum;
  if (a.Increment <= 0) return;
  a.IMaximum = TolerantUp(a.Maximum / a.Increment) * a.Increment;
  a.IMinimum = TolerantDown(a.Minimum / a.Increment) * a.Increment;
}

void RoundPlainLogLimits(AxisLimitFields& a) {
  const double b = a.LogarithmicBase;
  a.IMaximum = std::pow(b, TolerantUp(LogBase(std::fabs(a.Maximum), b)));
  a.IMinimum = std::pow(b, TolerantDown(LogBase(std::fabs(a.Minimum), b)));
  if (a.IMaximum == a.IMinimum) {
    a.IMaximum *= b;
    a.IMinimum /= b;
  }
}

double RoundLinLogUpper(double v) {
  if (v == 0) return 0;
  if (v > 0) return std::pow(10.0, TolerantUp(std::log10(v)));
  return -std::pow(10.0, TolerantDown(std::log10(-v)));
}

double RoundLinLogLower(double v) {
  if (v == 0) return 0;
  if (v > 0) return std::pow(10.0, TolerantDown(std::log10(v)));
  return -std::pow(10.0, TolerantUp(std::log10(-v)));
}

void SetLimits(AxisLimitFields& a) {
  if (!a.RoundedLimits) {
    a.IMaximum = a.Maximum;
    a.IMinimum = a.Minimum;
  } else if (!a.Logarithmic) {
    RoundLinearLimits(a);
  } else if (!a.LinLogActive) {
    RoundPlainLogLimits(a);
  } else {
    a.IMaximum = RoundLinLogUpper(a.Maximum);
    a.IMinimum = RoundLinLogLower(a.Minimum);
  }
  a.Minimum = a.IMinimum;
  a.Maximum = a.IMaximum;
}

double PowerOfTen(double exponent) { return std::pow(10.0, exponent); }

void SetLinLogConstant(AxisLimitFields& a) {
  const double m = std::max(std::fabs(a.IMinimum), std::fabs(a.IMaximum));
  if (m == 0) {
    a.LinLogConstant = 1.0;
    return;
  }
  double d = 0;
  if (a.MinDecEnabled) {
    if (a.MinDec <= 0) a.MinDec = m / 100;
    // A MinDec beyond the largest limit would put the whole axis inside
    // the linear zone; the zone then ends at the decade of that limit.
    d = PowerOfTen(RoundHalfEvenToDouble(std::log10(a.MinDec <= m ? a.MinDec : m)));
  } else if (a.IMaximum >= 0) {
    d = PowerOfTen(RoundHalfEvenToDouble(std::log10(m)) - a.DecShift);
  } else {
    d = PowerOfTen(RoundHalfEvenToDouble(std::log10(1e-5 * std::fabs(a.IMaximum))));
  }
  a.LinLogConstant = d / 9.0;
}

}  // namespace

void AdjustMaxMin(AxisLimitFields& a, const AxisDataRange& data, bool zoomed) {
  // A zoom or a pan fixes the limits of every axis it moves; an axis a
  // zoom left automatic (one chart following another's horizontal zoom)
  // still follows its data, so new values on it are shown whole.
  if (zoomed && !(a.AutoMin() && a.AutoMax())) {
    a.IMinimum = a.Minimum;
    a.IMaximum = a.Maximum;
    return;
  }
  TakeAutomaticLimits(a, data);
  if (a.Logarithmic) a.LinLogActive = std::min(a.Minimum, a.Maximum) <= 0;
  SetLimits(a);
  if (a.LinLogActive) SetLinLogConstant(a);
}

}  // namespace halvex
