#include "chart/scale/axis_limits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvex {
namespace {

AxisLimitFields LogAxis(bool rounded = false, int decShift = 3) {
  AxisLimitFields a;
  a.Logarithmic = true;
  a.RoundedLimits = rounded;
  a.DecShift = decShift;
  return a;
}

TEST(AdjustMaxMin, LinLogLimitsAndConstants) {
  struct Case {
    const char* name;
    AxisLimitFields axis;
    double dataMin, dataMax;
    double min, max, c;
  } const cases[] = {
      {"signed data", LogAxis(), -500, 2000, -500, 2000, 1.0 / 9},
      {"signed data rounded", LogAxis(true), -500, 2000, -1000, 10000, 10.0 / 9},
      {"zero width at zero", LogAxis(), 0, 0, 0, 0, 1.0},
      {"all negative", LogAxis(), -300, -2, -300, -2, 1e-5 / 9},
      {"dec shift 1", LogAxis(false, 1), -50, 500, -50, 500, 100.0 / 9},
      {"dec shift 1 rounded", LogAxis(true, 1), -50, 500, -100, 1000, 100.0 / 9},
      {"positive from zero", LogAxis(true), 0, 0.03, 0, 0.1, 1e-4 / 9},
  };
  for (const Case& k : cases) {
    AxisLimitFields a = k.axis;
    AdjustMaxMin(a, {true, k.dataMin, k.dataMax}, false);
    EXPECT_TRUE(a.LinLogActive) << k.name;
    EXPECT_DOUBLE_EQ(a.IMinimum, k.min) << k.name;
    EXPECT_DOUBLE_EQ(a.IMaximum, k.max) << k.name;
    EXPECT_DOUBLE_EQ(a.Minimum, k.min) << k.name;
    EXPECT_DOUBLE_EQ(a.Maximum, k.max) << k.name;
    EXPECT_NEAR(a.LinLogConstant, k.c, k.c * 1e-12) << k.name;
  }
}

TEST(AdjustMaxMin, PlainLogarithmicRoundedLimits) {
  struct Case {
    double dataMin, dataMax, base, min, max;
  } const cases[] = {
      {5, 500, 10, 1, 1000},
      {10, 10, 10, 1, 100},  // equal rounded limits are pushed a decade apart
      {3, 20, 2, 2, 32},
  };
  for (const Case& k : cases) {
    AxisLimitFields a = LogAxis(true);
    a.LogarithmicBase = k.base;
    AdjustMaxMin(a, {true, k.dataMin, k.dataMax}, false);
    EXPECT_FALSE(a.LinLogActive);
    EXPECT_DOUBLE_EQ(a.IMinimum, k.min) << k.dataMin;
    EXPECT_DOUBLE_EQ(a.IMaximum, k.max) << k.dataMax;
  }
}

TEST(AdjustMaxMin, LinearRoundedLimitsFollowTheIncrement) {
  AxisLimitFields a;
  a.RoundedLimits = true;
  a.Increment = 50;
  AdjustMaxMin(a, {true, -12, 101}, false);
  EXPECT_EQ(a.IMinimum, -50);
  EXPECT_EQ(a.IMaximum, 150);
  a.Increment = 0;  // no increment: the data limits stay
  AdjustMaxMin(a, {true, -12, 101}, false);
  EXPECT_EQ(a.IMinimum, -12);
  EXPECT_EQ(a.IMaximum, 101);
  EXPECT_FALSE(a.LinLogActive);  // never decided on a linear axis
}

TEST(AdjustMaxMin, MinDecSetsTheLinearZone) {
  AxisLimitFields a = LogAxis();
  a.MinDecEnabled = true;
  a.MinDec = 0.4;  // rounds to the decade 1 (log10 0.4 = -0.40)
  AdjustMaxMin(a, {true, -10, 2000}, false);
  EXPECT_NEAR(a.LinLogConstant, 1.0 / 9, 1e-15);

  a.MinDec = 0;  // unset: a hundredth of the largest limit
  AdjustMaxMin(a, {true, -10, 2000}, false);
  EXPECT_EQ(a.MinDec, 20);
  EXPECT_NEAR(a.LinLogConstant, 10.0 / 9, 1e-14);

  a.MinDec = 1e6;  // beyond the limits: the decade of the largest limit
  AdjustMaxMin(a, {true, -10, 2000}, false);
  EXPECT_NEAR(a.LinLogConstant, 1000.0 / 9, 1e-12);
}

TEST(AdjustMaxMin, ZoomedKeepsLimitsAndLinLogState) {
  AxisLimitFields a = LogAxis();
  AdjustMaxMin(a, {true, -500, 2000}, false);
  // A zoom into the positive part fixes the limits, as a zoom rectangle does.
  a.Automatic = a.AutomaticMinimum = a.AutomaticMaximum = false;
  a.Minimum = 10;
  a.Maximum = 100;
  AdjustMaxMin(a, {true, -500, 2000}, true);
  EXPECT_TRUE(a.LinLogActive);
  EXPECT_NEAR(a.LinLogConstant, 1.0 / 9, 1e-15);
  EXPECT_EQ(a.IMinimum, 10);
  EXPECT_EQ(a.IMaximum, 100);
  a.Automatic = a.AutomaticMinimum = a.AutomaticMaximum = true;
  AdjustMaxMin(a, {true, -500, 2000}, false);  // restored: decided anew
  EXPECT_EQ(a.IMinimum, -500);
}

// An axis the zoom left automatic (a chart following another's horizontal
// zoom) follows its data on the zoomed chart too.
TEST(AdjustMaxMin, AnAutomaticAxisOfAZoomedChartFollowsItsData) {
  AxisLimitFields a;
  a.Automatic = a.AutomaticMinimum = a.AutomaticMaximum = true;
  a.Minimum = -140;
  a.Maximum = 180;
  AdjustMaxMin(a, {true, -0.6, 0.6}, true);
  EXPECT_LE(a.IMinimum, -0.6);
  EXPECT_GE(a.IMaximum, 0.6);
  EXPECT_LT(a.IMaximum - a.IMinimum, 2);
}

TEST(AdjustMaxMin, FixedAndStoredLimits) {
  AxisLimitFields a;
  a.Automatic = false;
  a.AutomaticMinimum = true;
  a.AutomaticMaximum = false;
  a.Maximum = 7;
  AdjustMaxMin(a, {true, 1, 3}, false);
  EXPECT_EQ(a.IMinimum, 1);
  EXPECT_EQ(a.IMaximum, 7);

  a.UseStoredLimits = true;
  a.StoredMinimum = -4;
  a.StoredMaximum = 99;  // not taken: the maximum is not automatic
  AdjustMaxMin(a, {true, 1, 3}, false);
  EXPECT_EQ(a.IMinimum, -4);
  EXPECT_EQ(a.IMaximum, 7);
}

}  // namespace
}  // namespace halvex
