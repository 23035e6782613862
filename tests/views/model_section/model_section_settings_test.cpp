// The settings line: the line of a new section, round trip, damaged lines.

#include <gtest/gtest.h>

#include "views/section_fixtures.h"

namespace halvex::test {
namespace {

// The 21 fields a default ModelSectionData writes, each after one space; the last two are scale
// mode 0 and symmetric-log constant 0.
constexpr const char* kNewSectionLine =
    " 16711680 255 32768 65535 25 70 1 20 8421504 0 16777215 0 10 10 10 1 1 1 1 0 0";

TEST(SettingsLine, NewSection) {
  ModelSectionData s;
  EXPECT_EQ(s.SettingsToString(), kNewSectionLine);
}

TEST(SettingsLine, RoundTripCarriesEveryField) {
  RecordingSection a;
  // The margins live in the chart; the line is the way to set them here.
  ASSERT_TRUE(a.SettingsFromString(" 0 0 0 0 3 4 5 6 0 0 0 0 0 0 0 0 0 0 0 0 0"));
  // These assignments follow the order of the line: max, min and two middle colours, then, after
  // the four margins, the grid, border, selection and fixed colours, three percents, four flags,
  // the scale mode and the constant.
  a.FMaxColor = 0x332211;
  a.FMinColor = 0x123456;
  a.FMidColors[0] = 0x00FF00;
  a.FMidColors[1] = 0x0000AA;
  a.FGridColor = 0xFFFFFFFF;  // written as -1
  a.FBorderColor = 0x0A0B0C;
  a.FSelectionColor = 0x00FFFF;
  a.FFixedColor = 0x404040;
  a.FObjectDiffPercent = 20;
  a.FWandPercent = 30;
  a.FAlterPercent = 40;
  a.FSelectionColorDefault = false;
  a.FShowObjectBorders = false;
  a.FShowMesh = false;
  a.FShowColorBar = false;
  a.FScaleMode = ScaleMode::SignedLogarithmic;
  a.FSymLogC = 0.0001;
  const std::string line = a.SettingsToString();
  // Colours are written as decimals: 0x332211 = 51*65536 + 34*256 + 17 = 3351057. Each false flag
  // is written as 0, and SignedLogarithmic is written as 2.
  EXPECT_EQ(line, " 3351057 1193046 65280 170 3 4 5 6 -1 658188 65535 4210752 20 30 40 0 0 0 0 2 0.0001");

  RecordingSection b;
  EXPECT_TRUE(b.SettingsFromString(line));
  EXPECT_EQ(b.SettingsToString(), line);
  EXPECT_EQ(b.FGridColor, 0xFFFFFFFFu);
  EXPECT_EQ(b.FScaleMode, ScaleMode::SignedLogarithmic);
  EXPECT_EQ(b.FSymLogC, 0.0001);
  // A fully read line rebuilds the palette, with the max colour at index 0 and the min colour at
  // index 250.
  EXPECT_EQ(b.FPalette[0], 0x332211) << "the palette is rebuilt from the read colours";
  EXPECT_EQ(b.FPalette[250], 0x123456);
}

TEST(SettingsLine, ShortLineSetsTheFieldsBeforeTheGap) {
  ModelSectionData s;
  const arofintM palette = s.FPalette;
  s.FSymLogC = 0.5;
  // This line has twenty fields, so the constant is missing. Reading returns false, yet every
  // field before the gap is already set.
  EXPECT_FALSE(s.SettingsFromString(" 1 2 3 4 25 70 1 20 5 6 7 8 11 12 13 0 0 0 0 2"));
  EXPECT_EQ(s.FMaxColor, 1u);
  EXPECT_EQ(s.FAlterPercent, 13);
  EXPECT_FALSE(s.FShowColorBar);
  EXPECT_EQ(s.FScaleMode, 2);
  // The constant keeps its earlier 0.5, and the palette is not rebuilt even though the max colour
  // became 1.
  EXPECT_EQ(s.FSymLogC, 0.5);
  EXPECT_EQ(s.FPalette, palette);
}

TEST(SettingsLine, NumberOutsideTheIntegerRangeStopsTheReading) {
  ModelSectionData s;
  // 3e9 in the third field is beyond the integer range, so reading stops there. The min colour 8
  // is already set, FMidColors[0] keeps its default 32768 (0x008000), and the scale mode stays 0.
  EXPECT_FALSE(s.SettingsFromString(" 7 8 3e9 4 25 70 1 20 5 6 7 8 11 12 13 0 0 0 0 2 1"));
  EXPECT_EQ(s.FMinColor, 8u);
  EXPECT_EQ(s.FMidColors[0], 0x008000);
  EXPECT_EQ(s.FScaleMode, 0);
}

TEST(SettingsLine, TabsCommasRoundingAndFlagBytes) {
  RecordingSection s;
  EXPECT_TRUE(s.SettingsFromString(
      "0\t0\t0\t0\t24.5\t25.5\t1\t20\t0\t0\t0\t0\t10\t10\t10\t257\t256\t1\t1\t258\t0,01"));
  const std::string line = s.SettingsToString();
  // Tabs separate fields as spaces do, and the comma in 0,01 acts as a decimal point. 24.5 and
  // 25.5 round to the even 24 and 26. Flag fields keep only their low byte: 257 becomes 1, 256
  // becomes 0, and 258 gives scale mode 2.
  EXPECT_EQ(line, " 0 0 0 0 24 26 1 20 0 0 0 0 10 10 10 1 0 1 1 2 0.01");
}

}  // namespace
}  // namespace halvex::test
