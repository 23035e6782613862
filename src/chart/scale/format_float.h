#pragma once
// Numbers written by a picture format, as axis labels use it: "0" a digit
// always written, "#" a digit written when significant, "." the decimal
// point, "," digit grouping, "E+0" / "E-0" / "e+0" / "e-0" a scientific
// exponent (sign always / only when negative), text in double or single
// quotes and any other character literally; up to three sections split by
// ";" for positive, negative and zero values. The decimal point is ".".

#include <QString>

namespace halvex {

QString FormatFloat(const QString& format, double value);

}  // namespace halvex
