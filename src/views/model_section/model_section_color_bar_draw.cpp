// The colour bar right of the plot: palette lines, the axis with its ticks
// and labels, the caption and the marker of the cursor value. Qt draws a
// widget only while it paints, so the bar is drawn after every chart
// drawing and a change of the cursor value asks for a repaint.

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/look/html_text.h"
#include "engine/base/round_half_even.h"
#include "views/rendering/section_color.h"

#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

// The caption stands this far above the bar, the value this far below it
// and the labels this far right of the axis line.
constexpr int kCaptionGap = 3;
constexpr int kValueGap = 5;
constexpr int kLabelGap = 6;

int TextHeight(const QFont& font, QPaintDevice* device, const QString& text) {
  return QFontMetrics(font, device).boundingRect(text).height();
}

void DrawTextAt(QPainter& canvas, int x, int top, const QString& text) {
  const QFontMetrics metrics(canvas.font(), canvas.device());
  canvas.drawText(QPoint(x, top + metrics.ascent()), text);
}

int LabelHeight(const QFont& font, QPaintDevice* device) {
  return std::abs(TextHeight(font, device, QStringLiteral("0123456789")));
}

// Rows from the bar's bottom to the top of the cursor value: below the
// lower half of the last label, which is centred on the bottom tick.
int ValueOffset(const QFont& font, QPaintDevice* device) {
  return std::max(kValueGap, RoundHalfEvenInt(LabelHeight(font, device) / 2.0));
}

// Rows from the caption's bottom to the bar's top: clear of the upper half
// of the first label, which is centred on the top tick (its box has a few
// blank rows at the top, so at small sizes the plain gap suffices).
int CaptionGap(const QFont& labelFont, QPaintDevice* device) {
  return std::max(kCaptionGap, RoundHalfEvenInt(LabelHeight(labelFont, device) / 2.0) - kCaptionGap);
}

}  // namespace

std::uint8_t TTModelSection2d::ColorBarMode() const {
  if (FScaleMode == ScaleMode::Logarithmic && FScaleMin <= 0.0) return ScaleMode::SignedLogarithmic;
  return FScaleMode;
}

QFont TTModelSection2d::ColorBarCaptionFont() const {
  TChartFont caption = FColorBarFont;
  caption.SetSize(FColorBarFont.Size() + 2);
  return caption.ToQFont();
}

QMargins TTModelSection2d::RoomAroundPlot(const QRect& plot, QPaintDevice* device) {
  if (!FShowColorBar) return {};
  const QFont font = FColorBarFont.ToQFont();
  const QFontMetrics metrics(font, device);
  const int height = std::abs(plot.top() - plot.bottom());
  const std::uint8_t mode = ColorBarMode();
  const double c = mode == ScaleMode::SignedLogarithmic ? FSymLogC : 1.0;
  int widest = 0;
  for (const ColorBarTick& tick : ColorBarAxisTicks(plot.top(), height, LabelHeight(font, device),
                                                    FScaleMax, FScaleMin, mode, c)) {
    if (tick.LabelShown) {
      widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(tick.Label)));
    }
  }
  const int caption = std::abs(TextHeight(ColorBarCaptionFont(), device, QStringLiteral("123")));
  return QMargins(0, caption + CaptionGap(font, device),
                  FColorBarGap + FColorBarWidth + kLabelGap + widest,
                  ValueOffset(font, device) + metrics.height());
}

int TTModelSection2d::RoomRightOfPlot() {
  LayoutNow();
  return ChartBounds().right() - ChartRect().right();
}

void TTModelSection2d::DrawColorBar(int X, int Y, QPainter& Canvas, int Height, int Width) {
  if (!FShowColorBar) return;
  FScaleMode = ColorBarMode();
  Canvas.save();
  // One line per row, the top one in the maximum colour; a bar of no
  // height gets the maximum colour alone.
  const double step = Height > 0 ? static_cast<double>(FPaletteSteps) / Height : 0.0;
  double position = 0.0;
  for (int i = 0; i <= Height; ++i) {
    const int index = std::clamp(RoundHalfEvenInt(position), 0, FPalette.Length() - 1);
    Canvas.fillRect(QRect(X, Y + i, Width, 1), SectionQColor(static_cast<ModelSectionData::Color>(FPalette[index])));
    position += step;
  }
  const QRect plot = ChartRect();
  const QFont font = FColorBarFont.ToQFont();
  Canvas.setFont(font);
  Canvas.setPen(Qt::black);
  const double c = FScaleMode == ScaleMode::SignedLogarithmic ? FSymLogC : 1.0;
  DrawColorBarAxis(Canvas, plot.right() + FColorBarGap + FColorBarWidth, plot.top(),
                   std::abs(plot.top() - plot.bottom()), FScaleMax, FScaleMin, FScaleMode, c);
  DrawMarker(Canvas);

  const QFont caption = ColorBarCaptionFont();
  const int h = std::abs(TextHeight(caption, Canvas.device(), QStringLiteral("123")));
  const int captionTop = Y - h - CaptionGap(font, Canvas.device());
  DrawHtmlText(Canvas, QPointF(X, captionTop), QString::fromStdString(FColorBarCaption), caption,
               Qt::black);
  Canvas.restore();
}

