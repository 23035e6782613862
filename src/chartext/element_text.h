#pragma once
// The settings texts of the small chart elements. Each element joins its
// fields with its own separator ("#" brush, "&" pen, "$" gradient, "^" font,
// "@" shadow), so an element nested in another (a gradient in a font) stays
// one field of its container. A reader builds a fresh element from the text;
// fields missing from a short text keep the fresh element's defaults, and
// an ordinal that names no member of its enumeration is ignored.

#include <QString>

#include "chart/look/chart_brush.h"
#include "chart/look/chart_font.h"
#include "chart/look/chart_gradient.h"
#include "chart/look/chart_pen.h"
#include "chart/look/chart_shadow.h"

namespace halvex {

// Color # Style
QString BrushToText(const TChartBrush& brush);
TChartBrush TextToBrush(const QString& text);

// Color & SmallDots & EndStyle & Visible & Style & Mode & Width
QString PenToText(const TChartPen& pen);
TChartPen TextToPen(const QString& text);

// Balance $ Direction $ RadialX $ MidColor $ EndColor $ RadialY $ StartColor $ Visible
QString GradientToText(const TChartGradient& gradient);
TChartGradient TextToGradient(const QString& text);

// Charset ^ Color ^ Height ^ InterCharSize ^ Size ^ PixelsPerInch ^ 0 ^ Pitch
// ^ gradient text ^ four style flags (bold, italic, underline, strike-out)
// ^ name with its blanks written as "*". Reading applies the height before
// the size, so the size wins.
QString FontToText(const TChartFont& font);
TChartFont TextToFont(const QString& text);

// Size @ Color @ HorizSize @ Transparency @ VertSize; the size (the larger
// of the two) sets both sizes before they are read one by one.
QString ShadowToText(const TChartShadow& shadow);
TChartShadow TextToShadow(const QString& text);

}  // namespace halvex
