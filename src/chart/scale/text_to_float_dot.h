#pragma once
// The edit-field number reader of the axis fields and the axis editor:
// the first "," counts as ".", leading blanks are skipped, anything else
// that is not one complete number gives NoValue, and so does a value
// outside (Min, Max) (inclusive or not). A bound of 0 is not checked, and
// Min = Max accepts every number.

#include <QString>

namespace halvex {

double TextToFloatDot(const QString& text, bool inclusive, double min, double max);

}  // namespace halvex
