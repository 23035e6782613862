// Tick search and labels of the colour bar's axis.

#include "views/section_data/color_bar_ticks.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/text/number_text.h"
#include "engine/base/round_half_even.h"
#include "engine/numerics/sym_log.h"
#include "views/section_data/section_types.h"

namespace halvex {

namespace {

constexpr double kFill = 0.7;  // share of the bar the labels should fill

// Multiples of step inside [min, max], with a tolerance of step * 1e-10 so
// that a limit hit up to rounding counts as a multiple.
double MultiplesInside(double min, double max, double step) {
  return std::floor((step / 1e10 + max) / step) - std::ceil((min - step / 1e10) / step) + 1.0;
}

// The step search: trials alternate between a 1-2-5 refinement (odd trials)
// and a decade move (even trials), each towards the 70 % fill.
double ChooseStep(int height, int labelHeight, double min, double max) {
  double s = std::pow(10.0, std::floor(std::log10(max - min)));
  double best = 1e30;
  double chosen = s;
  double saved = s;
  double fill = 0.0;
  for (int i = 0;; ++i) {
    if (i % 2 == 1) {
      saved = s;
      s = fill > kFill ? 2.0 * s : s / 2.0;
    } else if (i > 0) {
      s = fill > kFill ? 10.0 * saved : saved / 10.0;
    }
    const double k = MultiplesInside(min, max, s);
    fill = (k + 1.0) * labelHeight / height;
    const double r = std::fabs(kFill - fill);
    if (r < best || i == 0) {
      best = r;
      chosen = s;
    }
    if ((best < 0.1 && k > 1.0) || i == 6 || 3 * labelHeight >= height) break;
  }
  return chosen;
}

// Decimals needed to show x: none for 0; rounding noise in a computed tick
// (0.30000000000000004) must not ask for one more decimal.
int DecimalsOf(double x) {
  if (x == 0.0 || !std::isfinite(x)) return 0;
  return static_cast<int>(std::ceil(-std::log10(std::fabs(x)) - 1e-9));
}

}  // namespace

arofdoubleM ColorBarTickCount(int Height, int LabelHeight, double Min, double Max) {
  // A reversed range is searched in ascending order; a range of no width or
  // without a finite width has no ticks.
  if (Min > Max) std::swap(Min, Max);
  const double width = Max - Min;
  if (!(width > 0.0) || !std::isfinite(width) || Height <= 0) return {};
  if (3 * LabelHeight >= Height) return arofdoubleM{(Max + Min) / 2.0};
  const double s = ChooseStep(Height, LabelHeight, Min, Max);
  const double first = std::ceil((Min - s / 1e10) / s) * s;
  const double k = MultiplesInside(Min, Max, s);
  arofdoubleM ticks;
  for (int i = 0; i < static_cast<int>(k); ++i) ticks.push_back(first + i * s);
  return ticks;
}

int TickDecimals(double value, double next) {
  return std::max({DecimalsOf(value), DecimalsOf(next), DecimalsOf(next - value), 0});
}

std::string FixedText(double value, int decimals) {
  // A tick at -0 is written as 0. FloatToStrAuto writes whole numbers without
  // a point, so fixed decimals are built from the scaled, rounded value.
  if (value == 0.0) value = 0.0;
  const double scale = std::pow(10.0, decimals);
  const double scaled = RoundHalfEvenToDouble(std::fabs(value) * scale);
  std::string digits = FloatToStrAuto(0, false, scaled);
  if (decimals > 0) {
    if (static_cast<int>(digits.size()) <= decimals) {
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
  }
  const bool negative = value < 0.0 && scaled != 0.0;
  return negative ? "-" + digits : digits;
}

DynArray<ColorBarTick> ColorBarAxisTicks(int Top, int Height, int LabelHeight, double Max,
                                         double Min, std::uint8_t Mode, double C) {
  // Ticks are searched in the transformed scale and placed linearly in it.
  double tMin = Min;
  double tMax = Max;
  if (Mode == ScaleMode::Logarithmic) {
    tMin = std::log10(Min);
    tMax = std::log10(Max);
  } else if (Mode == ScaleMode::SignedLogarithmic) {
    tMin = SymLog(Min, C);
    tMax = SymLog(Max, C);
  } else if (Mode != ScaleMode::Linear) {
    return {};
  }
  arofdoubleM positions = ColorBarTickCount(Height, LabelHeight, tMin, tMax);
  std::reverse(positions.begin(), positions.end());
  const int count = positions.Length();
  DynArray<ColorBarTick> ticks(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double e = positions[i];
    if (Mode == ScaleMode::Logarithmic) {
      ticks[i].Value = std::pow(10.0, e);
    } else if (Mode == ScaleMode::SignedLogarithmic) {
      ticks[i].Value = SymLogInverse(e, C);
    } else {
      ticks[i].Value = e;
    }
  }
  const double half = RoundHalfEvenToDouble(LabelHeight / 2.0);
  const double bottom = static_cast<double>(Top) + Height;
  double last = Top;
  double previousY = 0.0;
  int decimals = 0;
  for (int i = 0; i < count; ++i) {
    ColorBarTick& tick = ticks[i];
    const double y = bottom - (positions[i] - tMin) / (tMax - tMin) * Height;
    if (count == 1) {
      decimals = TickDecimals(tick.Value, tick.Value);
    } else if (i < count - 1) {
      decimals = TickDecimals(tick.Value, ticks[i + 1].Value);
    }
    tick.Label = FixedText(tick.Value, decimals);
    tick.Row = RoundHalfEvenInt(y);
    tick.LabelTop = RoundHalfEvenInt(y - half);
    const bool fits = tick.LabelTop > last && y + half < bottom;
    tick.LabelShown = fits || i == 0 || i == count - 1;
    if (tick.LabelShown) last = y + half;
    if (i > 0) {
      tick.HasMinor = true;
      tick.MinorRow = RoundHalfEvenInt((y + previousY) / 2.0);
    }
    previousY = y;
  }
  return ticks;
}

}  // namespace halvex
