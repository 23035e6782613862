/*
 * Lays out, measures, hit-tests and draws one chart axis. The chart passes the axis's pixel ends
 * and line position to SetPixelEnds, which rebuilds the scale map from the limits.
 * LabelsAndTitleSpace and RoomNeeded then measure the labels and title and keep those depths in
 * mutable fields. Clicked, Draw and DrawTitle later read those fields, so measuring must come
 * before hit tests and drawing. Label positions and texts come from AxisLabels and
 * MinorTickValues, and each label is measured with the same LabelSize that is used to place it
 * when drawn.
 */
#include "chart/chart_axis.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "chart/chart.h"
#include "chart/scale/format_float.h"
#include "chart/look/html_text.h"

namespace halvex {

namespace {

// Pixels between the tick ends and the labels, and between the labels and the title.
constexpr int kLabelGap = 3;

// Lengths and angles come from stored looks that may hold any integer:
// a length is kept within more pixels than any page has, an angle within
// one turn, so the layout arithmetic cannot overflow.
int Reach(int pixels) { return std::clamp(pixels, -100000, 100000); }
// The sign is kept, so -450 becomes -90, which turns the same way.
int Turn(int degrees) { return degrees % 360; }

// The exponent font is three quarters of the base size, but never below 4 points.
QFont ExponentFont(const QFont& base) {
  QFont small = base;
  small.setPointSizeF(std::max(base.pointSizeF() * 0.75, 4.0));
  return small;
}

// Each line of a multi-line label is measured on its own. The box takes the widest line's width
// and the sum of the line heights. A line with a raised exponent is as wide as its base plus the
// smaller power. It is 0.3 of the small font's height taller, and DrawLabel lifts the power into
// that room.
QSizeF LabelSize(const QString& text, bool exponent, const QFont& font, QPaintDevice* device) {
  QString base, power;
  QSizeF size;
  for (const QString& line : text.split(u'\n')) {
    const QFontMetricsF fm(font, device);
    QSizeF lineSize;
    if (exponent && SplitLabelExponent(line, base, power)) {
      const QFontMetricsF small(ExponentFont(font), device);
      lineSize = QSizeF(fm.horizontalAdvance(base) + small.horizontalAdvance(power), fm.height() + small.height() * 0.3);
    } else {
      lineSize = QSizeF(fm.horizontalAdvance(line), fm.height());
    }
    size = QSizeF(std::max(size.width(), lineSize.width()), size.height() + lineSize.height());
  }
  return size;
}

}  // namespace

// The base must end in a digit and the exponent must be digits with an optional sign. A leading
// '+' is dropped, so "1.5e+03" gives "1.5" and "03", and "1e-3" gives "1" and "-3".
bool SplitLabelExponent(const QString& text, QString& base, QString& exponent) {
  static const QRegularExpression re(QStringLiteral("^(.*\\d)[eE]([+-]?\\d+)$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return false;
  base = m.captured(1);
  exponent = m.captured(2);
  if (exponent.startsWith(u'+')) exponent.remove(0, 1);
  return true;
}

// Vertical titles read upward on the left (90) and downward on the right (270). Inner ticks and
// the minor grid start hidden, and both grids are dotted silver.
TChartAxis::TChartAxis(TChart* chart, bool horizontal, bool otherSide)
    : Horizontal(horizontal), OtherSide(otherSide), chart_(chart) {
  Grid.Color = clSilver;
  Grid.Style = TPenStyle::Dot;
  MinorGrid.Visible = false;
  MinorGrid.Color = clSilver;
  MinorGrid.Style = TPenStyle::Dot;
  TicksInner.Visible = false;
  Title.Angle = horizontal ? 0 : (otherSide ? 270 : 90);
  Title.Font.Bold = false;
  LabelsFont.SetSize(8);
}

void TChartAxis::SetAutomatic(bool automatic) {
  Automatic = automatic;
  AutomaticMinimum = automatic;
  AutomaticMaximum = automatic;
}

// This only asks for a repaint. The scale map is rebuilt by the next layout or RecalcScale.
void TChartAxis::SetMinMax(double minimum, double maximum) {
  SetAutomatic(false);
  Minimum = minimum;
  Maximum = maximum;
  if (chart_) chart_->update();
}

// With AutoLogFormat, turning log on switches to exponent labels, 8 minor ticks and an automatic
// increment. Turning it off restores the plain format and 1 minor tick but leaves Increment as it
// is. Limits are re-fitted only when log is turned on. OnAxisChange fires only on a real change of
// state.
void TChartAxis::SetLogarithmic(bool logarithmic) {
  const bool changed = Logarithmic != logarithmic;
  Logarithmic = logarithmic;
  if (AutoLogFormat) {
    if (logarithmic) {
      LabelsExponent = true;
      AxisValuesFormat = QStringLiteral("0\"0\"e-0");
      MinorTickCount = 8;
      Increment = 0;
    } else {
      LabelsExponent = false;
      AxisValuesFormat = QStringLiteral("##0.###");
      MinorTickCount = 1;
    }
  }
  if (logarithmic) AdjustMaxMin();
  RecalcScale();
  if (changed && OnAxisChange) OnAxisChange(this);
}

// Without a chart the range is the default AxisDataRange. The chart's zoom state is passed so
// zoomed limits are handled as AdjustMaxMin of axis_limits.h decides.
void TChartAxis::AdjustMaxMin() {
  const AxisDataRange range = chart_ ? chart_->DataRangeOf(*this) : AxisDataRange{};
  halvex::AdjustMaxMin(*this, range, chart_ != nullptr && chart_->Zoomed());
}

// LinLog is applied only on a logarithmic axis. The pixel ends already in scale_ are kept.
void TChartAxis::RecalcScale() {
  scale_.IMinimum = IMinimum;
  scale_.IMaximum = IMaximum;
  scale_.Horizontal = Horizontal;
  scale_.Inverted = Inverted;
  scale_.Logarithmic = Logarithmic;
  scale_.LinLog = Logarithmic && LinLogActive;
  scale_.C = LinLogConstant;
  scale_.Recompute();
}

void TChartAxis::RecalcLinLog() {
  AdjustMaxMin();
  RecalcScale();
  if (chart_) chart_->update();
  if (OnAxisChange) OnAxisChange(this);
}

// The chart calls this during layout. PosAxis, Clicked and drawing all read posAxis_ from here.
void TChartAxis::SetPixelEnds(int start, int end, int posAxis) {
  scale_.IStartPos = start;
  scale_.IEndPos = end;
  posAxis_ = posAxis;
  RecalcScale();
}

QString TChartAxis::LabelText(double shownValue) const { return FormatFloat(AxisValuesFormat, shownValue); }

double TChartAxis::LabelExtent(const QString& text, QPaintDevice* device) const {
  const QSizeF size = LabelSize(text, LabelsExponent, LabelsFont.ToQFont(), device);
  // This is the label's extent along the axis. A horizontal axis with unturned labels uses the
  // width, and a vertical one uses the height. Any angle that is not a multiple of 180 swaps the
  // two.
  const double along = Horizontal == (LabelsAngle % 180 == 0) ? size.width() : size.height();
  // Besides the separation, keep a clear line between stacked labels and
  // a few pixels between labels side by side, so they read as a scale.
  return along * (1.0 + LabelsSeparation / 100.0) + (Horizontal ? 8.0 : along);
}

AxisLabelRules TChartAxis::Rules(QPaintDevice* device) const {
  AxisLabelRules rules;
  rules.Format = AxisValuesFormat;
  rules.Increment = Increment;
  rules.DisplayOffset = DisplayOffset;
  rules.LogarithmicBase = LogarithmicBase;
  rules.RoundFirstLabel = RoundFirstLabel;
  // The lambda captures this and Device, so the rules must not outlive the axis.
  rules.LabelExtent = [this, device](const QString& text) { return LabelExtent(text, device); };
  return rules;
}

std::vector<AxisLabel> TChartAxis::LabelList() const {
  // Hidden labels or the None style give no labels at all. Grid lines and ticks are then skipped
  // as well, since they follow the labels.
  if (!Labels || LabelStyle == TAxisLabelStyle::None) return {};
  return AxisLabels(scale_, Rules(nullptr));
}

std::vector<double> TChartAxis::MinorTickList(const std::vector<AxisLabel>& labels) const {
  return MinorTickValues(scale_, labels, MinorTickCount, Rules(nullptr));
}

bool TChartAxis::HasActiveSeries() const { return chart_ != nullptr && chart_->HasActiveSeriesOn(*this); }

// The left and bottom axes are drawn whenever visible. The top and right ones are drawn only while
// an active series uses them.
bool TChartAxis::IsShown() const {
  if (!Visible) return false;
  if (!OtherSide) return true;
  return HasActiveSeries();
}

int TChartAxis::LabelsAndTitleSpace(QPaintDevice* device) const {
  // Negative tick lengths count as zero.
  int space = std::max(Reach(TickLength), 0) + kLabelGap;
  // The labels as drawn: a fixed LabelsSize only reserves room, and labels
  // deeper than that reach into the margin, where they still belong to the
  // axis for a click.
  int drawn = 0;
  for (const AxisLabel& label : LabelList()) {
    const QSizeF size = LabelSize(ZeroLabelText(label.Text), LabelsExponent, LabelsFont.ToQFont(), device);
    // This measures depth across the axis: the height of unturned labels on a horizontal axis, and
    // the width on a vertical one.
    const bool sideways = Horizontal == (LabelsAngle % 180 == 0);
    drawn = std::max(drawn, static_cast<int>(std::ceil(sideways ? size.height() : size.width())));
  }
  // For example, with tick 4 the base space is 7. Labels drawn 12 deep give labelsReach_ 19. With
  // LabelsSize 0, labelsDepth_ is also 19. A title 14 high makes the total 19+14+3 = 36.
  const int labels = Reach(LabelsSize) == 0 ? drawn : Reach(LabelsSize);
  labelsReach_ = space + drawn;
  space += labels;
  labelsDepth_ = space;
  // An HTML title in a corner mode lies outside the axis band, so it takes no room here.
  if (Title.Visible && !Title.Caption.isEmpty() && !(Title.Html && Title.HtmlMode != 0)) {
    int title = Reach(TitleSize);
    if (title == 0) {
      const QSizeF size = HtmlTextSize(Title.Caption, Title.Font.ToQFont(), device);
      // An HTML title is never turned, so a vertical axis takes its width. A turned title takes
      // its width when its angle lies across the axis.
      const bool across = Title.Html ? !Horizontal : Horizontal == (Title.Angle % 180 != 0);
      title = static_cast<int>(std::ceil(across ? size.width() : size.height()));
    }
    space += title + kLabelGap;
  }
  labelSpace_ = space;
  return space;
}

// This is measured the same way as drawn, including the zero rule only for unturned labels, so it
// can exceed a fixed LabelsSize.
int TChartAxis::LabelsReach(QPaintDevice* device) const {
  if (!IsShown() || !Labels) return 0;
  const bool sideways = Horizontal == (LabelsAngle % 180 == 0);
  double widest = 0.0;
  for (const AxisLabel& label : LabelList()) {
    const QString text = LabelsAngle == 0 ? ZeroLabelText(label.Text) : label.Text;
    const QSizeF size = LabelSize(text, LabelsExponent, LabelsFont.ToQFont(), device);
    widest = std::max(widest, sideways ? size.height() : size.width());
  }
  if (widest <= 0.0) return 0;
  return std::max(Reach(TickLength), 0) + kLabelGap + static_cast<int>(std::ceil(widest));
}

// LabelsAndTitleSpace must run first: the title's share is read from the fields it just set. If
// LabelsSize reserves 10 pixels but the labels draw 20 deep, the larger depth (7+20+title) is
// returned, so the labels lie whole.
int TChartAxis::RoomNeeded(QPaintDevice* device) const {
  if (!IsShown()) return 0;
  const int reserved = LabelsAndTitleSpace(device);
  const int title = labelSpace_ - labelsDepth_;
  return std::max(reserved, LabelsReach(device) + title);
}

bool TChartAxis::Clicked(int x, int y) const {
  if (!IsShown()) return false;
  const int low = std::min(scale_.IStartPos, scale_.IEndPos);
  const int high = std::max(scale_.IStartPos, scale_.IEndPos);
  const int along = Horizontal ? x : y;
  const int across = Horizontal ? y : x;
  if (along < low || along > high) return false;
  // The click band reaches the larger of the reserved and drawn depth, and at least 4 pixels.
  const int reach = std::max({labelSpace_, labelsReach_, 4});
  // Outward means away from the plot: down for the bottom axis, up for the top, left for the left
  // axis and right for the right axis.
  const bool outwardPositive = Horizontal ? !OtherSide : OtherSide;
  const int distance = outwardPositive ? across - posAxis_ : posAxis_ - across;
  // A click up to 2 pixels inside the plot still counts. For example, a bottom axis at y 300 with
  // reach 36 takes y from 298 to 336.
  return distance >= -2 && distance <= reach;
}

void TChartAxis::DrawGrid(QPainter& painter, const QRect& plot) const {
  if (!IsShown()) return;
  const std::vector<AxisLabel> labels = LabelList();
  painter.save();
  auto line = [&](double p) {
    if (Horizontal) painter.drawLine(QPointF(p, plot.top()), QPointF(p, plot.bottom()));
    else painter.drawLine(QPointF(plot.left(), p), QPointF(plot.right(), p));
  };
  if (MinorGrid.Draws()) {
    painter.setPen(MinorGrid.ToQPen());
    // Minor grid lines keep fractional positions, while major ones are rounded so they match the
    // rounded ticks.
    for (double v : MinorTickList(labels)) line(CalcPosValueF(v));
  }
  if (Grid.Draws()) {
    painter.setPen(Grid.ToQPen());
    for (const AxisLabel& label : labels) line(std::round(label.Position));
  }
  painter.restore();
}

QRectF TChartAxis::UnturnedLabelRect(const QString& text, double position, QPaintDevice* device) const {
  const QSizeF size = LabelSize(text, LabelsExponent, LabelsFont.ToQFont(), device);
  // Labels go on the outward side of the line, one gap beyond the tick ends. With tick 4 on a
  // bottom axis at y 300, a label's top is at 307.
  const int outward = (Horizontal ? !OtherSide : OtherSide) ? 1 : -1;
  const double gap = std::max(Reach(TickLength), 0) + kLabelGap;
  const double pos = std::round(position);
  if (Horizontal) {
    const double y = outward > 0 ? posAxis_ + gap : posAxis_ - gap - size.height();
    return QRectF(QPointF(pos - size.width() / 2, y), size);
  }
  const double x = outward > 0 ? posAxis_ + gap : posAxis_ - gap - size.width();
  return QRectF(QPointF(x, pos - size.height() / 2), size);
}

QRectF TChartAxis::LabelRect(const AxisLabel& label, QPaintDevice* device) const {
  const QString text = LabelsAngle == 0 ? ZeroLabelText(label.Text) : label.Text;
  const QRectF rect = UnturnedLabelRect(text, label.Position, device);
  if (LabelsAngle == 0) return rect;
  QTransform turn;
  turn.translate(rect.center().x(), rect.center().y());
  // This is the same turn about the box centre that DrawLabel applies. The mapped rectangle is the
  // bounding box of the turned label.
  turn.rotate(-Turn(LabelsAngle));
  turn.translate(-rect.center().x(), -rect.center().y());
  return turn.mapRect(rect);
}

void TChartAxis::DrawLabel(QPainter& painter, const AxisLabel& label, int outward) const {
  const QFont font = LabelsFont.ToQFont();
  const QString text = LabelsAngle == 0 ? ZeroLabelText(label.Text) : label.Text;
  const QRectF place = UnturnedLabelRect(text, label.Position, painter.device());
  const QSizeF size = place.size();
  const QPointF topLeft = place.topLeft();
  painter.save();
  if (LabelsAngle != 0) {
    const QPointF centre = topLeft + QPointF(size.width() / 2, size.height() / 2);
    painter.translate(centre);
    painter.rotate(-Turn(LabelsAngle));
    painter.translate(-centre);
  }
  painter.setPen(ToQColor(LabelsFont.Color));
  const QFontMetricsF fm(font, painter.device());
  double y = topLeft.y();
  for (const QString& line : text.split(u'\n')) {
    QString base, power;
    const QSizeF lineSize = LabelSize(line, LabelsExponent, font, painter.device());
    // Horizontal axes centre each line. On vertical axes, lines are right-aligned on the left side
    // and left-aligned on the right, so they line up against the axis.
    const double x = topLeft.x() + (size.width() - lineSize.width()) * (Horizontal ? 0.5 : (outward > 0 ? 0.0 : 1.0));
    // The baseline sits one descent above the line box's bottom. On an exponent line, the extra
    // height from LabelSize lowers the base, leaving room for the power.
    const double baseline = y + lineSize.height() - fm.descent();
    painter.setFont(font);
    if (LabelsExponent && SplitLabelExponent(line, base, power)) {
      painter.drawText(QPointF(x, baseline), base);
      const QFont small = ExponentFont(font);
      painter.setFont(small);
      // The power starts after the base's advance and is lifted by 0.45 of the base font's ascent.
      painter.drawText(QPointF(x + fm.horizontalAdvance(base), baseline - fm.ascent() * 0.45), power);
    } else {
      painter.drawText(QPointF(x, baseline), line);
    }
    y += lineSize.height();
  }
  painter.restore();
}

void TChartAxis::DrawTitle(QPainter& painter, const QRect& plot, int labelSpace) const {
  if (!Title.Visible || Title.Caption.isEmpty()) return;
  const QFont font = Title.Font.ToQFont();
  const QColor colour = ToQColor(Title.Font.Color);
  const QSizeF size = HtmlTextSize(Title.Caption, font, painter.device());
  const int outward = (Horizontal ? !OtherSide : OtherSide) ? 1 : -1;
  const double middle = (scale_.IStartPos + scale_.IEndPos) / 2.0;
  // The title starts one pixel beyond the reserved ticks and labels (labelsDepth_ from the chart),
  // not beyond labels drawn deeper.
  const double beyond = posAxis_ + outward * (labelSpace + 1);
  if (Title.Html) {
    QPointF topLeft;
    switch (Title.HtmlMode) {
      // Corner modes 1 to 4 place the title 3 pixels outside the plot's top-left, top-right,
      // bottom-left or bottom-right corner. Any other mode centres it beside the axis.
      case 1: topLeft = QPointF(plot.left() - size.width() - 3, plot.top() - size.height() - 3); break;
      case 2: topLeft = QPointF(plot.right() + 3, plot.top() - size.height() - 3); break;
      case 3: topLeft = QPointF(plot.left() - size.width() - 3, plot.bottom() + 3); break;
      case 4: topLeft = QPointF(plot.right() + 3, plot.bottom() + 3); break;
      default:
        topLeft = Horizontal ? QPointF(middle - size.width() / 2, outward > 0 ? beyond : beyond - size.height())
                             : QPointF(outward > 0 ? beyond : beyond - size.width(), middle - size.height() / 2);
    }
    DrawHtmlText(painter, topLeft, Title.Caption, font, colour);
    return;
  }
  painter.save();
  const bool across = Horizontal == (Title.Angle % 180 != 0);
  const double depth = across ? size.width() : size.height();
  // The title's centre lies half its depth outward from the start of the title band, at the middle
  // of the axis. The text is then drawn centred on that point after the turn.
  const QPointF centre = Horizontal ? QPointF(middle, beyond + outward * depth / 2)
                                    : QPointF(beyond + outward * depth / 2, middle);
  painter.translate(centre);
  painter.rotate(-Turn(Title.Angle));
  DrawHtmlText(painter, QPointF(-size.width() / 2, -size.height() / 2), Title.Caption, font, colour);
  painter.restore();
}

void TChartAxis::Draw(QPainter& painter, const QRect& plot) const {
  if (!IsShown()) return;
  const int outward = (Horizontal ? !OtherSide : OtherSide) ? 1 : -1;
  painter.save();
  auto tick = [&](double p, int from, int to) {
    if (Horizontal) painter.drawLine(QPointF(p, posAxis_ + from), QPointF(p, posAxis_ + to));
    else painter.drawLine(QPointF(posAxis_ + from, p), QPointF(posAxis_ + to, p));
  };
  if (Axis.Draws()) {
    painter.setPen(Axis.ToQPen());
    if (Horizontal) painter.drawLine(scale_.IStartPos, posAxis_, scale_.IEndPos, posAxis_);
    else painter.drawLine(posAxis_, scale_.IStartPos, posAxis_, scale_.IEndPos);
  }
  const std::vector<AxisLabel> labels = LabelList();
  if (MinorTicks.Draws() && MinorTickLength > 0) {
    painter.setPen(MinorTicks.ToQPen());
    // Minor ticks point outward only. Major ticks point outward with TickLength and inward with
    // TickInnerLength, and a zero or negative length draws nothing.
    for (double v : MinorTickList(labels)) tick(std::round(CalcPosValueF(v)), 0, outward * Reach(MinorTickLength));
  }
  for (const AxisLabel& label : labels) {
    const double p = std::round(label.Position);
    if (Ticks.Draws() && TickLength > 0) {
      painter.setPen(Ticks.ToQPen());
      tick(p, 0, outward * Reach(TickLength));
    }
    if (TicksInner.Draws() && TickInnerLength > 0) {
      painter.setPen(TicksInner.ToQPen());
      tick(p, 0, -outward * Reach(TickInnerLength));
    }
    DrawLabel(painter, label, outward);
  }
  painter.restore();
  // The title is drawn after the restore because DrawTitle saves and sets its own painter state.
  DrawTitle(painter, plot, labelsDepth_);
}

}  // namespace halvex
