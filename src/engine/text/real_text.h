#pragma once
// The fixed 23-character scientific form in which the project, data and
// inversion configuration files store reals: a blank or minus sign, one
// digit, a point, 14 digits, "E", the exponent sign and four exponent
// digits. Fifteen significant digits let a value read back unchanged to the
// precision users work with, and the fixed width keeps columns aligned.

#include <optional>
#include <string>
#include <string_view>

namespace halvex {

// Formats X in the 23-character form, whatever the process locale.
// Infinities are written "+Inf" / "-Inf" and a not-a-number value "NAN",
// right-aligned in the same width; the line parsers skip such tokens.
std::string FormatReal23(double x);

// Reads one token as FormatReal23 writes it: a number text (the toolkit's
// number syntax) or one of the markers "NAN", "+Inf", "-Inf" (any case,
// "Inf" without sign too), so whatever was written reads back.
std::optional<double> ReadReal23(std::string_view token);

}  // namespace halvex
