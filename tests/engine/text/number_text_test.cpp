/*
 * Checks the number text layer in both directions. The reader's syntax allows an optional sign, a
 * dot or comma as decimal point, an optional exponent, and leading blanks only. The range reader
 * returns NoValue on failure, and the writers cover fixed, adaptive, plain, shortest and array
 * forms. Several tests feed written text back through ReadNumberText, so the reader and the
 * writers must keep agreeing on the decimal point and on the "E+" exponent form. NoValue and NaN
 * are written as "*" and infinities as "+Inf" or "-Inf", except in the plain writer, which writes
 * the NoValue number instead.
 */
#include "engine/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/no_value.h"

namespace halvex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ReadNumberText, FollowsTheNumberSyntax) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  // A mantissa without digits reads as zero (".", "E5" and "-.e2" all give 0). A lone sign, an
  // exponent mark without digits, a tab, trailing blanks, a second separator, and infinities or
  // NaN spelled out all fail. Underflow such as 1e-400 gives 0, but overflow such as 1e400 fails.
  const Case cases[] = {
      {"12.5", 12.5},      {"12,5", 12.5},       {" 12.5", 12.5},     {"  -3", -3.0},
      {"+7", 7.0},         {"1e3", 1000.0},      {"1.5E-2", 0.015},   {"2e+2", 200.0},
      {".5", 0.5},         {"5.", 5.0},          {".", 0.0},          {"E5", 0.0},
      {"-.e2", 0.0},       {"1e-400", 0.0},      {"12.5 ", std::nullopt},
      {"", std::nullopt},  {"   ", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt},
      {"5e", std::nullopt}, {"e", std::nullopt}, {"5e+", std::nullopt},
      {"\t5", std::nullopt}, {"1.2.3", std::nullopt}, {"1,234,5", std::nullopt},
      {"1.5,3", std::nullopt}, {"+Inf", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1e400", std::nullopt},
      {"1;2", std::nullopt}, {"- 5", std::nullopt}, {"5 e3", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> value = ReadNumberText(c.text);
    // Presence is asserted first so that the dereference below never touches an empty optional.
    ASSERT_EQ(value.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (value) {
      // EXPECT_DOUBLE_EQ allows a few units in the last place, so decimal fractions like 0.015
      // need not match bit for bit.
      EXPECT_DOUBLE_EQ(*value, *c.expected) << '"' << c.text << '"';
    }
  }
}

TEST(ReadNumberText, ReadsTheNearestDouble) {
  EXPECT_EQ(ReadNumberText("0.1"), 0.1);
  // NoValue equals 123456789, so this plain text reads as the marker value.
  EXPECT_EQ(ReadNumberText("123456789"), NoValue);
  EXPECT_EQ(ReadNumberText("1.7976931348623157e308"), std::numeric_limits<double>::max());
  // An exponent too large to hold fails when positive but underflows to zero when negative, just
  // like the ordinary 1e400 and 1e-400 cases.
  EXPECT_EQ(ReadNumberText("1e99999999999999999999"), std::nullopt);
  EXPECT_EQ(ReadNumberText("-1e-99999999999999999999"), 0.0);
  // Only ReadNumberText accepts the decimal comma, so text typed with a comma must go through it
  // and not through ReadNumberSyntax.
  EXPECT_FALSE(ReadNumberSyntax("12,5").has_value());  // the comma is the caller's business
}

TEST(StrToFloatRange, RangeTestsLeaveZeroBoundsAndEqualBoundsOpen) {
  struct Case {
    const char* text;
    bool inclusive;
    double min;
    double max;
    double expected;
  };
  // Bounds are exclusive unless inclusive is set, and a zero bound leaves its own side open. For
  // example, "-5" passes in 0..2000, and "1e9" passes in -5..0 while "-1e9" fails on -5. Equal
  // bounds (5..5) leave both sides open. Unreadable text gives NoValue, just as an out-of-range
  // value does.
  const Case cases[] = {
      {"12,5", false, 0, 0, 12.5},     {"x", false, 0, 0, NoValue},
      {"", false, 0, 0, NoValue},      {"7", false, 5, 5, 7.0},
      {"1", false, 1, 10, NoValue},    {"10", false, 1, 10, NoValue},
      {"1.0001", false, 1, 10, 1.0001}, {"1", true, 1, 10, 1.0},
      {"10", true, 1, 10, 10.0},       {"120000", true, -120000, 120000, 120000.0},
      {"120001", true, -120000, 120000, NoValue}, {"-5", false, 0, 2000, -5.0},
      {"2001", true, 0, 2000, NoValue}, {"-1e9", true, -5, 0, NoValue},
      {"1e9", true, -5, 0, 1e9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToFloatRange(c.text, c.inclusive, c.min, c.max), c.expected)
        << c.text << " in " << c.min << ".." << c.max;
    // The twin must agree with StrToFloatRange on every case.
    EXPECT_EQ(StrToFloatRangeTwin(c.text, c.inclusive, c.min, c.max), c.expected);
  }
}

TEST(FloatToStrAuto, WholeNumbersShortcutAndAdaptiveDecimals) {
  struct Case {
    int digits;
    bool adaptive;
    double x;
    const char* expected;
  };
  // Whole numbers print without decimals in either mode, and -0.0 prints as "0". Adaptive mode
  // adds one digit (3.14159 at 2 gives "3.142") and keeps the significant digits of small values
  // ("0.0123"). The fixed form rounds the stored binary value: 0.125 and 0.375 are exact ties and
  // go to the even digit, while 2.675 is stored just below and gives "2.67". Negative digit counts
  // act as zero. 1e20 still prints in fixed form, but 1e36 switches to the exponent form.
  const Case cases[] = {
      {2, false, 3.0, "3"},          {2, true, 3.0, "3"},
      {2, true, -12.0, "-12"},       {2, true, -0.0, "0"},
      {2, false, 3.14159, "3.14"},   {2, true, 3.14159, "3.142"},
      {2, true, 0.0123, "0.0123"},   {2, true, -0.5, "-0.500"},
      {0, true, 0.5, "0.5"},         {0, true, 0.05, "0.05"},
      {0, true, 0.001, "0.001"},     {0, true, 0.0999, "0.10"},
      {0, false, 2.7, "3"},          {1, false, 0.125, "0.1"},
      {2, false, 0.125, "0.12"},     {2, false, 0.375, "0.38"},
      {2, false, 2.675, "2.67"},     {2, false, -0.001, "0.00"},
      {-3, false, 2.5, "2"},         {2, true, 9.25, "9.250"},
      {0, false, 4611686018427387904.0, "4611686018427387904"},
      {1, false, 1e20, "100000000000000000000.0"},
      {2, false, 1e36, "1E+36"},     {2, false, -1.5e40, "-1.5E+40"},
      {2, false, NoValue, "*"},      {2, true, kNaN, "*"},
      {2, false, kInf, "+Inf"},      {2, true, -kInf, "-Inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToStrAuto(c.digits, c.adaptive, c.x), c.expected)
        << c.x << " digits " << c.digits << " adaptive " << c.adaptive;
  }
}

TEST(FloatToStrAuto, DecimalsStopAt216) {
  // An adaptive 1e-300 would need about 300 decimals, but its output stops at 216 zeros.
  const std::string text = FloatToStrAuto(2, true, 1e-300);
  EXPECT_EQ(text, "0." + std::string(216, '0'));
  // A request for 300 digits is capped too: "0." plus 216 digits.
  EXPECT_EQ(FloatToStrAuto(300, false, 0.5).size(), 2u + 216u);
}

TEST(FloatToStrAutoPlain, WritesNoValueAsANumberAndHasNoIntegerShortcut) {
  // There is no whole-number shortcut here, so 0.0 at 1 adaptive digit gives two decimals. NaN
  // becomes the NoValue number rather than "*", while infinities keep their signs.
  EXPECT_EQ(FloatToStrAutoPlain(1, true, 0.0), "0.00");
  EXPECT_EQ(FloatToStrAutoPlain(2, false, NoValue), "123456789.00");
  EXPECT_EQ(FloatToStrAutoPlain(2, false, kNaN), "123456789.00");
  EXPECT_EQ(FloatToStrAutoPlain(2, false, 3.0), "3.00");
  EXPECT_EQ(FloatToStrAutoPlain(2, true, 3.0), "3.000");
  EXPECT_EQ(FloatToStrAutoPlain(0, true, 0.05), "0.05");
  EXPECT_EQ(FloatToStrAutoPlain(2, false, kInf), "+Inf");
}

TEST(FloatToStrAuto, WrittenTextReadsBack) {
  for (double x : {0.1, -2.5e-7, 1234.5678, 9.87654321e20, 3.3e200, -1e-150}) {
    // Seventeen adaptive digits must be enough to come back within 1e-15 relative. The large and
    // tiny values pass through the exponent form, so the reader must accept what the writer puts
    // out.
    const std::optional<double> back = ReadNumberText(FloatToStrAuto(17, true, x));
    ASSERT_TRUE(back.has_value()) << x;
    EXPECT_NEAR(*back, x, std::fabs(x) * 1e-15) << x;
  }
}

// As a person types it: no trailing zeros, and every text reads back to
// the very double it was made from.
TEST(ShortestNumberText, WritesTheFewestDigitsThatReadBack) {
  const struct {
    double x;
    const char* text;
  } cases[] = {{487.5, "487.5"},   {50, "50"},           {-0.0, "0"},          {0.1, "0.1"},
               {1e-4, "0.0001"},   {-1234567.25, "-1234567.25"}, {1e15, "1E+15"}, {1.5e20, "1.5E+20"},
               {2.5e-7, "2.5E-07"}, {NoValue, "*"},      {kInf, "+Inf"}};
  // Exponent forms are written with at least two exponent digits, as in "2.5E-07". 1e15 already
  // uses the exponent form, while -1234567.25 stays fixed.
  for (const auto& c : cases) EXPECT_EQ(ShortestNumberText(c.x), c.text) << c.x;
  // The round trip here must be exact, down to the smallest subnormal (-4.9e-324) and values at
  // the edge of fifteen digits.
  for (double x : {1.0 / 3, 0.1 + 0.2, 1e300, -4.9e-324, 123456.789012345678, 999999999999999.9}) {
    const std::optional<double> back = ReadNumberText(ShortestNumberText(x));
    ASSERT_TRUE(back.has_value()) << x;
    EXPECT_EQ(*back, x) << ShortestNumberText(x);
  }
}

TEST(ArrayToStr, PrefixThenValuesWithOneBlankBetween) {
  // Values are formatted as FloatToStrAuto does, so 1 prints as "1" but 2.5 as "2.50". The prefix
  // is copied verbatim with no added blank ("P1 2"). -1.25 at one digit is a tie and gives "-1.2".
  // An empty array leaves only the prefix.
  EXPECT_EQ(FloatArrayToStr(arofdoubleM{1.0, 2.5}, "V ", 2, false), "V 1 2.50");
  EXPECT_EQ(FloatArrayToStr(arofdoubleM{NoValue, -1.25}, "", 1, false), "* -1.2");
  EXPECT_EQ(FloatArrayToStr(arofdoubleM{}, "V ", 2, false), "V ");
  EXPECT_EQ(PointsToStr(arofcomplexM{{1, 2}, {3.5, 4}}, "P", 1, false), "P1 2 3.5 4");
  EXPECT_EQ(PointsToStr(arofcomplexM{}, "P", 1, false), "P");
  EXPECT_EQ(BoolArrayToStr(arofboolM{0, 1, 2, 255}, "F "), "F 0 1 2 255");
  EXPECT_EQ(BoolArrayToStr(arofboolM{}, "F"), "F");
}

}  // namespace
}  // namespace halvex
