#pragma once
// The points of a series as a text file: a header line "X<tab>Y", then one
// line per point with the values as shown on the axes (DisplayOffset
// added), each in a fixed scientific form of 23 characters; CR LF line ends.

#include <QString>

namespace halvex {

class TChartSeries;

// " 1.50000000000000E+0000": a sign place, one digit, ".", 14 digits, "E",
// the exponent's sign and four digits; "." whatever the locale.
QString FixedScientific23(double value);

// Writes the file; false with Error set when it cannot be created or written.
bool WriteSeriesPoints(const TChartSeries& series, const QString& fileName, QString* error);

}  // namespace halvex
