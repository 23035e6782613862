/*
 * Computes the label values, pixel positions and texts of an axis, and its minor ticks. Linear
 * axes, and logarithmic ones with an explicit increment, step by LinearLabelStep, which tries
 * 1-2-5 steps until the widest sampled label fits. Other logarithmic axes label decades, either
 * plainly or via RoundLinLog. MinorTickValues then divides the spaces between the labels
 * AxisLabels returned. Loop counts are capped, so damaged limits cannot run forever.
 */
#include "chart/scale/axis_labels.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>

#include "chart/scale/format_float.h"
#include "chart/scale/linlog.h"
#include "engine/base/round_half_even.h"
#include "chart/scale/text_to_float_dot.h"

namespace halvex {

namespace {

constexpr int kMaxLabels = 10000;
constexpr int kMaxMinorTicks = 1000;

// Gives the smallest 1, 2, 5 or 10 times a power of ten that is at least x; for example 0.25 gives
// 0.5, and the tolerance keeps exactly 2 from rising to 5.
double NiceAtLeast(double x) {
  const double decade = std::pow(10.0, std::floor(std::log10(x)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * decade >= x * (1 - 1e-12)) return m * decade;
  }
  return 10 * decade;
}

double NextNice(double step) {
  // Gives the next step in the 1-2-5 sequence: 2 goes to 5, 5 to 10, and 10 to 20. The small
  // tolerance keeps an exact power whose log10 falls just below an integer in its own decade.
  const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-12));
  const double m = step / decade;
  if (m < 1.5) return 2 * decade;
  if (m < 3.5) return 5 * decade;
  return 10 * decade;
}

double Extent(const AxisLabelRules& rules, double value) {
  if (!rules.LabelExtent) return 40.0;
  return rules.LabelExtent(FormatFloat(rules.Format, value));
}

bool LabelsFit(double low, double high, double step, double axisPixels, const AxisLabelRules& rules) {
  // Four sample labels stand for all of them; unset LabelExtent gives 40 each.
  const double extent = std::max({Extent(rules, low), Extent(rules, high),
                                  Extent(rules, low + step), Extent(rules, high - step)});
  // The number of intervals times the widest label must fit; a range of 100 at step 10 with
  // 40-pixel labels needs 400 pixels.
  return (high - low) / step * extent <= axisPixels;
}

bool Decades(const AxisScale& scale, const AxisLabelRules& rules) {
  // An explicit increment makes a logarithmic axis label in linear steps.
  return scale.Logarithmic && rules.Increment == 0;
}

// Turns tiny remainders from adding steps, such as 1e-17, into 0, so the label reads 0.
double SnapNearZero(double v, double step) { return std::fabs(v) < step * 1e-9 ? 0.0 : v; }

std::vector<AxisLabel> LinearLabels(const AxisScale& scale, const AxisLabelRules& rules) {
  std::vector<AxisLabel> labels;
  // Labels are stepped in shown units. With DisplayOffset 100 and limits 0..10, the texts run
  // 100..110 while Value stays at 0..10.
  const double offset = scale.Logarithmic ? 0.0 : rules.DisplayOffset;
  const double low = std::min(scale.IMinimum, scale.IMaximum) + offset;
  const double high = std::max(scale.IMinimum, scale.IMaximum) + offset;
  const double step = LinearLabelStep(low, high, std::fabs(scale.IAxisSize), rules);
  if (step <= 0) return labels;
  const double tolerance = step * 1e-9;
  // The tolerance keeps a low that is a multiple of the step as the first label; with low 3 and
  // step 5 the first label is 5, and with low 10 it stays 10.
  double first = rules.RoundFirstLabel ? std::ceil(low / step - 1e-9) * step : low;
  for (int i = 0; i < kMaxLabels; ++i) {
    const double shown = SnapNearZero(first + i * step, step);
    if (shown > high + tolerance) break;
    labels.push_back({shown - offset, scale.CalcPosValueF(shown - offset), FormatFloat(rules.Format, shown)});
  }
  return labels;
}

}  // namespace

double LinearLabelStep(double low, double high, double axisPixels, const AxisLabelRules& rules) {
  const double range = high - low;
  // An empty, reversed, NaN or infinite range gives 0, and the caller then shows no labels.
  if (!(range > 0) || !std::isfinite(range)) return 0.0;
  if (rules.Increment > 0) {
    double factor = 1.0;
    for (int i = 0; i < 200; ++i) {
      const double step = rules.Increment * factor;
      if (LabelsFit(low, high, step, axisPixels, rules) || step >= range) return step;
      // The increment is multiplied by 1, 2, 5, 10, 20 and so on, so an increment of 0.25 tries
      // 0.25, 0.5, 1.25, 2.5 and so on.
      factor = NextNice(factor);
    }
    return range;
  }
  // The step starts at most one label per pixel; a range of 100 over 400 pixels with 40-pixel
  // labels goes 0.5, 1, 2, 5, 10 and stops at 10.
  double step = NiceAtLeast(range / std::max(axisPixels, 1.0));
  for (int i = 0; i < 200; ++i) {
    if (LabelsFit(low, high, step, axisPixels, rules) || step >= range) return step;
    step = NextNice(step);
  }
  return range;
}

