/*
 * Tests that FormatReal23 always gives 23 characters: a sign or space, one digit, 14 decimals, E,
 * an exponent sign and four exponent digits. Rounding can carry into the exponent, the text reads
 * back within 1e-14 relative, and infinities are right-aligned in the field.
 */
#include "engine/real_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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
      {1.7976931348623157e308, " 1.79769313486232E+0308"},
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
    // Fifteen significant digits leave a relative error of at most about 5e-15, so 1e-14 of the
    // value is enough margin.
    EXPECT_NEAR(back, value, std::fabs(value) * 1e-14) << value;
  }
}

TEST(FormatReal23, NonFiniteValuesKeepTheFieldWidth) {
  // 19 spaces plus the 4 characters of "+Inf" make the 23-character field.
  EXPECT_EQ(FormatReal23(INFINITY), std::string(19, ' ') + "+Inf");
  EXPECT_EQ(FormatReal23(-INFINITY), std::string(19, ' ') + "-Inf");
  EXPECT_EQ(FormatReal23(NAN).size(), 23u);
}

}  // namespace
}  // namespace halvex
