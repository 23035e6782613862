#include "engine/text/real_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace halvex {
namespace {

TEST(FormatReal23, WritesTheFixedScientificField) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.0, " 1.00000000000000E+0000"},
      {-0.0025, "-2.50000000000000E-0003"},
      {0.0, " 0.00000000000000E+0000"},
      {50000.0, " 5.00000000000000E+0004"},
      {123456789.0, " 1.23456789000000E+0008"},
      {-1.5e-300, "-1.50000000000000E-0300"},
      // The largest doubles round towards zero: to the nearest would give
      // 1.79769313486232E+0308, beyond the range of a double.
      {1.7976931348623157e308, " 1.79769313486231E+0308"},
      {-1.7976931348623157e308, "-1.79769313486231E+0308"},
      // Rounded to 15 significant digits, carrying into the exponent.
      {9.999999999999999, " 1.00000000000000E+0001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatReal23(c.value), c.text) << c.value;
    EXPECT_EQ(FormatReal23(c.value).size(), 23u);
  }
}

TEST(FormatReal23, ReadsBackThroughFifteenSignificantDigits) {
  for (double value : {0.1, 2.0 / 3.0, -12345.678901234567, 6.02214076e23, 1e-9}) {
    const double back = std::strtod(FormatReal23(value).c_str(), nullptr);
    EXPECT_NEAR(back, value, std::fabs(value) * 1e-14) << value;
  }
}

TEST(FormatReal23, EveryWrittenValueReadsBack) {
  // Up to the very top of the double range and down to the smallest
  // subnormal, a written value reads back as the same 15 digits; the
  // markers of values that are not numbers read back as such.
  for (double value : {1.7976931348623157e308, -1.7976931348623151e308, 1.79769313486231e308,
                       1.7976931348623e308, 4.9406564584124654e-324, -2.2250738585072014e-308}) {
    const std::string text = FormatReal23(value);
    const std::optional<double> back = ReadReal23(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_NEAR(*back, value, std::fabs(value) * 1e-14) << text;
    EXPECT_EQ(FormatReal23(*back), text);
  }
  EXPECT_TRUE(std::isnan(ReadReal23(FormatReal23(NAN)).value_or(0)));
  EXPECT_EQ(ReadReal23("+Inf"), HUGE_VAL);
  EXPECT_EQ(ReadReal23("-INF"), -HUGE_VAL);
  EXPECT_FALSE(ReadReal23("Infinity").has_value());
}

TEST(FormatReal23, NonFiniteValuesKeepTheFieldWidth) {
  EXPECT_EQ(FormatReal23(INFINITY), std::string(19, ' ') + "+Inf");
  EXPECT_EQ(FormatReal23(-INFINITY), std::string(19, ' ') + "-Inf");
  EXPECT_EQ(FormatReal23(NAN).size(), 23u);
}

}  // namespace
}  // namespace halvex