void TTModelSection2d::DrawColorBarAxis(QPainter& Canvas, int X, int Top, int Height, double Max,
                                        double Min, int Mode, double C) {
  const QFont font = Canvas.font();
  const QFontMetrics metrics(font, Canvas.device());
  const int w = metrics.horizontalAdvance(QStringLiteral("123456789"));
  // The labels' background stays within the section's own rectangle: on a
  // page the section is a band with other things (or the paper's edge)
  // beside it.
  Canvas.fillRect(QRect(X, Top, 2 * w + 6, Height) & ChartBounds(), Qt::white);
  Canvas.fillRect(QRect(X, Top, 1, Height + 1), Qt::black);
  const DynArray<ColorBarTick> ticks = ColorBarAxisTicks(
      Top, Height, LabelHeight(font, Canvas.device()), Max, Min, static_cast<std::uint8_t>(Mode), C);
  for (const ColorBarTick& tick : ticks) {
    if (tick.LabelShown) {
      DrawTextAt(Canvas, X + kLabelGap, tick.LabelTop, QString::fromStdString(tick.Label));
    }
    Canvas.fillRect(QRect(X, tick.Row, 4, 1), Qt::black);
    if (tick.HasMinor) Canvas.fillRect(QRect(X, tick.MinorRow, 2, 1), Qt::black);
  }
}

QPoint TTModelSection2d::CursorValuePlace(const QString& Text, QPaintDevice* Device) {
  const QRect plot = ChartRect();
  const QRect bounds = ChartBounds();
  const QFont font = FColorBarFont.ToQFont();
  const QFontMetrics metrics(font, Device);
  const int width = metrics.horizontalAdvance(Text);
  const int height = metrics.height();
  const int nominal = plot.right() + FColorBarGap + kValueGap;
  const int top = plot.bottom() + ValueOffset(font, Device);
  // The distance labels on the value's rows: the last of them, centred on
  // the plot's right edge, ends a few pixels before the value, and "1000"
  // beside a value of "0" would read as "10000". A digit's width keeps the
  // two apart as words are.
  QRectF labels;
  for (TChartAxis* axis : {&BottomAxis(), &TopAxis()}) {
    if (!AxisVisible || !axis->IsShown()) continue;
    for (const AxisLabel& label : axis->LabelList()) {
      const QRectF rect = axis->LabelRect(label, Device);
      if (rect.bottom() > top && rect.top() < top + height) labels |= rect;
    }
  }
  const int clear = metrics.horizontalAdvance(QLatin1Char('0'));
  const int besideLabels = labels.isEmpty() ? nominal : static_cast<int>(std::ceil(labels.right())) + clear;
  const int left = std::max(nominal, besideLabels);
  if (left + width <= bounds.right() + 1) return {left, top};
  // No room beside them: a value wider than the room right of the plot
  // moves left to stay whole, below the labels' row where there is room.
  const int pulled = std::min(nominal, bounds.right() + 1 - width);
  const int below = static_cast<int>(std::ceil(labels.bottom())) + 1;
  if (!labels.isEmpty() && pulled < besideLabels && below + height <= bounds.bottom() + 1) return {pulled, below};
  return {pulled, top};
}

void TTModelSection2d::DrawColorBarMarker(double Value) {
  if (!FShowColorBar) return;
  // The marker always shows the cursor value, which callers pass; a
  // logarithmic scale moves a non-positive one to its minimum.
  if (FScaleMode == ScaleMode::Logarithmic && Value <= 0.0) FCursorValue = FScaleMin;
  markerErased_ = false;
  update();
  Fire(OnAfterChangeCB);
}

void TTModelSection2d::EraseColorBarMarker() {
  markerErased_ = true;
  update();
}

void TTModelSection2d::ColorBarPickValue(int Y) {
  const QRect plot = ChartRect();
  ModelSectionData::ColorBarPickValue(Y, plot.top(), plot.bottom());
  DrawColorBarMarker(FCursorValue);
}

void TTModelSection2d::DrawMarker(QPainter& Canvas) {
  const QRect plot = ChartRect();
  const int height = std::abs(plot.bottom() - plot.top());
  Canvas.fillRect(QRect(plot.right() + 1, plot.top(), FColorBarGap, height) & ChartBounds(), Qt::white);
  const int g = plot.right() + FColorBarGap;
  const QFont font = FColorBarFont.ToQFont();
  const QFontMetrics metrics(font, Canvas.device());
  const QString text = QString::fromStdString(CursorValueText());
  const QPoint place = CursorValuePlace(text, Canvas.device());
  const int textLeft = place.x();
  const int valueTop = place.y();
  // The value's background starts where its text does: the distance axis's
  // last label, centred on the plot's right edge, reaches into the gap
  // before the bar and stays whole.
  const int textWidth = metrics.horizontalAdvance(text);
  Canvas.fillRect(QRect(textLeft, valueTop, std::max(40 - kValueGap, textWidth), 30) & ChartBounds(), Qt::white);
  if (markerErased_) return;
  const ColorBarMarker marker = ColorBarMarkerAt(plot.top(), plot.bottom());
  const int y1 = marker.TipRow;
  Canvas.setPen(Qt::black);
  Canvas.setBrush(marker.AtEnd ? Qt::red : Qt::black);
  const QPoint triangle[3] = {{g - 1, y1}, {g - 6, y1 - 3}, {g - 6, y1 + 3}};
  Canvas.drawPolygon(triangle, 3);
  Canvas.setBrush(Qt::NoBrush);
  Canvas.setFont(font);
  DrawTextAt(Canvas, textLeft, valueTop, text);
}

}  // namespace halvex