std::vector<double> LinLogLabelValues(double iMinimum, double iMaximum, double c) {
  std::vector<double> values;
  if (iMinimum == iMaximum || iMaximum > 1e300) return values;
  double candidate = RoundLinLog(iMinimum, 0, c);
  for (int i = 0; i < kMaxLabels && candidate <= iMaximum; ++i) {
    if (candidate >= iMinimum) values.push_back(candidate);
    const double next = RoundLinLog(candidate, +1, c);
    // Stops if a step fails to grow, so the walk cannot cycle.
    if (!(next > candidate)) break;
    candidate = next;
  }
  return values;
}

std::vector<double> LogLabelValues(double iMinimum, double iMaximum, double base) {
  std::vector<double> values;
  if (iMinimum == iMaximum || iMaximum > 1e300 || base <= 1 || iMaximum <= 0) return values;
  // A plain logarithm cannot start at zero or below: start a decade early.
  const double low = iMinimum > 0 ? iMinimum : std::min(0.1, iMaximum / base);
  // The starting power is rounded to the nearest one; if that is below low it is skipped. With low
  // 30 it starts at 10 and keeps 100.
  double candidate = std::pow(base, RoundHalfEvenToDouble(std::log(low) / std::log(base)));
  // The relative tolerances keep exact limits such as 1000 despite error from repeated
  // multiplication.
  for (int i = 0; i < kMaxLabels && candidate <= iMaximum * (1 + 1e-12); ++i) {
    if (candidate >= low * (1 - 1e-12)) values.push_back(candidate);
    candidate *= base;
  }
  return values;
}

std::vector<AxisLabel> AxisLabels(const AxisScale& scale, const AxisLabelRules& rules) {
  // Equal limits give no labels; a logarithmic base of 1 or below also gives none.
  if (scale.IMinimum == scale.IMaximum) return {};
  if (!Decades(scale, rules)) return LinearLabels(scale, rules);
  if (rules.LogarithmicBase <= 1) return {};
  const std::vector<double> values =
      scale.LinLog ? LinLogLabelValues(scale.IMinimum, scale.IMaximum, scale.C)
                   : LogLabelValues(scale.IMinimum, scale.IMaximum, rules.LogarithmicBase);
  std::vector<AxisLabel> labels;
  labels.reserve(values.size());
  for (double v : values) labels.push_back({v, scale.CalcPosValueF(v), FormatFloat(rules.Format, v)});
  return labels;
}

std::vector<double> MinorTickValues(const AxisScale& scale, const std::vector<AxisLabel>& labels,
                                    int count, const AxisLabelRules& rules) {
  std::vector<double> ticks;
  if (count <= 0 || labels.empty()) return ticks;
  // A count from a damaged stored look must not fill memory: more ticks
  // per interval than this are more than any axis has pixels for.
  count = std::min(count, kMaxMinorTicks);
  const double low = std::min(scale.IMinimum, scale.IMaximum);
  const double high = std::max(scale.IMinimum, scale.IMaximum);
  auto addInterval = [&](double from, double to) {
    for (int k = 1; k <= count; ++k) {
      // Each interval is cut into count+1 equal parts; from 0 to 10 with count 4 this gives 2, 4,
      // 6 and 8.
      const double v = from + k * (to - from) / (count + 1);
      if (v >= low && v <= high) ticks.push_back(v);
    }
  };
  if (!Decades(scale, rules)) {
    // Two labels are needed to know the step.
    if (labels.size() < 2) return ticks;
    const double step = labels[1].Value - labels[0].Value;
    // One interval before the first label and one after each label let ticks reach both axis ends,
    // then the limits filter them.
    addInterval(labels[0].Value - step, labels[0].Value);
    for (const AxisLabel& label : labels) addInterval(label.Value, label.Value + step);
    return ticks;
  }
  const double base = rules.LogarithmicBase;
  // Decade intervals are split evenly in linear terms; from 10 to 100 with count 8 this gives 20,
  // 30 and so on up to 90.
  auto up = [&](double x) { return scale.LinLog ? RoundLinLog(x, +1, scale.C) : x * base; };
  auto down = [&](double x) { return scale.LinLog ? RoundLinLog(x, -1, scale.C) : x / base; };
  std::set<double> started;
  auto interval = [&](double from) {
    // An interval start seen before is skipped, so no interval's ticks are added twice.
    if (!started.insert(from).second) return;
    addInterval(from, up(from));
  };
  // The interval below the first decade fills the axis below its first label.
  interval(down(labels.front().Value));
  for (const AxisLabel& label : labels) interval(label.Value);
  return ticks;
}

QString ZeroLabelText(const QString& text) {
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    // Each line of a multi-line label is tested on its own.
    if (TextToFloatDot(line, true, 0, 0) == 0.0) line = QStringLiteral("0");
  }
  return lines.join(u'\n');
}

}  // namespace halvex
