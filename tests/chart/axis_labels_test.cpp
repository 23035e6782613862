/*
 * Tests label and minor-tick generation from an AxisScale and AxisLabelRules, along with
 * FormatFloat's picture formats and ZeroLabelText. Helpers let AdjustMaxMin settle the limits and
 * the LinLog constant. They then build a vertical scale with the minimum at pixel 410 and the
 * maximum at pixel 10. LinLog axes get labels at signed decades and at zero, plain logarithmic
 * axes at decades, and linear axes at multiples of a step fitted to the axis length.
 */
#include "chart/scale/axis_labels.h"

#include <gtest/gtest.h>

#include "chart/scale/axis_limits.h"
#include "chart/scale/format_float.h"
#include "chart/scale/linlog.h"

namespace halvex {
namespace {

// With this format, FormatFloat writes 1000 as "10e3" and 0.01 as "10e-2".
const QString kLogFormat = QStringLiteral("0\"0\"e-0");

AxisScale VerticalScale(const AxisLimitFields& a) {
  AxisScale s;
  s.IMinimum = a.IMinimum;
  s.IMaximum = a.IMaximum;
  s.IStartPos = 10;
  s.IEndPos = 410;
  s.Horizontal = false;
  s.Logarithmic = a.Logarithmic;
  s.LinLog = a.LinLogActive;
  s.C = a.LinLogConstant;
  s.Recompute();
  return s;
}

AxisScale LinLogAxis(double dataMin, double dataMax, int decShift, bool rounded) {
  AxisLimitFields a;
  a.Logarithmic = true;
  a.DecShift = decShift;
  a.RoundedLimits = rounded;
  AdjustMaxMin(a, {true, dataMin, dataMax}, false);
  return VerticalScale(a);
}

struct Expected {
  double value;
  const char* text;
};

void ExpectLabels(const std::vector<AxisLabel>& labels, std::initializer_list<Expected> expected) {
  ASSERT_EQ(labels.size(), expected.size());
  std::size_t i = 0;
  for (const Expected& e : expected) {
    EXPECT_DOUBLE_EQ(labels[i].Value, e.value) << i;
    // Texts pass through ZeroLabelText first, so the log format's "00e0" for zero compares as "0".
    EXPECT_EQ(ZeroLabelText(labels[i].Text).toStdString(), e.text) << i;
    ++i;
  }
}

TEST(AxisLabels, LinLogDecadesWithTheLogFormat) {
  AxisLabelRules rules;
  rules.Format = kLogFormat;
  const AxisScale s = LinLogAxis(-500, 2000, 3, false);
  const auto labels = AxisLabels(s, rules);
  // The unrounded limits -500..2000 keep only the decades inside them, from -100 to 1000.
  ExpectLabels(labels, {{-100, "-10e2"}, {-10, "-10e1"}, {-1, "-10e0"}, {0, "0"}, {1, "10e0"},
                        {10, "10e1"}, {100, "10e2"}, {1000, "10e3"}});
  for (const AxisLabel& l : labels) EXPECT_DOUBLE_EQ(l.Position, s.CalcPosValueF(l.Value));
  for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_LT(labels[i].Position, labels[i - 1].Position);
}

TEST(AxisLabels, DecShiftOneWidensTheLinearZone) {
  AxisLabelRules rules;
  // Over -50..500 only 0 and 100 get labels, with none at 1 or 10; rounding the limits to
  // -100..1000 adds both ends.
  ExpectLabels(AxisLabels(LinLogAxis(-50, 500, 1, false), rules), {{0, "0"}, {100, "100"}});
  ExpectLabels(AxisLabels(LinLogAxis(-50, 500, 1, true), rules),
               {{-100, "-100"}, {0, "0"}, {100, "100"}, {1000, "1000"}});
}

TEST(AxisLabels, NoLabelsWhenTheLoopCannotStart) {
  AxisLabelRules rules;
  EXPECT_TRUE(AxisLabels(LinLogAxis(0, 0, 3, false), rules).empty());
  AxisScale huge = LinLogAxis(0, 1e301, 3, false);
  EXPECT_TRUE(AxisLabels(huge, rules).empty());
  rules.LogarithmicBase = 1;
  EXPECT_TRUE(AxisLabels(LinLogAxis(-5, 5, 3, false), rules).empty());
}

TEST(AxisLabels, PlainLogarithmicDecades) {
  AxisLimitFields a;
  a.Logarithmic = true;
  AdjustMaxMin(a, {true, 3, 2000}, false);
  ExpectLabels(AxisLabels(VerticalScale(a), AxisLabelRules{}), {{10, "10"}, {100, "100"}, {1000, "1000"}});
}

TEST(AxisLabels, DisplayOffsetMovesLinearLabels) {
  AxisLimitFields a;
  AdjustMaxMin(a, {true, 0, 500}, false);
  AxisLabelRules rules;
  rules.Increment = 100;
  rules.DisplayOffset = 1000;
  const AxisScale s = VerticalScale(a);
  const auto labels = AxisLabels(s, rules);
  // The offset changes only the text: Value stays in 0..500 while the labels read 1000..1500.
  ExpectLabels(labels, {{0, "1000"}, {100, "1100"}, {200, "1200"}, {300, "1300"}, {400, "1400"}, {500, "1500"}});
  EXPECT_EQ(labels.front().Position, 410);
  EXPECT_EQ(labels.back().Position, 10);
}

TEST(AxisLabels, DisplayOffsetIsNotAppliedOnLogarithmicAxes) {
  AxisLabelRules rules;
  rules.DisplayOffset = 1000;
  ExpectLabels(AxisLabels(LinLogAxis(-50, 500, 1, false), rules), {{0, "0"}, {100, "100"}});
}

TEST(AxisLabels, LinearStepFitsTheLabelsAlongTheAxis) {
  AxisLabelRules rules;
  rules.LabelExtent = [](const QString&) { return 30.0; };
  EXPECT_DOUBLE_EQ(LinearLabelStep(0, 1000, 400, rules), 100);  // 10 labels of 30 px fit, 20 do not
  // Over 90 pixels the step grows to 500, since three labels of 30 pixels just fit.
  EXPECT_DOUBLE_EQ(LinearLabelStep(0, 1000, 90, rules), 500);
  rules.Increment = 30;  // an explicit increment grows by 1-2-5 multiples
  // From 30 the step goes to 60, then 150: 17 labels at a step of 60 need 510 pixels, while 7
  // labels at 150 need 210.
  EXPECT_DOUBLE_EQ(LinearLabelStep(0, 1000, 400, rules), 150);
  EXPECT_DOUBLE_EQ(LinearLabelStep(0, 1000, 4000, rules), 30);
  EXPECT_EQ(LinearLabelStep(5, 5, 400, rules), 0);
}

TEST(MinorTicks, LinLogDecadesAndLinearZone) {
  const AxisScale s = LinLogAxis(0, 100, 2, false);  // c = 1/9, labels 0, 1, 10, 100
  AxisLabelRules rules;
  const auto ticks = MinorTickValues(s, AxisLabels(s, rules), 8, rules);
  ASSERT_EQ(ticks.size(), 24u);
  for (int k = 1; k <= 8; ++k) {
    // In the linear zone the ticks are even steps of 1/9; between decades they fall on 2..9 and
    // 20..90.
    EXPECT_NEAR(ticks[static_cast<std::size_t>(k - 1)], k / 9.0, 1e-12);
    EXPECT_NEAR(ticks[static_cast<std::size_t>(k + 7)], 1.0 + k * 9.0 / 9, 1e-12);  // 2..9
    EXPECT_NEAR(ticks[static_cast<std::size_t>(k + 15)], (k + 1) * 10.0, 1e-9);     // 20..90
  }
}

TEST(MinorTicks, LinearTicksAroundTheLabels) {
  AxisLimitFields a;
  AdjustMaxMin(a, {true, -5, 25}, false);
  AxisLabelRules rules;
  rules.Increment = 10;
  const AxisScale s = VerticalScale(a);
  const auto ticks = MinorTickValues(s, AxisLabels(s, rules), 1, rules);
  // One minor tick halves each step of 10, reaching out to the limits -5 and 25.
  EXPECT_EQ(ticks, (std::vector<double>{-5, 5, 15, 25}));
}

TEST(FormatFloat, PictureFormats) {
  // Rounding -0.0001 to three places drops the sign, and 99999 at one decimal carries to 1.0E+05.
  // A leading "#" leaves out the zero of 0.5. A ";" splits the positive, negative and zero
  // sections, and the negative section is written without a minus, so -1.25 shows as (1.3).
  struct Case {
    const char* format;
    double value;
    const char* text;
  } const cases[] = {
      {"##0.###", 1500, "1500"},     {"##0.###", 0.25, "0.25"},   {"##0.###", -0.0001, "0"},
      {"##0.###", -2.5, "-2.5"},     {"0\"0\"e-0", 1000, "10e3"}, {"0\"0\"e-0", 0.01, "10e-2"},
      {"0\"0\"e-0", 0, "00e0"},      {"0\"0\"e-0", -100, "-10e2"}, {"0.00", 3, "3.00"},
      {"#,##0", 1234567, "1,234,567"}, {"0.0E+00", 12345, "1.2E+04"}, {"0.0E+00", 99999, "1.0E+05"},
      {"#.##", 0.5, ".5"},           {"0.0;(0.0);zero", -1.25, "(1.3)"}, {"0.0;(0.0);zero", 0, "zero"},
      {"'x='0", 7, "x=7"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(FormatFloat(QString::fromUtf8(k.format), k.value).toStdString(), k.text) << k.format << " " << k.value;
  }
}

TEST(ZeroLabelText, ZeroLinesBecomePlainZero) {
  // Each line that reads as zero becomes "0", so "0,0\n12" keeps its second line; other text
  // passes through unchanged.
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {{"00e0", "0"}, {"0.000", "0"}, {"-0", "0"}, {"10e0", "10e0"},
                     {"0,0\n12", "0\n12"}, {"depth", "depth"}, {"", ""}};
  for (const Case& k : cases) EXPECT_EQ(ZeroLabelText(QString::fromUtf8(k.in)).toStdString(), k.out) << k.in;
}

}  // namespace
}  // namespace halvex
