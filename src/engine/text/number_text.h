#pragma once
// Text forms of numbers, shared by every file reader and writer and by every
// edit field. Numbers are written with "." as the decimal point and read with
// "." or, for the first "," of a text, "," — whatever the process locale is,
// because a Qt application sets the locale from the user's environment. So
// nothing here goes through printf, strtod or iostreams.
//
// Number syntax: leading blanks (not tabs) are skipped; an optional sign; a
// mantissa of decimal digits with at most one "." anywhere in it; optionally
// "E" or "e", an optional sign and one or more digits; nothing after it, not
// even a blank. At least one character must follow the sign. The mantissa
// may be the point alone or, when an exponent follows, empty: such a number
// is 0 ("." and "E5" read as 0, "5." as 5; "-", "5e" and "" are no numbers).

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/arrays.h"

namespace halvex {

// Reads Text with the number syntax above ("." as the only decimal point).
// A value too large for a double is no number; one too small reads as 0.
std::optional<double> ReadNumberSyntax(std::string_view text);

// Reads Text after taking its first "," as the decimal point; only the first
// one, so "1,234,5" is no number. The reader of edit fields and line tokens.
std::optional<double> ReadNumberText(std::string_view text);

// One edit-field text to a number with a range test: NoValue when the text is
// no number or lies outside the range. Min = Max skips the range test; any
// other bound of 0 does not restrict (Min 0, Max 2000 accepts -5). Inclusive
// lets a value equal to a bound pass.
double StrToFloatRange(std::string_view text, bool inclusive, double min, double max);

// The same routine under the name the program set-up dialog uses.
double StrToFloatRangeTwin(std::string_view text, bool inclusive, double min, double max);

// The number formatter of views, dialogs, status texts and written files:
// "*" for NoValue (and NaN); a whole number below 2^63 in magnitude as a plain
// integer; otherwise fixed notation with Digits decimals, plus, when
// Adaptive, one more for |X| >= 1 or ceil(-log10|X|) more below 1, at most 216
// in all. The decimals are those of the value nearest to X (an exact tie goes
// to the even last digit). Infinities give "+Inf" / "-Inf"; a finite value of
// magnitude 1e36 or more is written in the shortest form that reads back to
// the same double, with an exponent ("1.5E+40"), rather than as 37 or more
// digits of which all but 17 are noise.
std::string FloatToStrAuto(int digits, bool adaptive, double x);

// X as a person would type it: the shortest text that reads back as the
// same double ("487.5", not "487.5000000"), in plain decimals for
// magnitudes from 1E-4 up to below 1E15, otherwise with an exponent
// ("1.5E+20"); "*" for NoValue (and NaN), "+Inf" / "-Inf".
std::string ShortestNumberText(double x);

// As FloatToStrAuto for the program set-up dialog's fields, except that
// NoValue is written as a number, there is no integer shortcut (3.00), and
// X = 0 counts as below 1 for the adaptive decimals (one extra).
std::string FloatToStrAutoPlain(int digits, bool adaptive, double x);

// Prefix, then every value by FloatToStrAuto, one blank between two values.
std::string FloatArrayToStr(const arofdoubleM& values, std::string_view prefix, int digits,
                            bool adaptive);

// FloatArrayToStr of the flattened pairs re0 im0 re1 im1 ...
std::string PointsToStr(const arofcomplexM& points, std::string_view prefix, int digits,
                        bool adaptive);

// Prefix, then each flag as the decimal number held in its byte.
std::string BoolArrayToStr(const arofboolM& flags, std::string_view prefix);

}  // namespace halvex
