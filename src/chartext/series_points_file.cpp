// The points file of a series, written by the series menu's "Save".
#include "chartext/series_points_file.h"

#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "chart/chart_axis.h"
#include "chart/series/chart_series.h"

namespace halvex {

QString FixedScientific23(double value) {
  const char sign = std::signbit(value) ? '-' : ' ';
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
  std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return QString(QChar::fromLatin1(sign)) + QString::fromLatin1(text).toUpper();
  // to_chars writes at least two exponent digits; the file form has four.
  const char expSign = text[e + 1];
  std::string digits = text.substr(e + 2);
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  return QString::fromLatin1(std::string(1, sign) + text.substr(0, e) + 'E' + expSign + digits);
}

bool WriteSeriesPoints(const TChartSeries& series, const QString& fileName, QString* error) {
  const TChartAxis* horizontal = series.GetHorizAxis();
  const TChartAxis* vertical = series.GetVertAxis();
  const double dx = horizontal ? horizontal->DisplayOffset : 0.0;
  const double dy = vertical ? vertical->DisplayOffset : 0.0;
  QByteArray text = "X\tY\r\n";
  for (int i = 0; i < series.Count(); ++i) {
    text += FixedScientific23(series.XValue(i) + dx).toLatin1() + '\t' +
            FixedScientific23(series.YValue(i) + dy).toLatin1() + "\r\n";
  }
  // Written beside the target and renamed at the end, so a failed write
  // leaves no half file.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace halvex
