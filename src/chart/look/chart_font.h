#pragma once
// A font of a chart element (titles, labels, legend, marks). Size (points)
// and Height (pixels, negative for a character height) describe the same
// thing at PixelsPerInch; the setters keep the two in step.

#include <QFont>
#include <QString>

#include "chart/chart_enums.h"
#include "chart/look/chart_gradient.h"
#include "chart/look/tcolor.h"

namespace halvex {

class TChartFont {
 public:
  int Charset = 1;  // default character set
  TColor Color = clBlack;
  int InterCharSize = 0;  // extra pixels between characters
  int PixelsPerInch = 96;
  TFontPitch Pitch = TFontPitch::Default;
  TChartGradient Gradient;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  QString Name = QStringLiteral("Arial");

  TChartFont() = default;
  TChartFont(const QString& name, int size) : Name(name) { SetSize(size); }

  int Size() const { return size_; }
  int Height() const { return height_; }
  void SetSize(int points);
  void SetHeight(int pixels);

  // The Qt font; names of bitmap fonts of other desktops ("Small Fonts",
  // "Symbol") fall back to a sans-serif family of the same size.
  QFont ToQFont() const;

  friend bool operator==(const TChartFont&, const TChartFont&) = default;

 private:
  int size_ = 8;
  int height_ = -11;
};

}  // namespace halvex
