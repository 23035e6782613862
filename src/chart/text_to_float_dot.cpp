/*
 * Parses a decimal number, with an optional range check, and returns NoValue on any failure.
 */
#include "chart/text_to_float_dot.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/no_value.h"

namespace halvex {

namespace {

bool ParseWholeNumber(std::string text, double& value) {
  const std::size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  // One leading plus is skipped because from_chars accepts none; a second plus, or any trailing
  // character such as a blank, fails the parse.
  if (text[start] == '+') ++start;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  if (first == last || *first == '+') return false;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  return error == std::errc() && end == last && std::isfinite(value);
}

}  // namespace

double TextToFloatDot(const QString& text, bool inclusive, double min, double max) {
  double value = 0.0;
  if (!ParseWholeNumber(text.toStdString(), value)) return NoValue;
  // Equal bounds mean no range check; otherwise a zero bound is not checked, so with min 0 and max
  // 10, "-5" passes.
  if (min == max) return value;
  if (min != 0.0 && !(value > min || (inclusive && value == min))) return NoValue;
  if (max != 0.0 && !(value < max || (inclusive && value == max))) return NoValue;
  return value;
}

}  // namespace halvex
