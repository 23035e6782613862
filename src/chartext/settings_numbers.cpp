/*
 * Converts between numbers and the words of settings texts. SettingsRealToText takes the rounded
 * significant digits and exponent from SignificantDigits and lays them out with Fixed or
 * Scientific. The readers turn one whole word into an int or a double and throw SettingsTextError
 * on anything else.
 */
#include "chartext/settings_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "chartext/settings_text_error.h"
#include "engine/base/errors.h"
#include "engine/text/number_text.h"
#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

// The 15 significant digits of |Value| (trailing zeros dropped) and the
// exponent of the first one, as in d.ddd x 10^exponent.
void SignificantDigits(double magnitude, std::string& digits, int& exponent) {
  char buffer[64];
  // Precision 14 gives one digit, the point, 14 digits and an exponent: 1500 becomes
  // "1.50000000000000e+03", so digits are "15" after trimming and the exponent is 3.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, 14);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  digits = text.substr(0, 1) + text.substr(2, e - 2);
  exponent = std::stoi(text.substr(e + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

QString Scientific(const std::string& digits, int exponent, QChar point) {
  QString text = QString::fromLatin1(digits.substr(0, 1));
  if (digits.size() > 1) text += point + QString::fromLatin1(digits.substr(1));
  return text + u'E' + QString::number(exponent);
}

QString Fixed(const std::string& digits, int exponent, QChar point) {
  // Exponent -2 with digits "15" gives "0.015": one zero after the point for each step below -1.
  if (exponent < 0) {
    return QStringLiteral("0") + point + QString(-exponent - 1, u'0') + QString::fromLatin1(digits);
  }
  // The digits fill the integer part and zeros pad it. Digits "15" with exponent 3 give "1500";
  // with exponent 0 they give "1" and the fraction "5".
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  std::string integer = digits.substr(0, whole);
  integer.resize(whole, '0');
  QString text = QString::fromLatin1(integer);
  if (digits.size() > whole) text += point + QString::fromLatin1(digits.substr(whole));
  return text;
}

}  // namespace

QChar SettingsDecimalPoint(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  // A locale whose separator is longer than one character falls back to ".".
  return point.size() == 1 ? point[0] : QChar(u'.');
}

QString SettingsRealToText(double value, QChar decimalPoint) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Negative zero compares equal too, so it is also written "0" without a sign.
  if (value == 0.0) return QStringLiteral("0");
  std::string digits;
  int exponent = 0;
  SignificantDigits(std::fabs(value), digits, exponent);
  // Exponents -4 to 14 take the fixed form: 0.00012 is written "0.00012", but 0.000012 is written
  // "1.2E-5".
  const QString body = (exponent < -4 || exponent > 14) ? Scientific(digits, exponent, decimalPoint)
                                                         : Fixed(digits, exponent, decimalPoint);
  return value < 0 ? QStringLiteral("-") + body : body;
}

int SettingsWordToInt(const QString& word) {
  const std::string text = word.toStdString();
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts a leading "-" but not "+", so a single leading "+" is dropped; "+" alone
  // and "+-5" are kept as they are and fail.
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  // Read as long long so that a value just past the int range, such as 2147483648, is caught by
  // the range check below.
  long long value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last ||
      value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    throw SettingsTextError("'" + text + "' is not a valid integer value");
  }
  return static_cast<int>(value);
}

double SettingsWordToReal(const QString& word) {
  const auto value = ReadNumberText(word.toStdString());
  if (!value) throw SettingsTextError("'" + word.toStdString() + "' is not a valid floating point value");
  return *value;
}

}  // namespace halvex
