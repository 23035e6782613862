#include "engine/text/real_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/text/number_text.h"

namespace halvex {

namespace {

constexpr int kFieldWidth = 23;
constexpr int kDecimals = 14;
// The largest value whose 15 significant digits still lie within the range
// of a double. Beyond it, to the nearest would round up to 1.79769313486232E+0308,
// which is above the largest double, so no reader could take it back; such a
// value is written rounded towards zero instead.
constexpr double kLargestWritable = 1.79769313486231e308;

std::string RightAligned(const std::string& text) {
  if (text.size() >= static_cast<std::size_t>(kFieldWidth)) return text;
  return std::string(kFieldWidth - text.size(), ' ') + text;
}

}  // namespace

std::string FormatReal23(double x) {
  if (std::isnan(x)) return RightAligned("NAN");
  if (std::isinf(x)) return RightAligned(x > 0 ? "+Inf" : "-Inf");

  // to_chars ignores the C locale, which a Qt application takes from the
  // environment, and rounds the 15 significant digits correctly.
  if (std::fabs(x) > kLargestWritable) x = std::copysign(kLargestWritable, x);

  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x,
                                    std::chars_format::scientific, kDecimals);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  const int exponent = std::atoi(text.c_str() + e + 1);

  if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
  std::string digits = std::to_string(std::abs(exponent));
  digits.insert(digits.begin(), 4 - digits.size(), '0');
  return mantissa + 'E' + (exponent < 0 ? '-' : '+') + digits;
}

std::optional<double> ReadReal23(std::string_view token) {
  if (std::optional<double> value = ReadNumberText(token)) return value;
  // Leading blanks are skipped, as the number syntax does.
  std::string lower(token.substr(std::min(token.find_first_not_of(' '), token.size())));
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "nan" || lower == "+nan" || lower == "-nan") return std::nan("");
  if (lower == "inf" || lower == "+inf") return HUGE_VAL;
  if (lower == "-inf") return -HUGE_VAL;
  return std::nullopt;
}

}  // namespace halvex
