/*
 * Keeps a series' points in four parallel vectors (x, y, label, colour), which every insert and
 * delete changes together, so one index addresses one point in all of them. The checked accessors
 * throw IndexError outside 0..Count()-1. Value-to-pixel and pixel-to-value calls go to the owning
 * chart's axes chosen by HorizAxis and VertAxis, and return 0 while the series has no chart.
 * DrawMarks places a text box above each point and keeps it inside the painter's clip.
 */
#include "chart/series/chart_series.h"

#include <algorithm>

#include "chart/chart.h"
#include "chart/chart_axis.h"
#include "chart/scale/format_float.h"
#include "engine/base/checked_int.h"
#include "engine/base/errors.h"

namespace halvex {

TChartSeries::TChartSeries() = default;

TChartSeries::~TChartSeries() = default;

void TChartSeries::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw IndexError(index, Count());
}

// Only one order applies: XValuesOrder takes precedence over YValuesOrder, and with both None the
// point is appended. The binary search needs the chosen vector to be sorted in that order already.
int TChartSeries::InsertPosition(double x, double y) const {
  const std::vector<double>* keys = nullptr;
  TValueOrder order = XValuesOrder;
  double key = x;
  if (XValuesOrder != TValueOrder::None) {
    keys = &x_;
  } else if (YValuesOrder != TValueOrder::None) {
    keys = &y_;
    order = YValuesOrder;
    key = y;
  }
  if (keys == nullptr) return Count();
  // After equal keys, so points with one x keep the order they came in.
  const auto it = order == TValueOrder::Ascending ? std::upper_bound(keys->begin(), keys->end(), key)
                                                  : std::upper_bound(keys->begin(), keys->end(), key, std::greater<>());
  // For example, x_ = {1, 2, 2, 5} ascending and x = 2 give index 3, after both 2s.
  return static_cast<int>(it - keys->begin());
}

int TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
  // Count() + 1 is checked for int overflow before anything is inserted.
  CheckedAdd(Count(), 1);
  const int at = InsertPosition(x, y);
  // All four vectors take the new entry at the same index, so they stay the same length.
  x_.insert(x_.begin() + at, x);
  y_.insert(y_.begin() + at, y);
  labels_.insert(labels_.begin() + at, label);
  colors_.insert(colors_.begin() + at, color);
  return at;
}

void TChartSeries::Clear() {
  x_.clear();
  y_.clear();
  labels_.clear();
  colors_.clear();
}

void TChartSeries::Delete(int index) {
  CheckIndex(index);
  x_.erase(x_.begin() + index);
  y_.erase(y_.begin() + index);
  labels_.erase(labels_.begin() + index);
  colors_.erase(colors_.begin() + index);
}

double TChartSeries::XValue(int index) const {
  CheckIndex(index);
  return x_[static_cast<std::size_t>(index)];
}

double TChartSeries::YValue(int index) const {
  CheckIndex(index);
  return y_[static_cast<std::size_t>(index)];
}

void TChartSeries::SetXValue(int index, double value) {
  CheckIndex(index);
  x_[static_cast<std::size_t>(index)] = value;
}

void TChartSeries::SetYValue(int index, double value) {
  CheckIndex(index);
  y_[static_cast<std::size_t>(index)] = value;
}

QString TChartSeries::Label(int index) const {
  CheckIndex(index);
  return labels_[static_cast<std::size_t>(index)];
}

void TChartSeries::SetLabel(int index, const QString& label) {
  CheckIndex(index);
  labels_[static_cast<std::size_t>(index)] = label;
}

TColor TChartSeries::PointColor(int index) const {
  CheckIndex(index);
  return colors_[static_cast<std::size_t>(index)];
}

QColor TChartSeries::DrawColor(int index) const {
  // An index outside the points, such as the -1 used for the legend, falls back to the series
  // colour, as does a point colour of clDefault.
  const TColor own = index >= 0 && index < Count() ? colors_[static_cast<std::size_t>(index)] : clDefault;
  return ToQColor(own == clDefault ? SeriesColor : own);
}

// Each extent is a linear scan, and an empty series reports 0.
double TChartSeries::MinXValue() const { return x_.empty() ? 0.0 : *std::min_element(x_.begin(), x_.end()); }
double TChartSeries::MaxXValue() const { return x_.empty() ? 0.0 : *std::max_element(x_.begin(), x_.end()); }
double TChartSeries::MinYValue() const { return y_.empty() ? 0.0 : *std::min_element(y_.begin(), y_.end()); }
double TChartSeries::MaxYValue() const { return y_.empty() ? 0.0 : *std::max_element(y_.begin(), y_.end()); }

TChartAxis* TChartSeries::GetHorizAxis() const {
  if (chart_ == nullptr) return nullptr;
  // Any value other than Top selects the bottom axis; in the same way, anything other than Right
  // selects the left axis.
  return HorizAxis == THorizAxis::Top ? &chart_->TopAxis() : &chart_->BottomAxis();
}

