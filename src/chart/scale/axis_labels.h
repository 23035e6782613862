#pragma once
// Where the labels and minor ticks of an axis go and what the labels say.
// Pure functions of the scale and a few axis settings, so that tests check
// the value and the text of every label without a widget.

#include <QString>

#include <functional>
#include <vector>

#include "chart/scale/axis_scale.h"

namespace halvex {

struct AxisLabel {
  double Value = 0.0;     // the axis value the label sits at
  double Position = 0.0;  // its pixel along the axis (fractional)
  QString Text;           // the value shown (moved by DisplayOffset)
};

struct AxisLabelRules {
  QString Format = QStringLiteral("##0.###");  // AxisValuesFormat
  double Increment = 0.0;
  double DisplayOffset = 0.0;  // applies to linear axes only
  double LogarithmicBase = 10.0;
  bool RoundFirstLabel = true;
  // Space one label needs along the axis, in pixels, for a label text
  // (text width on horizontal axes, height on vertical ones, separation
  // included). Unset: 40 pixels per label.
  std::function<double(const QString&)> LabelExtent;
};

// The label step of a linear axis from LowShown to HighShown: the explicit
// increment or the smallest 1-2-5 step whose labels fit along the axis.
double LinearLabelStep(double lowShown, double highShown, double axisPixels, const AxisLabelRules& rules);

// Label values of a LinLog axis: 0 and signed powers of ten between the
// limits, walked with RoundLinLog. Empty when the loop cannot start.
std::vector<double> LinLogLabelValues(double iMinimum, double iMaximum, double c);

// Decade labels of a plain logarithmic axis of base Base.
std::vector<double> LogLabelValues(double iMinimum, double iMaximum, double base);

// The labels of an axis, positioned by its scale.
std::vector<AxisLabel> AxisLabels(const AxisScale& scale, const AxisLabelRules& rules);

// Minor tick values between (and one interval beyond) the label values,
// Count per interval, within the axis limits. Decade labels of a
// logarithmic axis get Count ticks evenly spaced up to the next decade.
std::vector<double> MinorTickValues(const AxisScale& scale, const std::vector<AxisLabel>& labels,
                                    int count, const AxisLabelRules& rules);

// The text of a label as drawn unrotated: every line that reads as the
// number 0 ("00e0", "0.000", "-0") becomes "0".
QString ZeroLabelText(const QString& text);

}  // namespace halvex
