/*
 * Tests AxisScale's conversions from value to pixel and back for linear, LinLog and plain
 * logarithmic axes across pixels 100 to 300. The Scale helper fills the fields and calls Recompute
 * before any conversion. The cases cover which end each orientation puts the minimum at and even
 * spacing in LinLog units. They also cover negative values, zero ranges, huge and NaN values, and
 * ValueToPixelLength.
 */
#include "chart/scale/axis_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/scale/linlog.h"

namespace halvex {
namespace {

AxisScale Scale(double min, double max, bool horizontal, bool inverted, bool log = false, bool linlog = false,
                double c = 1.0) {
  AxisScale s;
  s.IMinimum = min;
  s.IMaximum = max;
  s.IStartPos = 100;
  s.IEndPos = 300;
  s.Horizontal = horizontal;
  s.Inverted = inverted;
  s.Logarithmic = log;
  s.LinLog = linlog;
  s.C = c;
  s.Recompute();
  return s;
}

TEST(AxisScale, LinearEndsFollowOrientation) {
  struct Case {
    bool horizontal, inverted;
    double atStart;  // value drawn at pixel 100
  } const cases[] = {{true, false, 0}, {true, true, 50}, {false, false, 50}, {false, true, 0}};
  for (const Case& k : cases) {
    const AxisScale s = Scale(0, 50, k.horizontal, k.inverted);
    EXPECT_EQ(s.CalcPosValue(k.atStart), 100);
    EXPECT_EQ(s.CalcPosValue(50 - k.atStart), 300);
    EXPECT_EQ(s.CalcPosPoint(100), k.atStart);
    EXPECT_EQ(s.CalcPosPoint(300), 50 - k.atStart);
    EXPECT_DOUBLE_EQ(s.CalcPosPoint(s.CalcPosValueF(12.5)), 12.5);
    EXPECT_EQ(s.CalcPosValue(25), 200);
  }
}

TEST(AxisScale, LinLogPixelsAreEvenInLinLogUnits) {
  const double c = 1.0 / 9;  // labels at 0, 1, 10, 100, 1000 one unit apart
  const AxisScale s = Scale(0, 1000, false, false, true, true, c);
  EXPECT_DOUBLE_EQ(s.LogMax, ValueToLinLog(1000, c));
  EXPECT_EQ(s.CalcPosValue(0), 300);
  EXPECT_EQ(s.CalcPosValue(1000), 100);
  // Pixels per LinLog unit: 200 over the LinLog span from 0, whose LinLog is 0 here, to 1000.
  const double unit = 200 / ValueToLinLog(1000, c);
  const double at10 = 300 - ValueToLinLog(10, c) * unit;
  EXPECT_NEAR(s.CalcPosValueF(10), at10, 1e-9);
  EXPECT_NEAR(s.CalcPosPoint(at10), 10, 1e-9);  // the LinLog inverse, not a straight line
  // Pixel 150.5 is 50.5 pixels below the maximum at 100, so its value is LogMax less 50.5 /
  // LogScale, mapped back.
  EXPECT_NEAR(s.CalcPosPoint(150.5), LinLogToValue(s.LogMax - 50.5 / s.LogScale, c), 1e-9);
}

TEST(AxisScale, NegativeValuesOnLinLogAndPlainLogAxes) {
  const AxisScale linlog = Scale(-100, 100, true, false, true, true, 1.0 / 9);
  EXPECT_EQ(linlog.CalcPosValue(0), 200);
  EXPECT_EQ(linlog.CalcPosValue(-100), 100);
  const AxisScale plain = Scale(1, 100, true, false, true, false);
  EXPECT_EQ(plain.CalcPosValue(-5), 100);  // sent to the minimum end
  // On 1..100, the value 10 lies halfway in logarithmic terms, which puts it at pixel 200.
  EXPECT_EQ(plain.CalcPosValue(10), 200);
  EXPECT_NEAR(plain.CalcPosPoint(200), 10, 1e-12);
}

TEST(AxisScale, ZeroRangeGivesCentreAndMinimum) {
  for (bool log : {false, true}) {
    const AxisScale s = Scale(5, 5, true, false, log, log);
    // A zero range draws 5 at the centre and reads pixel 150 as the minimum, 5.
    EXPECT_EQ(s.CalcPosValue(5), 200);
    EXPECT_EQ(s.CalcPosPoint(150), 5);
    EXPECT_EQ(s.ValueToPixelLength(3), 0);
  }
}

TEST(AxisScale, ValueToPixelLength) {
  const AxisScale linear = Scale(0, 50, true, false);
  const AxisScale linlog = Scale(0, 1000, false, false, true, true, 1.0 / 9);
  const AxisScale plain = Scale(1, std::exp(4.0), true, false, true, false);
  for (const AxisScale* s : {&linear, &linlog, &plain}) {
    EXPECT_EQ(s->ValueToPixelLength(-3), 0);
    EXPECT_EQ(s->ValueToPixelLength(0), 0);
  }
  // 10 of a range 50 wide, drawn over 200 pixels, gives 40.
  EXPECT_EQ(linear.ValueToPixelLength(10), 40);
  EXPECT_EQ(linlog.ValueToPixelLength(10), static_cast<int>(std::lround(ValueToLinLog(10, 1.0 / 9) * linlog.LogScale)));
  // The value e spans one of four natural-log units, so it takes a quarter of the 200 pixels.
  EXPECT_EQ(plain.ValueToPixelLength(std::exp(1.0)), 50);
}

TEST(AxisScale, HugeAndInvalidValuesStayInTheIntegerRange) {
  const AxisScale s = Scale(0, 1e-300, true, false);
  // The ratio 1e300 / 1e-300 is out of double range, yet the pixel stays within a hundred million.
  EXPECT_LE(std::abs(s.CalcPosValue(1e300)), 100000000);
  const AxisScale linlog = Scale(-1, 1, false, false, true, true, 1.0 / 9);
  // NaN lands at 300, the minimum end of this vertical axis.
  EXPECT_EQ(linlog.CalcPosValue(std::nan("")), 300);
}

}  // namespace
}  // namespace halvex
