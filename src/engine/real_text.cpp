/*
 * Formats a double as a 23-character field: a sign or space, then 15 significant digits, then 'E',
 * an exponent sign and four exponent digits. NaN and infinities are right-aligned into the same
 * width.
 */
#include "engine/real_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace halvex {

namespace {

constexpr int kFieldWidth = 23;
constexpr int kDecimals = 14;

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
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x,
                                    std::chars_format::scientific, kDecimals);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  // E.g. 1234.5 gives "1.23450000000000e+03", so the mantissa is "1.23450000000000" and the
  // exponent is 3.
  const int exponent = std::atoi(text.c_str() + e + 1);

  if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
  std::string digits = std::to_string(std::abs(exponent));
  // Exponent 3 becomes "0003", which yields " 1.23450000000000E+0003".
  digits.insert(digits.begin(), 4 - digits.size(), '0');
  return mantissa + 'E' + (exponent < 0 ? '-' : '+') + digits;
}

}  // namespace halvex
