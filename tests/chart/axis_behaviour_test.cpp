/*
 * Tests how a chart axis switches to a logarithmic scale, which series stretch its automatic
 * range, and the pan and segment-cut helpers of the axis transform. With AutoLogFormat, the switch
 * changes the label format, the minor ticks and the increment, and it sends one notice per real
 * change. Without AutoLogFormat the labels stay as they were. Pan and cut results are checked in
 * the LinLog, plain logarithmic and linear transforms.
 */
#include <gtest/gtest.h>

#include "chart/scale/axis_pan.h"
#include "chart/chart.h"
#include "chart/series/custom_series.h"
#include "chart/scale/linlog.h"

namespace halvex {
namespace {

TEST(SetLogarithmic, AutoLogFormatSwitchesFormatTicksAndIncrement) {
  TChart chart;
  TChartAxis& axis = chart.LeftAxis();
  int changes = 0;
  // Counts the notices and checks that each one comes from this axis; the second call with true
  // must not add a notice.
  axis.OnAxisChange = [&](TChartAxis* sender) {
    EXPECT_EQ(sender, &axis);
    ++changes;
  };
  axis.AutoLogFormat = true;
  axis.Increment = 25;
  axis.SetLogarithmic(true);
  EXPECT_TRUE(axis.LabelsExponent);
  EXPECT_EQ(axis.AxisValuesFormat, QStringLiteral("0\"0\"e-0"));
  // Seven characters, since the two quote marks are part of the stored format.
  EXPECT_EQ(axis.AxisValuesFormat.size(), 7);
  EXPECT_EQ(axis.MinorTickCount, 8);
  EXPECT_EQ(axis.Increment, 0);
  axis.SetLogarithmic(true);  // no change: no notice
  EXPECT_EQ(changes, 1);
  axis.SetLogarithmic(false);
  EXPECT_FALSE(axis.LabelsExponent);
  EXPECT_EQ(axis.AxisValuesFormat, QStringLiteral("##0.###"));
  EXPECT_EQ(axis.MinorTickCount, 1);
  EXPECT_EQ(changes, 2);
}

TEST(SetLogarithmic, WithoutAutoLogFormatKeepsTheLabels) {
  TChart chart;
  TChartAxis& axis = chart.BottomAxis();
  axis.MinorTickCount = 4;
  axis.SetLogarithmic(true);
  EXPECT_EQ(axis.MinorTickCount, 4);
  EXPECT_EQ(axis.AxisValuesFormat, QStringLiteral("##0.###"));
}

TEST(SetLogarithmic, DecidesLinLogFromTheSeriesOnTheAxis) {
  TChart chart;
  auto* line = chart.Add<TLineSeries>();
  line->AddXY(0, -300);
  line->AddXY(1, -2);
  chart.LeftAxis().SetLogarithmic(true);
  EXPECT_TRUE(chart.LeftAxis().LinLogActive);
  // Data that is all negative, from -300 to -2, still turns LinLog on.
  EXPECT_NEAR(chart.LeftAxis().LinLogConstant, 1e-5 / 9, 1e-20);
}

TEST(AutomaticRange, ExcludedAndInactiveSeriesDoNotStretchTheAxes) {
  TChart chart;
  auto* a = chart.Add<TLineSeries>();
  a->AddXY(0, 0);
  a->AddXY(10, 1);
  auto* b = chart.Add<TPointSeries>();
  b->AddXY(-100, 500);
  b->ExcludeAutoX = true;
  // The x of b, -100, is excluded, so the bottom minimum stays at a's 0, while b's y of 500 still
  // stretches the left axis.
  EXPECT_EQ(chart.DataRangeOf(chart.BottomAxis()).Min, 0);
  EXPECT_EQ(chart.DataRangeOf(chart.LeftAxis()).Max, 500);
  b->ExcludeAutoY = true;
  EXPECT_EQ(chart.DataRangeOf(chart.LeftAxis()).Max, 1);
  b->ExcludeAutoX = b->ExcludeAutoY = false;
  b->Active = false;
  // An inactive series is left out as well.
  EXPECT_EQ(chart.DataRangeOf(chart.BottomAxis()).Min, 0);
}

TEST(PanLimits, ShiftsByEqualDistancesInTheAxisTransform) {
  AxisScale s;
  s.IMinimum = -100;
  s.IMaximum = 1000;
  s.IStartPos = 0;
  s.IEndPos = 300;
  s.Horizontal = false;
  s.Logarithmic = s.LinLog = true;
  s.C = 1.0 / 9;
  s.Recompute();
  // Dragging the picture up by 50 pixels brings lower values into view.
  const auto [low, high] = PanLimits(s, -100, 1000, 200, 150);
  // LogScale is pixels per LinLog unit, so 50 pixels make 50 / LogScale units.
  const double shift = -50 / s.LogScale;
  EXPECT_NEAR(ValueToLinLog(low, s.C), ValueToLinLog(-100, s.C) + shift, 1e-9);
  EXPECT_NEAR(ValueToLinLog(high, s.C), ValueToLinLog(1000, s.C) + shift, 1e-9);

  s.Logarithmic = s.LinLog = false;
  s.Recompute();
  const auto [lin0, lin1] = PanLimits(s, -100, 1000, 200, 150);
  // Linear: 50 pixels at 1100/300 values per pixel shift both limits by about 183.3, giving -283.3
  // and 816.7.
  EXPECT_NEAR(lin0, -100 - 50 * 1100.0 / 300, 1e-9);
  EXPECT_NEAR(lin1, 1000 - 50 * 1100.0 / 300, 1e-9);
}

TEST(CutSegmentY, InterpolatesInTheVerticalAxisTransform) {
  AxisScale linlog;
  linlog.Logarithmic = linlog.LinLog = true;
  linlog.C = 1.0 / 9;
  // Halfway between 1 and 1000 in LinLog units, not in values.
  const double mid = CutSegmentY(linlog, 0, 1, 10, 1000, 5);
  EXPECT_NEAR(ValueToLinLog(mid, linlog.C), (ValueToLinLog(1, linlog.C) + ValueToLinLog(1000, linlog.C)) / 2, 1e-12);
  AxisScale plain;
  plain.Logarithmic = true;
  // From y 1 to y 100, the halfway point in logarithmic terms is 10.
  EXPECT_NEAR(CutSegmentY(plain, 0, 1, 10, 100, 5), 10, 1e-12);
  AxisScale linear;
  // Linear: 1 + (100 - 1) / 2 = 50.5.
  EXPECT_DOUBLE_EQ(CutSegmentY(linear, 0, 1, 10, 100, 5), 50.5);
  EXPECT_EQ(CutSegmentY(linlog, 3, 7, 3, 9, 3), 7);  // vertical segment: the first row
}

}  // namespace
}  // namespace halvex
