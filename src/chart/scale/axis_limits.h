#pragma once
// The fields of an axis that decide its range and its LinLog state, and the
// range calculation over them. Plain data and a pure function, so tests
// call them without a chart; TChartAxis derives from AxisLimitFields.

namespace halvex {

struct AxisLimitFields {
  bool Automatic = true;  // TChartAxis::SetAutomatic also sets the two below
  bool AutomaticMinimum = true;
  bool AutomaticMaximum = true;
  double Minimum = 0.0;
  double Maximum = 0.0;
  bool Logarithmic = false;
  double LogarithmicBase = 10.0;
  double Increment = 0.0;

  double DisplayOffset = 0.0;  // added to the values shown to the user
  bool AutoLogFormat = false;  // SetLogarithmic also switches the label format
  bool LinLogActive = false;   // set only by AdjustMaxMin
  double LinLogConstant = 1.0; // c, set only by AdjustMaxMin
  int DecShift = 3;            // decades from the largest limit to the linear zone
  bool UseStoredLimits = false;
  double StoredMinimum = 0.0;
  double StoredMaximum = 0.0;
  bool MinDecEnabled = false;  // MinDec instead of DecShift sets the linear zone
  double MinDec = 0.01;
  bool RoundedLimits = false;

  // The limits in use after AdjustMaxMin.
  double IMinimum = 0.0;
  double IMaximum = 0.0;

  bool AutoMin() const { return Automatic || AutomaticMinimum; }
  bool AutoMax() const { return Automatic || AutomaticMaximum; }
};

// The extent of the series drawn on an axis (those not excluded from its
// automatic range); HasData is false when no such series has a point.
struct AxisDataRange {
  bool HasData = false;
  double Min = 0.0;
  double Max = 0.0;
};

// Recomputes the limits of an axis and decides LinLogActive and
// LinLogConstant. While the chart is zoomed or scrolled the shown limits
// and the LinLog state stay as they are.
void AdjustMaxMin(AxisLimitFields& axis, const AxisDataRange& data, bool zoomed);

}  // namespace halvex
