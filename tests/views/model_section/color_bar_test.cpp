// The colour bar's ticks, labels, cursor marker and picking.

#include <gtest/gtest.h>

#include <cmath>

#include "views/section_fixtures.h"
#include "views/section_data/color_bar_ticks.h"

namespace halvex::test {
namespace {

// With 300 pixels and 10-pixel labels, 21 labels fill 210 pixels. Running from 0 to 100 at steps
// of 5 gives those 21.
TEST(ColorBarTicks, LinearSearchSettlesOnAboutSeventyPercentFill) {
  const arofdoubleM ticks = ColorBarTickCount(300, 10, 0.0, 100.0);
  ASSERT_EQ(ticks.Length(), 21);
  for (int i = 0; i < 21; ++i) EXPECT_NEAR(ticks[i], 5.0 * i, 1e-9);

  // The bar starts at row 10, and 300 / 20 = 15 pixels separate the ticks. Labels run down from
  // the maximum of 100 at the top. Each label's top is half its 10-pixel height above its row, and
  // every tick after the first has a minor tick.
  const DynArray<ColorBarTick> axis =
      ColorBarAxisTicks(10, 300, 10, 100.0, 0.0, ScaleMode::Linear, 1.0);
  ASSERT_EQ(axis.Length(), 21);
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(axis[i].Label, std::to_string(100 - 5 * i));
    EXPECT_TRUE(axis[i].LabelShown) << i;
    EXPECT_EQ(axis[i].Row, 10 + 15 * i);
    EXPECT_EQ(axis[i].LabelTop, 5 + 15 * i);
    EXPECT_EQ(axis[i].HasMinor, i > 0);
  }
  EXPECT_EQ(axis[1].MinorRow, 18) << "halfway 10..25 rounds 17.5 to even";
}

// Two decades from 0.1 down to 0.001 over 20 steps give a tick every tenth of a decade.
TEST(ColorBarTicks, LogarithmicScaleTicksByTenthsOfADecade) {
  const DynArray<ColorBarTick> axis =
      ColorBarAxisTicks(0, 300, 10, 0.1, 0.001, ScaleMode::Logarithmic, 1.0);
  ASSERT_EQ(axis.Length(), 21);
  for (int i = 0; i < 21; ++i) {
    EXPECT_NEAR(std::log10(axis[i].Value), -1.0 - 0.1 * i, 1e-9);
  }
  EXPECT_EQ(axis[0].Label, "0.10");
  // The last label keeps the decimals of the one before it.
  EXPECT_EQ(axis[20].Label, "0.0010");
}

// A bar from row 0 to 300 has its middle at row 150. Ticks mirror there in both value and row.
TEST(ColorBarTicks, SignedLogarithmicTicksAreSymmetric) {
  const DynArray<ColorBarTick> axis =
      ColorBarAxisTicks(0, 300, 10, 100.0, -100.0, ScaleMode::SignedLogarithmic, 0.1);
  const int n = axis.Length();
  ASSERT_GT(n, 2);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(axis[i].Value, -axis[n - 1 - i].Value, 1e-9);
    EXPECT_EQ(axis[i].Row - 150, 150 - axis[n - 1 - i].Row);
    EXPECT_LE(std::fabs(axis[i].Value), 100.0);
  }
}

// A 25-pixel bar leaves a single tick at the middle value of 50. An empty or infinite range gives
// no ticks, a reversed range counts like a forward one, and mode 7 yields nothing.
TEST(ColorBarTicks, DegenerateBars) {
  EXPECT_EQ(ColorBarTickCount(25, 10, 0.0, 100.0), arofdoubleM{50.0}) << "room for < 3 labels";
  EXPECT_TRUE(ColorBarTickCount(300, 10, 4.0, 4.0).empty());
  EXPECT_TRUE(ColorBarTickCount(300, 10, 0.0, INFINITY).empty());
  EXPECT_EQ(ColorBarTickCount(300, 10, 100.0, 0.0).Length(), 21) << "a reversed scale";
  EXPECT_TRUE(ColorBarAxisTicks(0, 300, 10, 1, 0, 7, 1.0).empty()) << "unknown mode";
}

