// Cell values, half-space value and the colour scale in its three modes.

#include <gtest/gtest.h>

#include <cmath>

#include "views/section_fixtures.h"

namespace halvex::test {
namespace {

// The palette holds its own index, so a colour names its palette position.
void UseIndexPalette(ModelSectionData& s) {
  // FPaletteSteps + 1 entries, each holding its own index, so ValueToColor returns the palette
  // index itself.
  s.FPalette = arofintM(static_cast<std::size_t>(s.FPaletteSteps + 1), 0);
  for (int i = 0; i <= s.FPaletteSteps; ++i) s.FPalette[i] = i;
}

TEST(ModelSectionValues, OverlayShowsTheModelWhereItHoldsTheHalfSpace) {
  ModelSectionData s;
  InstallFlatModel(s, 1.0);
  s.FLayers[0][0][0] = 7.0;
  s.FLayers[0][1][0] = 1.0;
  EXPECT_EQ(s.CellValue(1, 0), 1.0) << "one layer: layer 0 whatever it holds";
  s.AddLayer();
  EXPECT_EQ(s.FCurrentLayer, 1);
  EXPECT_EQ(s.FLayerOrder, (arofintM{1, 0}));
  // Layer 1 is now current and first in the order, and its cells hold the half-space 1.0 except
  // (1,1). So CellValue shows layer 1 where it differs and layer 0 elsewhere: (0,0) reads 7, (1,1)
  // reads 3 and (0,1) reads 1.
  s.FLayers[1][1][1] = 3.0;
  EXPECT_EQ(s.CellValue(0, 0), 7.0);
  EXPECT_EQ(s.CellValue(1, 1), 3.0);
  ararofdoubleM grid;
  // GetModelGrid fills the grid with the same combined values as CellValue.
  s.GetModelGrid(grid);
  EXPECT_EQ(grid[0][0], 7.0);
  EXPECT_EQ(grid[1][1], 3.0);
  EXPECT_EQ(grid[0][1], 1.0);
}

TEST(ModelSectionValues, SetCellValueClampsAndWidensFixedLimits) {
  ModelSectionData s;
  InstallFlatModel(s);
  double v = 2e5;
  // 2e5 is clamped to 1e5 and written back through the reference. True means the cell changed.
  EXPECT_TRUE(s.SetCellValue(0, 0, v));
  EXPECT_EQ(v, 100000.0);
  EXPECT_EQ(s.FLayers[0][0][0], 100000.0);
  v = 3e5;
  EXPECT_FALSE(s.SetCellValue(0, 0, v)) << "already at the upper bound";

  struct Case {
    TComplexD limits;
    double value;
    TComplexD expected;
  };
  // A fixed cell's limits widen to take in the new value: 7 above {2,5} gives {2,7} and -3 below
  // {0,0} gives {-3,0}, while 3 inside {2,5} leaves it unchanged.
  const Case cases[] = {{{2, 5}, 7, {2, 7}}, {{0, 0}, -3, {-3, 0}}, {{0, 0}, 4, {0, 4}},
                        {{2, 5}, 3, {2, 5}}};
  for (const Case& c : cases) {
    s.FFixed[1][1] = 1;
    s.FLimits[1][1] = c.limits;
    double value = c.value;
    s.SetCellValue(1, 1, value);
    EXPECT_EQ(s.FLimits[1][1], c.expected) << c.value;
  }
  s.FFixed[0][1] = 0;
  v = 9.0;
  s.SetCellValue(0, 1, v);
  EXPECT_EQ(s.FLimits[0][1], TComplexD{}) << "a free cell keeps no limits";
}

TEST(ModelSectionValues, SetHalfSpaceValueReplacesItInEveryLayer) {
  ModelSectionData s;
  InstallFlatModel(s);
  s.FLayers[0][0][0] = 0.3;
  s.AddLayer();
  s.FScaleMin = 0.02;
  s.FScaleMax = 0.5;
  int events = 0;
  s.OnAfterChangingParameter = [&] { ++events; };
  // Cells still holding the old half-space value change in every layer, and the edited 0.3 stays.
  // The scale minimum drops to 0.01 to take in the new value, the maximum stays, and the callback
  // fires once.
  s.SetHalfSpaceValue(0.01);
  EXPECT_EQ(s.FLayers[0][0][0], 0.3);
  EXPECT_EQ(s.FLayers[0][1][1], 0.01);
  EXPECT_EQ(s.FLayers[1][0][0], 0.01);
  EXPECT_EQ(s.FScaleMin, 0.01);
  EXPECT_EQ(s.FScaleMax, 0.5);
  EXPECT_EQ(events, 1);
  s.FPreviewMode = true;
  s.SetHalfSpaceValue(4.0);
  EXPECT_EQ(s.FHalfSpaceValue, 0.01) << "a preview is read-only";
}

TEST(ModelSectionScale, SetScaleModes) {
  ModelSectionData s;
  s.FHalfSpaceValue = 2.0;
  // Mode 0 spreads the scale around the half-space by the factor: 2.0 / 10 = 0.2 and 2.0 * 10 =
  // 20.
  s.SetScale(0, 0, 0, 10.0);
  EXPECT_EQ(s.FScaleMin, 0.2);
  EXPECT_EQ(s.FScaleMax, 20.0);
  s.SetScale(1, 5.0, 5.0, 0);
  EXPECT_EQ(s.FScaleMax, 20.0) << "an empty range is refused";
  // Mode 1 sets the limits directly, clamped to ±1e5.
  s.SetScale(1, -3e5, 3e5, 0);
  EXPECT_EQ(s.FScaleMin, -100000.0);
  EXPECT_EQ(s.FScaleMax, 100000.0);
  s.FScaleMode = ScaleMode::Logarithmic;
  s.SetScale(1, 0.0, 1.0, 0);
  EXPECT_EQ(s.FScaleMin, -100000.0) << "a logarithmic scale needs a positive minimum";
  // An unknown mode leaves the scale untouched.
  s.SetScale(7, 1.0, 2.0, 3.0);
  EXPECT_EQ(s.FScaleMin, -100000.0);
}

TEST(ModelSectionScale, SymLogConstantThreeDecadesBelowTheLargerLimit) {
  struct Case {
    double min, max, c;
  };
  // The larger absolute limit 100 gives 0.1 and 0.1 gives 1e-4. The -2000..5 case expects 10, not
  // 2, and a zero range expects 1e-103.
  const Case cases[] = {{-100, 100, 0.1}, {0.001, 0.1, 1e-4}, {0, 0, 1e-103}, {-2000, 5, 10}};
  for (const Case& c : cases) {
    ModelSectionData s;
    s.FScaleMin = c.min;
    s.FScaleMax = c.max;
    s.ComputeSymLogC();
    EXPECT_NEAR(s.FSymLogC / c.c, 1.0, 1e-12) << c.min << ".." << c.max;
  }
}

TEST(ModelSectionScale, ValueToPaletteIndexInEveryMode) {
  struct Case {
    std::uint8_t mode;
    double min, max, value;
    int index;
  };
  // Linear counts down from the maximum: round(250 * (max - v) / (max - min)), half to even,
  // clamped to 0..250, so 124.5 gives 125.5 and then 126. Logarithmic does the same on log10: 0.01
  // lies halfway between 0.001 and 0.1, giving 125. A non-positive value gives 250, and a
  // non-positive minimum gives 0. Signed-log with C = 0.1 maps 1 to 250 * (log 1001 - log 11) / (2
  // log 1001) ≈ 81.6, which rounds to 82. An unknown mode gives 0.
  const Case cases[] = {
      {ScaleMode::Linear, 0, 250, 0, 250},
      {ScaleMode::Linear, 0, 250, 250, 0},
      {ScaleMode::Linear, 0, 250, 124.5, 126},  // 125.5 rounds to the even 126
      {ScaleMode::Linear, 0, 250, 125.5, 124},  // 124.5 rounds to the even 124
      {ScaleMode::Linear, 0, 250, 1e9, 0},
      {ScaleMode::Linear, 0, 250, -1e9, 250},
      {ScaleMode::Linear, 5, 5, 5, 0},  // empty range
      {ScaleMode::Logarithmic, 0.001, 0.1, 0.01, 125},
      {ScaleMode::Logarithmic, 0.001, 0.1, 0.1, 0},
      {ScaleMode::Logarithmic, 0.001, 0.1, -4, 250},
      {ScaleMode::Logarithmic, -1, 0.1, 0.05, 0},  // no positive minimum
      {ScaleMode::SignedLogarithmic, -100, 100, 0, 125},
      {ScaleMode::SignedLogarithmic, -100, 100, -100, 250},
      {ScaleMode::SignedLogarithmic, -100, 100, 1, 82},  // (log 1001 - log 11) / (2 log 1001)
      {9, -100, 100, -50, 0},
  };
  for (const Case& c : cases) {
    ModelSectionData s;
    UseIndexPalette(s);
    s.FScaleMode = c.mode;
    s.FScaleMin = c.min;
    s.FScaleMax = c.max;
    // The constant is computed for every case, so the signed-log rows use the one for their range.
    s.ComputeSymLogC();
    EXPECT_EQ(s.ValueToColor(c.value), static_cast<std::uint32_t>(c.index))
        << int(c.mode) << " " << c.value;
  }
  ModelSectionData s;
  UseIndexPalette(s);
  // A NaN value maps to index 0.
  EXPECT_EQ(s.ValueToColor(NAN), 0u);
}

TEST(ModelSectionScale, DefaultPaletteRunsFromMaximumToMinimumColour) {
  ModelSectionData s;
  // The default palette runs from red at index 0 to blue at index 250, and 100 and -100 land on
  // these two ends.
  ASSERT_EQ(s.FPalette.Length(), 251);
  EXPECT_EQ(s.FPalette[0], 0xFF0000);
  EXPECT_EQ(s.FPalette[250], 0x0000FF);
  EXPECT_EQ(s.ValueToColor(100.0), 0xFF0000u);
  EXPECT_EQ(s.ValueToColor(-100.0), 0x0000FFu);
}

TEST(ModelSectionScale, ScaleDistancePercent) {
  struct Case {
    std::uint8_t mode;
    double min, max, a, b, percent;
  };
  // Distances are shares of the scale in the mode's units. Linear 10..30 of 0..100 gives 20.
  // Values past a limit are clamped, so 200..300 gives 0 and -50..50 counts only 0..50.
  // 0.001..0.01 is one of two decades, giving 50. The signed-log 0..100 span is half the scale. An
  // unknown mode gives 0.
  const Case cases[] = {
      {ScaleMode::Linear, 0, 100, 10, 30, 20},
      {ScaleMode::Linear, 0, 100, 200, 300, 0},  // both beyond the maximum
      {ScaleMode::Linear, 0, 100, -50, 50, 50},
      {ScaleMode::Logarithmic, 0.001, 0.1, 0.001, 0.01, 50},
      {ScaleMode::SignedLogarithmic, -100, 100, -100, 100, 100},
      {ScaleMode::SignedLogarithmic, -100, 100, 0, 100, 50},
      {5, -100, 100, 0, 100, 0},
  };
  for (const Case& c : cases) {
    ModelSectionData s;
    s.FScaleMode = c.mode;
    s.FScaleMin = c.min;
    s.FScaleMax = c.max;
    s.ComputeSymLogC();
    EXPECT_NEAR(s.ScaleDistancePercent(c.a, c.b), c.percent, 1e-9) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace halvex::test