TChartAxis* TChartSeries::GetVertAxis() const {
  if (chart_ == nullptr) return nullptr;
  return VertAxis == TVertAxis::Right ? &chart_->RightAxis() : &chart_->LeftAxis();
}

double TChartSeries::CalcXPosF(double x) const {
  const TChartAxis* axis = GetHorizAxis();
  return axis ? axis->CalcPosValueF(x) : 0.0;
}

double TChartSeries::CalcYPosF(double y) const {
  const TChartAxis* axis = GetVertAxis();
  return axis ? axis->CalcPosValueF(y) : 0.0;
}

int TChartSeries::CalcXPos(double x) const {
  const TChartAxis* axis = GetHorizAxis();
  return axis ? axis->CalcPosValue(x) : 0;
}

int TChartSeries::CalcYPos(double y) const {
  const TChartAxis* axis = GetVertAxis();
  return axis ? axis->CalcPosValue(y) : 0;
}

double TChartSeries::XScreenToValue(double pixel) const {
  const TChartAxis* axis = GetHorizAxis();
  return axis ? axis->CalcPosPoint(pixel) : 0.0;
}

double TChartSeries::YScreenToValue(double pixel) const {
  const TChartAxis* axis = GetVertAxis();
  return axis ? axis->CalcPosPoint(pixel) : 0.0;
}

QString TChartSeries::MarkText(int index) const {
  const QString label = Label(index);
  switch (Marks.Style) {
    // Marks use "##0.###": up to three decimals with trailing zeros dropped, so 2.5 gives "2.5"
    // and 0.1234 gives "0.123".
    case TSeriesMarksStyle::XValue: return FormatFloat(QStringLiteral("##0.###"), XValue(index));
    case TSeriesMarksStyle::Value: return FormatFloat(QStringLiteral("##0.###"), YValue(index));
    // The other styles show the label, or the y value when the label is empty; Label above already
    // throws for a bad index.
    default: return label.isEmpty() ? FormatFloat(QStringLiteral("##0.###"), YValue(index)) : label;
  }
}

QPoint TChartSeries::MarkAnchor(int index) const {
  return QPoint(CalcXPos(XValue(index)), CalcYPos(YValue(index)));
}

void TChartSeries::DrawMarks(QPainter& painter) {
  if (!Marks.Visible || !Active) return;
  const QFont font = Marks.Font.ToQFont();
  const QFontMetrics fm(font, painter.device());
  // A DrawEvery below 1 counts as 1, so every point gets a mark.
  const int every = std::max(Marks.DrawEvery, 1);
  painter.save();
  painter.setFont(font);
  for (int i = 0; i < Count(); i += every) {
    const QString text = MarkText(i);
    if (text.isEmpty()) continue;
    const QPoint anchor = MarkAnchor(i);
    // The arrow length is clamped to plus or minus 100000 so the box offsets below stay within the
    // int range.
    const int length = std::clamp(Marks.ArrowLength, -100000, 100000);
    QRect box = fm.boundingRect(text).adjusted(-2, -1, 2, 1);
    // The box centre sits the arrow length plus half the box height above the point, so its bottom
    // edge is about ArrowLength pixels above the anchor.
    box.moveCenter(QPoint(anchor.x(), anchor.y() - length - box.height() / 2));
    // The mark of a point inside the clipped plot stays whole: near the
    // plot's top edge it moves down into the plot, near a side edge (the
    // first and last point of a profile) inwards, rather than lose a part.
    // A point panned out of the plot takes its mark along: a piece of it
    // left at the plot's edge would read as another text.
    if (painter.hasClipping()) {
      const QRect clip = painter.clipBoundingRect().toAlignedRect();
      if (!clip.contains(anchor)) continue;
      if (box.top() < clip.top()) box.moveTop(clip.top());
      if (box.left() < clip.left()) box.moveLeft(clip.left());
      // The right edge moves in only as far as keeps the left edge at clip.left(); a box wider
      // than the clip then overhangs on the right.
      if (box.right() > clip.right()) box.moveRight(std::max(clip.right(), clip.left() + box.width() - 1));
    }
    // The arrow runs from the point up to the bottom of the box, and only for positive lengths.
    if (length > 0 && Marks.Arrow.Draws()) {
      painter.setPen(Marks.Arrow.ToQPen());
      painter.drawLine(anchor, QPoint(anchor.x(), box.bottom()));
    }
    if (!Marks.Transparent) {
      painter.setBrush(Marks.Brush.ToQBrush());
      painter.setPen(Marks.Frame.ToQPen());
      painter.drawRect(box);
    }
    painter.setPen(ToQColor(Marks.Font.Color));
    painter.drawText(box, Qt::AlignCenter, text);
  }
  painter.restore();
}

// Fills the rect less its last row and column with the series colour, outlined by Pen.
void TChartSeries::DrawLegendSymbol(QPainter& painter, const QRect& rect) const {
  painter.save();
  painter.setPen(Pen.ToQPen());
  painter.setBrush(DrawColor(-1));
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

}  // namespace halvex