// Decimals depend on the value and the next tick. The cases show that FixedText drops the sign of
// a zero result, turning -0.0 into "0" and -0.001 into "0.0".
TEST(ColorBarTicks, LabelDecimals) {
  struct Case {
    double value, next;
    int decimals;
  };
  const Case cases[] = {{0.2, 0.4, 1}, {0.6, 0.4, 1}, {100, 200, 0}, {0, 5, 0},
                        {0.3, 0.2, 1}, {2.5, 2.0, 1}, {0.001, 0.00125, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(TickDecimals(c.value, c.next), c.decimals) << c.value << " " << c.next;
  }
  struct Text {
    double value;
    int decimals;
    const char* text;
  };
  const Text texts[] = {{0.5, 1, "0.5"},     {1.0, 1, "1.0"},   {-0.25, 2, "-0.25"},
                        {0.0794, 2, "0.08"}, {-0.0, 0, "0"},    {-0.001, 1, "0.0"},
                        {1234.5, 0, "1234"}, {0.001, 3, "0.001"}};
  for (const Text& t : texts) EXPECT_EQ(FixedText(t.value, t.decimals), t.text) << t.value;
}

// A minimum of -1 leaves no positive start for a logarithmic axis. Building the axis then switches
// the mode to signed logarithmic.
TEST(ColorBarTicks, LogarithmicScaleWithoutPositiveMinimumTurnsSigned) {
  ModelSectionData s;
  s.FScaleMode = ScaleMode::Logarithmic;
  s.FScaleMin = -1.0;
  s.FScaleMax = 10.0;
  s.ComputeSymLogC();
  EXPECT_FALSE(s.ColorBarAxis(0, 300, 10).empty());
  EXPECT_EQ(s.FScaleMode, ScaleMode::SignedLogarithmic);
}

// The bar runs from row 10 to row 310. A value of 50 lands at row 160, with its tip one row above.
// At either end, or beyond the range, the marker clamps and AtEnd is set, and at the top the tip
// stays on row 10.
TEST(ColorBarMarkerTest, MarkerRowAndEnds) {
  struct Case {
    double value;
    int row, tip;
    bool atEnd;
  };
  const Case cases[] = {
      {50, 160, 159, false}, {100, 10, 10, true}, {1e6, 10, 10, true},
      {0, 310, 309, true},   {-5, 310, 309, true},
  };
  for (const Case& c : cases) {
    ModelSectionData s;
    s.FScaleMin = 0.0;
    s.FScaleMax = 100.0;
    s.FCursorValue = c.value;
    const ColorBarMarker m = s.ColorBarMarkerAt(10, 310);
    EXPECT_EQ(m.Row, c.row) << c.value;
    EXPECT_EQ(m.TipRow, c.tip) << c.value;
    EXPECT_EQ(m.AtEnd, c.atEnd) << c.value;
  }
  // On a logarithmic scale, the cursor value -2 is replaced by the minimum 0.001, which sits at
  // the bottom row.
  ModelSectionData log;
  log.FScaleMode = ScaleMode::Logarithmic;
  log.FScaleMin = 0.001;
  log.FScaleMax = 0.1;
  log.FCursorValue = -2.0;
  EXPECT_EQ(log.ColorBarMarkerAt(10, 310).Row, 310);
  EXPECT_EQ(log.FCursorValue, 0.001) << "a non-positive cursor value becomes the minimum";
}

// The top and bottom rows give the maximum and minimum in all three modes. On a log scale the
// middle row 160 gives 0.01, the midpoint in decades of 0.001 and 0.1.
TEST(ColorBarMarkerTest, PickingAtTheEndsGivesTheLimits) {
  for (std::uint8_t mode : {ScaleMode::Linear, ScaleMode::Logarithmic,
                            ScaleMode::SignedLogarithmic}) {
    ModelSectionData s;
    s.FScaleMode = mode;
    s.FScaleMin = 0.001;
    s.FScaleMax = 0.1;
    s.ComputeSymLogC();
    s.ColorBarPickValue(10, 10, 310);
    EXPECT_NEAR(s.FCursorValue, 0.1, 1e-12) << int(mode);
    s.ColorBarPickValue(310, 10, 310);
    EXPECT_NEAR(s.FCursorValue, 0.001, 1e-12) << int(mode);
  }
  ModelSectionData s;
  s.FScaleMode = ScaleMode::Logarithmic;
  s.FScaleMin = 0.001;
  s.FScaleMax = 0.1;
  s.ColorBarPickValue(160, 10, 310);
  EXPECT_NEAR(s.FCursorValue, 0.01, 1e-12);
  // Mode 4 is unknown, so picking leaves the cursor value unchanged.
  s.FScaleMode = 4;
  s.ColorBarPickValue(10, 10, 310);
  EXPECT_NEAR(s.FCursorValue, 0.01, 1e-12) << "an unknown mode keeps the value";
}

// The cases show the shown precision: 5.5 keeps a decimal, while 123.6 prints as "124" and 10.5 as
// "10".
TEST(ColorBarMarkerTest, CursorValueText) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{5.5, "5.5"}, {0.01, "0.01"}, {3.0, "3"}, {123.6, "124"},
                        {10.5, "10"}, {-250.0, "-250"}};
  for (const Case& c : cases) {
    ModelSectionData s;
    s.FCursorValue = c.value;
    EXPECT_EQ(s.CursorValueText(), c.text) << c.value;
  }
}

}  // namespace
}  // namespace halvex::test
