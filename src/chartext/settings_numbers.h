#pragma once
// Numbers inside settings texts. Integers, colours, ordinals and Booleans
// are plain decimal integers. Reals are written in the shortest general form
// with at most 15 significant digits and the decimal separator of the user's
// regional format, as stored looks have always been written; the readers
// accept "." and "," alike, so a look written under one regional format
// still reads under another.

#include <QChar>
#include <QLocale>
#include <QString>

namespace halvex {

// The decimal separator that settings texts are written with.
QChar SettingsDecimalPoint(const QLocale& locale = QLocale::system());

// Shortest general form with up to 15 significant digits: fixed notation
// for magnitudes from 1E-4 up to below 1E15, otherwise a mantissa and
// "E" with the exponent ("1E-5", "1.5E20"); "NAN", "INF", "-INF".
QString SettingsRealToText(double value, QChar decimalPoint);

// A whole word as a 32-bit integer: optional sign and decimal digits only.
// Anything else raises SettingsTextError.
int SettingsWordToInt(const QString& word);

// A whole word as a real, "." or "," as the decimal point. Anything else
// raises SettingsTextError.
double SettingsWordToReal(const QString& word);

}  // namespace halvex
