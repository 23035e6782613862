/*
 * Converts stored colours to Qt colours and back. Red is in the low byte, and negative values are
 * looked up in the running application's palette.
 */
#include "chart/look/tcolor.h"

#include <QGuiApplication>
#include <QPalette>

namespace halvex {

namespace {

// The index is the low byte of a palette entry; clBtnFace gives 15, which is Button.
QColor PaletteColor(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 5: return palette.color(QPalette::Base);
    case 8: return palette.color(QPalette::Text);
    case 15: return palette.color(QPalette::Button);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    default: return palette.color(QPalette::Window);
  }
}

}  // namespace

QColor ToQColor(TColor color) {
  // clNone and clDefault are positive, so they are tested before the RGB unpacking, which would
  // otherwise read them as colours.
  if (color == clNone) return QColor(0, 0, 0, 0);
  if (color == clDefault) return QColor(Qt::white);
  // Palette entries have the top bit set, so they are negative as int32.
  if (color < 0) return PaletteColor(color & 0xFF);
  // Red is the low byte; clRed, 0x0000FF, gives red 255.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
  // Any fully transparent colour is stored as clNone, whatever its RGB values.
  if (color.alpha() == 0) return clNone;
  return RGBColor(color.red(), color.green(), color.blue());
}

}  // namespace halvex
