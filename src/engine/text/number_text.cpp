#include "engine/text/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/base/no_value.h"

namespace halvex {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The most decimals a fixed-notation text carries.
constexpr int kMaxDecimals = 216;
// From this magnitude on, a fixed text would be mostly noise digits.
constexpr double kExponentFormFrom = 1e36;

// The decimal order of magnitude of the digits of Mantissa (which holds at
// least one non-zero digit) times 10^Exponent, accurate to within one. Only
// needed to tell overflow from underflow, which lie 600 orders apart.
long long DecimalOrder(std::string_view mantissa, long long exponent) {
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  std::size_t first = 0;
  while (first < mantissa.size() && (mantissa[first] == '0' || mantissa[first] == '.')) ++first;
  const long long order = first < point ? static_cast<long long>(point - first) - 1
                                        : -static_cast<long long>(first - point);
  return order + exponent;
}

// The exponent digits after "E" and its sign, saturated far beyond any
// double's range so that a long digit string cannot overflow.
long long SaturatedExponent(std::string_view text) {
  std::size_t p = text.find_first_of("eE");
  if (p == std::string_view::npos) return 0;
  ++p;
  const bool negative = text[p] == '-';
  if (text[p] == '+' || text[p] == '-') ++p;
  long long value = 0;
  for (; p < text.size(); ++p) value = std::min(value * 10 + (text[p] - '0'), 100000LL);
  return negative ? -value : value;
}

// Converts an unsigned number text that already passed the syntax check.
std::optional<double> ConvertChecked(std::string_view body, bool negative) {
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    const std::string_view mantissa = body.substr(0, body.find_first_of("eE"));
    if (DecimalOrder(mantissa, SaturatedExponent(body)) > 0) return std::nullopt;
    value = 0.0;
  } else if (error != std::errc() || end != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string FormatExponentForm(double x) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                    std::chars_format::scientific);
  std::string text(buffer.data(), result.ptr);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

// X in fixed notation with Decimals decimals, nearest-decimal digits.
std::string FormatFixed(double x, int decimals) {
  if (std::isinf(x)) return x > 0 ? "+Inf" : "-Inf";
  if (std::fabs(x) >= kExponentFormFrom) return FormatExponentForm(x);
  // Below 1e36 a fixed text has at most 36 integer digits.
  std::array<char, 64 + kMaxDecimals> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                    std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  // A tiny negative value rounded to all zeros reads better without its sign.
  if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

// Digits plus the adaptive extra decimals, cut to [0, kMaxDecimals].
int DecimalCount(int digits, bool adaptive, double x, bool zeroBelowOne) {
  long long extra = 0;
  if (adaptive) {
    const double level = (x == 0.0 && zeroBelowOne) ? -1.0 : std::log10(std::fabs(x));
    extra = level >= 0.0 ? 1 : static_cast<long long>(std::ceil(-level));
  }
  const long long count = static_cast<long long>(digits) + std::min(extra, 100000LL);
  return static_cast<int>(std::clamp(count, 0LL, static_cast<long long>(kMaxDecimals)));
}

std::string FormatWholeNumber(long long value) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::optional<double> ReadNumberSyntax(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }
  if (p == text.size()) return std::nullopt;  // empty, blanks only, or a lone sign
  const std::size_t bodyStart = p;
  int points = 0;
  int digits = 0;
  for (; p < text.size() && (IsDigit(text[p]) || text[p] == '.'); ++p) {
    if (text[p] == '.') {
      if (++points > 1) return std::nullopt;
    } else {
      ++digits;
    }
  }
  bool hasExponent = false;
  if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
    ++p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    const std::size_t exponentStart = p;
    while (p < text.size() && IsDigit(text[p])) ++p;
    if (p == exponentStart) return std::nullopt;
    hasExponent = true;
  }
  if (p != text.size()) return std::nullopt;
  if (digits == 0) {
    if (points == 0 && !hasExponent) return std::nullopt;
    return 0.0;  // "." or an exponent without mantissa digits
  }
  return ConvertChecked(text.substr(bodyStart), negative);
}

std::optional<double> ReadNumberText(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return ReadNumberSyntax(text);
  std::string dotted(text);
  dotted[comma] = '.';
  return ReadNumberSyntax(dotted);
}

double StrToFloatRange(std::string_view text, bool inclusive, double min, double max) {
  const std::optional<double> value = ReadNumberText(text);
  if (!value) return NoValue;
  const double v = *value;
  if (min == max) return v;
  if (min != 0.0 && !(inclusive ? v >= min : v > min)) return NoValue;
  if (max != 0.0 && !(inclusive ? v <= max : v < max)) return NoValue;
  return v;
}

double StrToFloatRangeTwin(std::string_view text, bool inclusive, double min, double max) {
  return StrToFloatRange(text, inclusive, min, max);
}

std::string FloatToStrAuto(int digits, bool adaptive, double x) {
  if (IsNoValue(x)) return "*";
  if (x == std::trunc(x) && std::fabs(x) < 0x1p63) {
    return FormatWholeNumber(static_cast<long long>(x));
  }
  return FormatFixed(x, DecimalCount(digits, adaptive, x, false));
}

std::string ShortestNumberText(double x) {
  if (IsNoValue(x)) return "*";
  if (std::isinf(x)) return x > 0 ? "+Inf" : "-Inf";
  if (x == 0.0) return "0";  // no "-0"
  const double magnitude = std::fabs(x);
  if (magnitude >= 1e-4 && magnitude < 1e15) {
    // Without a precision to_chars writes the fewest digits that read back.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
  }
  return FormatExponentForm(x);
}

std::string FloatToStrAutoPlain(int digits, bool adaptive, double x) {
  if (IsNoValue(x)) x = NoValue;  // NaN shows as NoValue does
  return FormatFixed(x, DecimalCount(digits, adaptive, x, true));
}

std::string FloatArrayToStr(const arofdoubleM& values, std::string_view prefix, int digits,
                            bool adaptive) {
  std::string text(prefix);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ' ';
    text += FloatToStrAuto(digits, adaptive, values.data()[i]);
  }
  return text;
}

std::string PointsToStr(const arofcomplexM& points, std::string_view prefix, int digits,
                        bool adaptive) {
  arofdoubleM flat;
  flat.reserve(points.size() * 2);
  for (const TComplexD& point : points) {
    flat.push_back(point.re);
    flat.push_back(point.im);
  }
  return FloatArrayToStr(flat, prefix, digits, adaptive);
}

std::string BoolArrayToStr(const arofboolM& flags, std::string_view prefix) {
  std::string text(prefix);
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (i > 0) text += ' ';
    text += FormatWholeNumber(flags.data()[i]);
  }
  return text;
}

}  // namespace halvex
