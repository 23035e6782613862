#pragma once
// The number a user typed into a box, as every dialog reads it: blanks
// around it (a paste brings them) are not part of it, a comma may stand
// for the point, and a range is a range whatever its bounds (the
// toolkit's range reader takes a bound of 0 for none, so a box of 0 .. 5
// would let -3 through).

#include <QString>

#include <optional>

namespace halvex {

// The number in Text, or none when Text holds no number.
std::optional<double> TypedNumber(const QString& text);

// The number in Text when it lies in Min .. Max, both included.
std::optional<double> TypedNumberIn(const QString& text, double min, double max);

// Why a box's text was not taken, in the words every dialog uses:
// Box "text" was not taken: it must be Wanted.
QString NotTaken(const QString& box, const QString& text, const QString& wanted);

// Wanted of a number range: "a number from Min to Max".
QString NumberFrom(double min, double max);

}  // namespace halvex
