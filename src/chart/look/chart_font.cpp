/*
 * Converts a chart font's point size and pixel height into each other at PixelsPerInch, and builds
 * the Qt font used to draw it.
 */
#include "chart/look/chart_font.h"

#include <cmath>

namespace halvex {

void TChartFont::SetSize(int points) {
  size_ = points;
  // Pixels are points times PixelsPerInch over 72, made negative for a character height; 8 points
  // at 96 gives 10.67, rounded to -11, the default height_.
  height_ = -static_cast<int>(std::lround(points * PixelsPerInch / 72.0));
}

void TChartFont::SetHeight(int pixels) {
  height_ = pixels;
  // A PixelsPerInch of 0 or below would divide by zero here, so 96 is used instead; abs() makes
  // both signs of height give the same size.
  const int ppi = PixelsPerInch > 0 ? PixelsPerInch : 96;
  size_ = static_cast<int>(std::lround(std::abs(pixels) * 72.0 / ppi));
}

QFont TChartFont::ToQFont() const {
  QFont font(Name);
  if (Name.compare(QStringLiteral("Small Fonts"), Qt::CaseInsensitive) == 0 ||
      Name.compare(QStringLiteral("Symbol"), Qt::CaseInsensitive) == 0) {
    font = QFont(QStringLiteral("DejaVu Sans"));
  }
  font.setStyleHint(Pitch == TFontPitch::Fixed ? QFont::Monospace : QFont::SansSerif);
  // A size of 0 or below falls back to 8 points.
  font.setPointSize(size_ > 0 ? size_ : 8);
  font.setBold(Bold);
  font.setItalic(Italic);
  font.setUnderline(Underline);
  font.setStrikeOut(StrikeOut);
  if (InterCharSize != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, InterCharSize);
  return font;
}

}  // namespace halvex
