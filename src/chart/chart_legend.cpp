// The legend of a chart: which series it lists, its size, its drawing and
// the hit test of its entries and check boxes.
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "chart/chart.h"
#include "chart/look/html_text.h"

namespace halvex {

namespace {

// Pixel measures of the legend layout: the padding around the legend and between the parts of an
// entry, the width of the series symbol, and the side of the square check box.
constexpr int kPadding = 4;
constexpr int kSymbolWidth = 20;
constexpr int kCheckBox = 10;

// Gives the height of one legend row: the font height rounded up, but never less than the check
// box side, plus 2 pixels. A 13.2-pixel font gives 14 + 2 = 16; a 7-pixel font is raised to 10 and
// gives 12.
int LineHeight(const QFont& font, const QPaintDevice* device) {
  return std::max(static_cast<int>(std::ceil(QFontMetricsF(font, device).height())), kCheckBox) + 2;
}

}  // namespace

// Values 1 and 2 are the XAuto and YAuto ordinals of TLegendCheckMode. In those modes a series
// counts as checked while it is not excluded from that automatic axis scaling. Any other value
// reads the series' visibility.
bool TChart::LegendChecked(const TChartSeries& series) const {
  switch (LegendCheckMode) {
    case 1: return !series.ExcludeAutoX;
    case 2: return !series.ExcludeAutoY;
    default: return series.Active;
  }
}

// Flips the same flag that LegendChecked reads, so the tick drawn next matches the click.
void TChart::ToggleLegendCheck(TChartSeries& series) {
  switch (LegendCheckMode) {
    case 1: series.ExcludeAutoX = !series.ExcludeAutoX; break;
    case 2: series.ExcludeAutoY = !series.ExcludeAutoY; break;
    default: series.Active = !series.Active;
  }
  update();
}

// Entries keep the order of series_. Sizing, drawing and LegendEntryAt all rebuild this list, so a
// row index means the same series in each of them.
std::vector<TChartSeries*> TChart::LegendSeries() const {
  std::vector<TChartSeries*> listed;
  for (const auto& s : series_) {
    // Without check boxes the legend lists only the series whose check
    // state is on, as a legend of visible series would.
    if (s->ShowInLegend && (Legend.CheckBoxes || LegendChecked(*s))) listed.push_back(s.get());
  }
  return listed;
}

// Width is padding, optional check box column, symbol, padding, widest title and padding. With no
// check boxes and a widest title of 50.3: 4 + 20 + 4 + 51 + 4 = 83. Three rows of 16 give a height
// of 4 + 48 + 4 = 56.
QSize TChart::LegendSize(QPaintDevice* device) const {
  const QFont font = Legend.Font.ToQFont();
  const std::vector<TChartSeries*> listed = LegendSeries();
  double textWidth = 0;
  for (const TChartSeries* s : listed) textWidth = std::max(textWidth, HtmlTextSize(s->Title, font, device).width());
  const int check = Legend.CheckBoxes ? kCheckBox + kPadding : 0;
  const int width = kPadding + check + kSymbolWidth + kPadding + static_cast<int>(std::ceil(textWidth)) + kPadding;
  const int height = kPadding + static_cast<int>(listed.size()) * LineHeight(font, device) + kPadding;
  return QSize(width, height);
}

// Draws into Legend.Rect as it stands. The shadow is filled first, at its offset, so the framed
// background covers all but the shadow's edge. Shrinking the rect by 1 keeps the frame's right and
// bottom lines inside Rect.
void TChart::DrawLegend(QPainter& painter) {
  const std::vector<TChartSeries*> listed = LegendSeries();
  if (!Legend.Visible || listed.empty() || Legend.Rect.isEmpty()) return;
  const QFont font = Legend.Font.ToQFont();
  const int line = LineHeight(font, painter.device());
  painter.save();
  if (Legend.Shadow.Visible()) {
    painter.fillRect(Legend.Rect.translated(Legend.Shadow.HorizSize, Legend.Shadow.VertSize), ToQColor(Legend.Shadow.Color));
  }
  painter.setBrush(Legend.Brush.ToQBrush());
  painter.setPen(Legend.Frame.ToQPen());
  painter.drawRect(Legend.Rect.adjusted(0, 0, -1, -1));
  int y = Legend.Rect.top() + kPadding;
  for (TChartSeries* s : listed) {
    int x = Legend.Rect.left() + kPadding;
    if (Legend.CheckBoxes) {
      // Centres the box vertically in its row.
      const QRect box(x, y + (line - kCheckBox) / 2, kCheckBox, kCheckBox);
      painter.setPen(Qt::black);
      painter.setBrush(Qt::white);
      painter.drawRect(box);
      if (LegendChecked(*s)) {
        // Two strokes form the tick: down from the left to the bottom centre, then up to the top
        // right.
        painter.drawLine(box.left() + 2, box.center().y(), box.center().x(), box.bottom() - 2);
        painter.drawLine(box.center().x(), box.bottom() - 2, box.right() - 2, box.top() + 2);
      }
      x += kCheckBox + kPadding;
    }
    s->DrawLegendSymbol(painter, QRect(x, y + 2, kSymbolWidth, line - 4));
    x += kSymbolWidth + kPadding;
    const QSizeF size = HtmlTextSize(s->Title, font, painter.device());
    DrawHtmlText(painter, QPointF(x, y + (line - size.height()) / 2), s->Title, font, ToQColor(Legend.Font.Color));
    y += line;
  }
  painter.restore();
}

// Converts y into a row index. With Rect.top 100 and rows of 16, y = 125 gives (125 - 104) / 16 =
// 1, the second entry. For y = 102 the division truncates to 0, so the explicit test below rejects
// the top padding.
int TChart::LegendEntryAt(const QPoint& p, bool* onCheckBox) const {
  if (onCheckBox) *onCheckBox = false;
  if (!Legend.Visible || !Legend.Rect.contains(p)) return -1;
  const int line = LineHeight(Legend.Font.ToQFont(), this);
  const int index = (p.y() - Legend.Rect.top() - kPadding) / line;
  const int count = static_cast<int>(LegendSeries().size());
  if (p.y() < Legend.Rect.top() + kPadding || index >= count) return -1;
  if (onCheckBox && Legend.CheckBoxes) {
    const int left = Legend.Rect.left() + kPadding;
    *onCheckBox = p.x() >= left && p.x() <= left + kCheckBox;
  }
  return index;
}

}  // namespace halvex
