// The contour section's colour bar right of the plot: one row per band with
// the highest band on top, a tick in the isoline colour and a label at each
// level, the caption above. The chart leaves room around the plot for what
// the bar's texts take in their font, so at any font size they stay whole
// inside the widget and clear of the plot.

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "chart/look/html_text.h"
#include "engine/base/round_half_even.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {

namespace {

// The bar stands this far right of the plot and is this wide; the labels
// stand this far right of the bar, the caption this far above the labels.
constexpr int kBarGap = 10;
constexpr int kBarWidth = 15;
constexpr int kLabelGap = 6;
constexpr int kCaptionGap = 3;

QFont CaptionFont(const QFont& labels) {
  QFont caption = labels;
  caption.setPointSizeF(labels.pointSizeF() + 2.0);
  return caption;
}

double TextHeight(const QFont& font, QPaintDevice* device) {
  return QFontMetrics(font, device).boundingRect(QStringLiteral("123")).height();
}

}  // namespace

TPseudoSection2d::ColorBarTexts TPseudoSection2d::MeasureColorBarTexts(int Top, int Height,
                                                                       QPaintDevice* device) const {
  ColorBarTexts texts;
  const QFont font = FLabelFont.ToQFont();
  texts.LabelHeight = TextHeight(font, device);
  texts.CaptionHeight = TextHeight(CaptionFont(font), device);
  texts.Labels = ColorBarLabels(FLevels, Top, Height, texts.LabelHeight);
  const QFontMetrics metrics(font, device);
  for (const ColorBarLabel& label : texts.Labels) {
    texts.WidestLabel =
        std::max(texts.WidestLabel, metrics.horizontalAdvance(QString::fromStdString(label.Text)));
  }
  // Labels are centred on the band borders: with bands lower than half a
  // label, the first and the last reach past the ends of the bar.
  const double band = static_cast<double>(Height) / (FLevels.Length() + 1);
  texts.Overhang = std::max(0, static_cast<int>(std::ceil(texts.LabelHeight / 2.0 - band)));
  return texts;
}

bool TPseudoSection2d::ColorBarShown() const {
  return FShowColorBar && FVertexCount >= 3 && !FBandColors.empty();
}

QMargins TPseudoSection2d::RoomAroundPlot(const QRect& plot, QPaintDevice* device) {
  if (!ColorBarShown()) return {};
  const ColorBarTexts texts = MeasureColorBarTexts(plot.top(), plot.height(), device);
  const int caption = static_cast<int>(std::ceil(texts.CaptionHeight)) + kCaptionGap;
  return QMargins(0, caption + texts.Overhang,
                  kBarGap + kBarWidth + kLabelGap + texts.WidestLabel, texts.Overhang);
}

void TPseudoSection2d::PaintColorBar(QPainter& Canvas) {
  if (!ColorBarShown()) return;
  const QRect plot = ChartRect();
  DrawColorBar(plot.right() + kBarGap, plot.top(), kBarWidth, plot.height(),
               QString::fromStdString(FUnitLabel), Canvas);
}

void TPseudoSection2d::DrawColorBar(int Left, int Top, int Width, int Height,
                                    const QString& Caption, QPainter& Canvas) const {
  Canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (FBandColors.empty()) return;
  const int n = FLevels.Length();
  const QFont font = FLabelFont.ToQFont();
  Canvas.setFont(font);
  const QFontMetrics metrics(font, Canvas.device());
  const ColorBarTexts texts = MeasureColorBarTexts(Top, Height, Canvas.device());
  const double bh = static_cast<double>(Height) / (n + 1);
  for (int i = 0; i <= n; ++i) {
    const int top = RoundHalfEvenInt(Top + i * bh);
    const int bottom = RoundHalfEvenInt(Top + (i + 1) * bh);
    Canvas.fillRect(QRect(QPoint(Left, top), QPoint(Left + Width, bottom)),
                    ToQColor(FBandColors[n - i]));
    if (i == 0) continue;
    Canvas.setPen(QPen(ToQColor(FIsolineColors[n - i]), 1));
    Canvas.drawLine(Left + Width, top, Left + Width + 3, top);
  }
  Canvas.setPen(ToQColor(FLabelFont.Color));
  for (const ColorBarLabel& label : texts.Labels) {
    Canvas.drawText(Left + Width + kLabelGap, label.TextTop + metrics.ascent(),
                    QString::fromStdString(label.Text));
  }
  // Above the first label; a caption wider than the room right of the plot
  // moves left to stay whole.
  const QFont captionFont = CaptionFont(font);
  const double captionWidth = HtmlTextSize(Caption, captionFont, Canvas.device()).width();
  const QRect bounds = ChartBounds();
  const double captionLeft =
      std::max<double>(bounds.left(), std::min<double>(Left, bounds.right() + 1 - captionWidth));
  const double captionTop = Top - texts.Overhang - texts.CaptionHeight - kCaptionGap;
  DrawHtmlText(Canvas, QPointF(captionLeft, RoundHalfEvenInt(captionTop)), Caption, captionFont,
               Qt::black);
  Canvas.setBrush(Qt::NoBrush);
  Canvas.setPen(QPen(Qt::black, 1));
  Canvas.drawRect(QRect(QPoint(Left, Top), QPoint(Left + Width, Top + Height)));
}

}  // namespace halvex
