/*
 * A chart widget that owns its series, its tools and four axes, and draws itself onto any paint
 * device. Draw first calls Layout for the given target and device, which sets bounds_, plot_,
 * Legend.Rect and every axis's pixel ends, and then paints in a fixed order. RenderImage,
 * RenderPicture, SaveSvg and paintEvent all go through Draw, so after a picture of another size,
 * plot_ and Legend.Rect describe that picture until the next paint. The owner steers the layout
 * through PinnedColumns, LeastPlotLeft and RoomAroundPlot, and the drawing through the
 * OnBeforeDrawSeries, OnAfterDraw and OnResize callbacks.
 */
#include "chart/chart.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "chart/look/html_text.h"
#include "engine/base/errors.h"

namespace halvex {

namespace {

// Pixels added below the title's last line before the plot starts.
constexpr int kTitleGap = 4;
// Pixels between a legend and the plot side it pushes in; KeepLegendClear also leaves this much
// right of a right-hand axis's labels.
constexpr int kLegendGap = 8;

// Positions and offsets of axes come from stored looks that may hold any
// number: the pixels are worked out in double and kept within a range
// that no later integer arithmetic of the layout can overflow.
int LayoutPixel(double p) {
  // Every comparison with NaN is false, so clamp would pass NaN through to the int cast; it is
  // turned into 0 here instead.
  if (std::isnan(p)) return 0;
  // For example, 1e12 becomes 100000000 and -3.7 truncates to -3.
  return static_cast<int>(std::clamp(p, -1.0e8, 1.0e8));
}

// Rect moved (not resized) to lie inside Bounds; one larger than Bounds
// keeps its left or top edge on Bounds'.
QRect KeptInside(const QRect& rect, const QRect& bounds) {
  // Worked example: bounds 0..99 and a rect at left 90 that is 30 wide gives min(90, 100 - 30 =
  // 70) = 70. A rect 150 wide gives min(90, -50) = -50, and max(0, -50) puts it at 0.
  const int left = std::max(bounds.left(), std::min(rect.left(), bounds.right() + 1 - rect.width()));
  const int top = std::max(bounds.top(), std::min(rect.top(), bounds.bottom() + 1 - rect.height()));
  return QRect(QPoint(left, top), rect.size());
}

}  // namespace

void TChartSeriesTool::SetSeries(TChartSeries* series) {
  // The tool keeps only the pointer; the chart that owns the tool is repainted when there is one.
  series_ = series;
  if (ParentChart()) ParentChart()->update();
}

TChart::TChart(QWidget* parent) : QWidget(parent) {
  // Judging by SeriesUsesAxis, the slots hold the left (0), top (1), right (2) and bottom (3)
  // axes, and the rest of the file relies on that order.
  axes_[0] = std::make_unique<TChartAxis>(this, false, false);
  axes_[1] = std::make_unique<TChartAxis>(this, true, true);
  axes_[2] = std::make_unique<TChartAxis>(this, false, true);
  axes_[3] = std::make_unique<TChartAxis>(this, true, false);
  ZoomPen.Style = TPenStyle::Dash;
  // Mouse tracking lets move events arrive without a pressed button.
  setMouseTracking(true);
  resize(400, 300);
}

TChart::~TChart() {
  // Tools may hold series; let them go first so nothing points into freed series.
  tools_.clear();
  series_.clear();
}

std::array<TChartAxis*, 4> TChart::Axes() const {
  return {axes_[0].get(), axes_[1].get(), axes_[2].get(), axes_[3].get()};
}

TChartSeries* TChart::AddSeries(std::unique_ptr<TChartSeries> series) {
  // A null series leaves the chart untouched. Otherwise the chart takes ownership, and the
  // returned pointer stays valid until the series is taken back or removed.
  if (series == nullptr) return nullptr;
  series->chart_ = this;
  series_.push_back(std::move(series));
  update();
  return series_.back().get();
}

std::unique_ptr<TChartSeries> TChart::TakeSeries(TChartSeries* series) {
  // A pointer the chart does not hold returns null and changes nothing. A found series is handed
  // back to the caller with its chart link cleared.
  const auto it = std::find_if(series_.begin(), series_.end(), [&](const auto& s) { return s.get() == series; });
  if (it == series_.end()) return nullptr;
  std::unique_ptr<TChartSeries> taken = std::move(*it);
  series_.erase(it);
  taken->chart_ = nullptr;
  update();
  return taken;
}

void TChart::RemoveAllSeries() {
  series_.clear();
  update();
}

TChartSeries* TChart::Series(int index) const {
  // Valid indexes are 0..SeriesCount()-1; any other index throws rather than reading past the
  // vector.
  if (index < 0 || index >= SeriesCount()) throw IndexError(index, SeriesCount());
  return series_[static_cast<std::size_t>(index)].get();
}

TChartTool* TChart::AddTool(std::unique_ptr<TChartTool> tool) {
  if (tool == nullptr) return nullptr;
  tool->chart_ = this;
  tools_.push_back(std::move(tool));
  update();
  return tools_.back().get();
}

std::unique_ptr<TChartTool> TChart::TakeTool(TChartTool* tool) {
  // Mirrors TakeSeries: the tool is handed back with its chart link cleared, and an unknown
  // pointer returns null.
  const auto it = std::find_if(tools_.begin(), tools_.end(), [&](const auto& t) { return t.get() == tool; });
  if (it == tools_.end()) return nullptr;
  std::unique_ptr<TChartTool> taken = std::move(*it);
  tools_.erase(it);
  taken->chart_ = nullptr;
  update();
  return taken;
}

TChartTool* TChart::Tool(int index) const {
  if (index < 0 || index >= ToolCount()) throw IndexError(index, ToolCount());
  return tools_[static_cast<std::size_t>(index)].get();
}

bool TChart::SeriesUsesAxis(const TChartSeries& s, const TChartAxis& axis) const {
  const TChartAxis* a = &axis;
  // A series counts on an axis unless it is set to the opposite side, so the top axis serves every
  // series not set to Bottom, and the left axis serves every series not set to Right.
  if (a == axes_[1].get()) return s.HorizAxis != THorizAxis::Bottom;
  if (a == axes_[3].get()) return s.HorizAxis != THorizAxis::Top;
  if (a == axes_[0].get()) return s.VertAxis != TVertAxis::Right;
  if (a == axes_[2].get()) return s.VertAxis != TVertAxis::Left;
  return false;
}

bool TChart::HasActiveSeriesOn(const TChartAxis& axis) const {
  return std::any_of(series_.begin(), series_.end(),
                     [&](const auto& s) { return s->Active && SeriesUsesAxis(*s, axis); });
}

// Merges the ranges of active series that have data on this axis and are not excluded from its
// automatic scale. Series with X from 2..5 and from -1..3 give Min -1 and Max 5. When no series
// qualifies, HasData stays false and Min and Max keep their defaults.
AxisDataRange TChart::DataRangeOf(const TChartAxis& axis) const {
  AxisDataRange range;
  const bool xAxis = &axis == axes_[1].get() || &axis == axes_[3].get();
  for (const auto& s : series_) {
    if (!s->Active || !s->HasData() || !SeriesUsesAxis(*s, axis)) continue;
    if (xAxis ? s->ExcludeAutoX : s->ExcludeAutoY) continue;
    const double low = xAxis ? s->MinXValue() : s->MinYValue();
    const double high = xAxis ? s->MaxXValue() : s->MaxYValue();
    range.Min = range.HasData ? std::min(range.Min, low) : low;
    range.Max = range.HasData ? std::max(range.Max, high) : high;
    range.HasData = true;
  }
  return range;
}

QRect TChart::PlotAfterMargins(const QRect& target) const {
  if (MarginUnits == TMarginUnits::Pixels) {
    return target.adjusted(MarginLeft, MarginTop, -MarginRight, -MarginBottom);
  }
  const int w = target.width();
  const int h = target.height();
  // Percent margins use integer arithmetic on the target's size: a width of 399 with MarginLeft 5
  // gives 399*5/100 = 19 pixels.
  return target.adjusted(w * MarginLeft / 100, h * MarginTop / 100, -w * MarginRight / 100, -h * MarginBottom / 100);
}

int TChart::TitleHeight(QPaintDevice* device) const {
  if (!Title.Visible || Title.Text.isEmpty()) return 0;
  double height = 0;
  // Each title line is measured as HTML on the target device. For two lines of 13.4 pixels the sum
  // is 26.8, which rounds up to 27, plus the 4-pixel gap gives 31. A hidden or empty title takes
  // no room.
  for (const QString& line : Title.Text) height += HtmlTextSize(line, Title.Font.ToQFont(), device).height();
  return static_cast<int>(std::ceil(height)) + kTitleGap;
}

void TChart::SetAxisEnds(const QRect& plot) {
  for (TChartAxis* axis : Axes()) {
    // Horizontal axes start at the left, so the minimum offset trims the start. Vertical pixels
    // grow downwards, so their maximum offset trims the top.
    const double length = axis->Horizontal ? plot.width() - 1 : plot.height() - 1;
    const double origin = axis->Horizontal ? plot.left() : plot.top();
    int inflation = 0;
    // The largest MarginInflation among the active series on this axis keeps room inside both
    // ends.
    for (const auto& s : series_) {
      if (s->Active && SeriesUsesAxis(*s, *axis)) inflation = std::max(inflation, s->MarginInflation());
    }
    const double startOffset = inflation + static_cast<double>(axis->Horizontal ? axis->MinimumOffset : axis->MaximumOffset);
    const double endOffset = inflation + static_cast<double>(axis->Horizontal ? axis->MaximumOffset : axis->MinimumOffset);
    // Worked example: plot left 50 and 301 wide gives a length of 300. With positions 0..100,
    // inflation 3 and no offsets, start = 53 and end = 50 + 300 - 3 = 347.
    const double start = origin + std::round(length * axis->StartPosition / 100.0) + startOffset;
    const double end = origin + std::round(length * axis->EndPosition / 100.0) - endOffset;
    const double across = axis->Horizontal ? plot.height() : plot.width();
    // The axis line's place across the plot: with Percent units, 10 on a plot 200 high puts the
    // bottom axis 20 pixels up from plot.bottom(). Otherwise the value is taken as whole pixels.
    const double offset = axis->PositionUnits == TPositionUnits::Percent
                              ? std::round(across * axis->PositionPercent / 100.0)
                              : std::trunc(axis->PositionPercent);
    double pos = 0;
    if (axis->Horizontal) pos = axis->OtherSide ? plot.top() + offset : plot.bottom() - offset;
    else pos = axis->OtherSide ? plot.right() - offset : plot.left() + offset;
    axis->SetPixelEnds(LayoutPixel(start), LayoutPixel(end), LayoutPixel(pos));
  }
}

void TChart::PlaceAxes(QRect& plot, QPaintDevice* device) {
  const QRect outer = plot;
  // Label widths depend on the scale and the scale on the room left by the
  // labels: two rounds settle it for any sensible chart.
  for (int round = 0; round < 2; ++round) {
    // Axis ends follow the plot of the previous round, so the scale and label widths used below
    // match the room the plot has now.
    SetAxisEnds(plot);
    // Each round shrinks from the outer rectangle again, so label space is never taken twice.
    QRect inner = outer;
    if (AxisVisible) {
      for (TChartAxis* axis : Axes()) {
        if (!axis->IsShown()) continue;
        const int space = axis->LabelsAndTitleSpace(device);
        if (axis->Horizontal) {
          if (axis->OtherSide) inner.setTop(std::max(inner.top(), outer.top() + space));
          else inner.setBottom(std::min(inner.bottom(), outer.bottom() - space));
        } else {
          if (axis->OtherSide) inner.setRight(std::min(inner.right(), outer.right() - space));
          else inner.setLeft(std::max(inner.left(), outer.left() + space));
        }
      }
    }
    // The plot stays at least 2 pixels each way, so every axis keeps a length of at least one
    // pixel. setWidth keeps the left edge.
    if (inner.width() < 2) inner.setWidth(2);
    if (inner.height() < 2) inner.setHeight(2);
    plot = inner;
  }
  // A final pass sets the ends for the settled plot, which the last round only measured.
  SetAxisEnds(plot);
}

void TChart::Layout(const QRect& target, QPaintDevice* device) {
  bounds_ = target;
  QRect r = PlotAfterMargins(target);
  r.setTop(r.top() + TitleHeight(device));
  // No visible entries leaves Legend.Rect empty, and KeepLegendClear then returns at once.
  const std::vector<TChartSeries*> entries = LegendSeries();
  if (Legend.Visible && !entries.empty()) {
    const QSize size = LegendSize(device);
    if (Legend.CustomPosition) {
      // The owner's place is kept as far as the chart allows: a legend
      // whose font has grown is pulled in to stay whole.
      Legend.Rect = KeptInside(QRect(CustomLegendOrigin(target, size), size), target);
    } else {
      // Without ResizeChart the legend lies over the plot. With it, that side of the plot moves in
      // by the legend's size plus kLegendGap. The default branch places the legend at the top
      // right.
      switch (Legend.Alignment) {
        case TLegendAlignment::Left:
          Legend.Rect = QRect(r.left(), r.top(), size.width(), size.height());
          if (Legend.ResizeChart) r.setLeft(r.left() + size.width() + kLegendGap);
          break;
        case TLegendAlignment::Top:
          Legend.Rect = QRect(r.center().x() - size.width() / 2, r.top(), size.width(), size.height());
          if (Legend.ResizeChart) r.setTop(r.top() + size.height() + kLegendGap);
          break;
        case TLegendAlignment::Bottom:
          Legend.Rect = QRect(r.center().x() - size.width() / 2, r.bottom() - size.height(), size.width(), size.height());
          if (Legend.ResizeChart) r.setBottom(r.bottom() - size.height() - kLegendGap);
          break;
        default:
          Legend.Rect = QRect(r.right() - size.width(), r.top(), size.width(), size.height());
          if (Legend.ResizeChart) r.setRight(r.right() - size.width() - kLegendGap);
      }
    }
  } else {
    Legend.Rect = QRect();
  }
  // Scales are fixed before placing the axes, since label widths depend on them.
  for (TChartAxis* axis : Axes()) axis->AdjustMaxMin();
  PlaceAxes(r, device);
  KeepRoomAroundPlot(r, device);
  // A picture of the chart's own size looks as the chart on screen.
  if (target.size() == size()) KeepLeastPlotLeft(r);
  // Pinning applies only when painting the widget itself over its whole rect, so pictures and
  // printed pages keep a layout of their own.
  if (device == this && target == rect()) PinColumns(r);
  // A picture of the chart's own size keeps the legend where the screen has it.
  if (Legend.CustomPosition && target.size() != size()) KeepLegendClear(r, device);
  plot_ = r;
}

// Covering means a shown axis label's rectangle meets the legend, or a point of an active series
// lies both in the plot and in the legend. Every point is tested, so the cost grows with the data.
bool TChart::LegendCovers(const QRect& plot, QPaintDevice* device) const {
  const QRectF legend = Legend.Rect;
  if (AxisVisible) {
    for (const TChartAxis* axis : Axes()) {
      if (!axis->IsShown()) continue;
      for (const AxisLabel& label : axis->LabelList()) {
        if (axis->LabelRect(label, device).intersects(legend)) return true;
      }
    }
  }
  for (const auto& s : series_) {
    if (!s->Active) continue;
    for (int i = 0; i < s->Count(); ++i) {
      const QPoint p(s->CalcXPos(s->XValue(i)), s->CalcYPos(s->YValue(i)));
      if (plot.contains(p) && Legend.Rect.contains(p)) return true;
    }
  }
  return false;
}

void TChart::KeepLegendClear(QRect& plot, QPaintDevice* device) {
  // The owner placed the legend for the chart on screen, beside a plot,
  // labels and points that lie elsewhere on a page or a picture of
  // another size: there it may cover a label or the data. It then stands
  // right of the plot and of a right-hand axis's labels, and the plot
  // gives up the room it needs.
  if (!Legend.Visible || Legend.Rect.isEmpty() || !LegendCovers(plot, device)) return;
  const QSize size = Legend.Rect.size();
  // A narrower plot can change the right axis's labels, so the room is measured again in a second
  // round.
  for (int round = 0; round < 2; ++round) {
    const int labels = AxisVisible && RightAxis().IsShown() ? RightAxis().RoomNeeded(device) : 0;
    const int left = plot.right() + labels + kLegendGap;
    // Example: bounds.right 799, plot.right 700, label room 40: left = 748. A legend 100 wide ends
    // at 847, so the overflow is 48 and the plot's right edge moves to 652.
    const int overflow = left + size.width() - 1 - bounds_.right();
    Legend.Rect = QRect(QPoint(left, plot.top()), size);
    if (overflow <= 0) return;
    // The plot keeps at least two columns, however large the overflow.
    plot.setRight(std::max(plot.left() + 1, plot.right() - overflow));
    SetAxisEnds(plot);
  }
  const int labels = AxisVisible && RightAxis().IsShown() ? RightAxis().RoomNeeded(device) : 0;
  // After two rounds the legend is placed beside the plot as it stands, even if it still
  // overflows.
  Legend.Rect = QRect(QPoint(plot.right() + labels + kLegendGap, plot.top()), size);
}

void TChart::PinColumns(QRect& plot) {
  if (!PinnedColumns) return;
  const std::optional<TPinnedColumns> pin = PinnedColumns();
  // The owner's answer is used only when both the plot and the axis span at least 2 pixels.
  if (!pin || pin->PlotRight - pin->PlotLeft < 2 || pin->AxisEnd - pin->AxisStart < 2) return;
  plot.setLeft(pin->PlotLeft);
  plot.setRight(pin->PlotRight);
  // The plot and the other axes follow the pinned columns first; only then is the bottom axis
  // given its own ends, keeping its line where it was.
  SetAxisEnds(plot);
  // The ends are set as given, whatever room this chart's own symbols or
  // offsets would keep inside the plot.
  TChartAxis& axis = BottomAxis();
  axis.SetPixelEnds(pin->AxisStart, pin->AxisEnd, axis.PosAxis());
}

void TChart::KeepLeastPlotLeft(QRect& plot) {
  if (!LeastPlotLeft) return;
  const int least = bounds_.left() + LeastPlotLeft();
  if (plot.left() >= least) return;
  // The plot's left edge moves right to the owner's least offset from bounds_, but stops one pixel
  // short of its right edge, so it keeps at least two columns.
  plot.setLeft(std::min(least, plot.right() - 1));
  SetAxisEnds(plot);
}

// The base chart asks for no room around the plot.
QMargins TChart::RoomAroundPlot(const QRect&, QPaintDevice*) { return {}; }

void TChart::KeepRoomAroundPlot(QRect& plot, QPaintDevice* device) {
  // What the owner draws beside the plot may depend on the plot's height
  // (labels along it): the room is asked again for the narrowed plot.
  const QRect placed = plot;
  for (int round = 0; round < 2; ++round) {
    const QMargins room = RoomAroundPlot(plot, device);
    plot.setLeft(std::max(plot.left(), bounds_.left() + room.left()));
    plot.setTop(std::max(plot.top(), bounds_.top() + room.top()));
    plot.setRight(std::min(plot.right(), bounds_.right() - room.right()));
    plot.setBottom(std::min(plot.bottom(), bounds_.bottom() - room.bottom()));
    if (plot.width() < 2) plot.setWidth(2);
    if (plot.height() < 2) plot.setHeight(2);
  }
  // Axis ends are worked out again only when the rounds moved the plot.
  if (plot != placed) SetAxisEnds(plot);
}

void TChart::LayoutNow() { Layout(rect(), this); }

QPoint TChart::CustomLegendOrigin(const QRect& target, const QSize& size) const {
  // On screen the stored Left and Top are used as they are.
  if (target == rect()) return {Legend.Left, Legend.Top};
  // Drawn elsewhere (a printed page, a picture of another size) the legend
  // keeps its distance from the top and from the nearer side of the chart,
  // where its margins are, and stays whole inside the chart's rectangle.
  const bool rightSide = Legend.Left + size.width() / 2 > width() / 2;
  // Example: chart 400 wide, legend at Left 300 and 80 wide: its centre 340 lies past 200, so it
  // is on the right side. In a target 800 wide, x = 800 - (400 - 300) = 700, which is within the
  // clamp limit of 720.
  int x = rightSide ? target.left() + target.width() - (width() - Legend.Left)
                    : target.left() + Legend.Left;
  int y = target.top() + Legend.Top;
  // The std::max keeps the clamp's upper bound at or above the lower one when the legend is wider
  // or taller than the target.
  x = std::clamp(x, target.left(), std::max(target.left(), target.left() + target.width() - size.width()));
  y = std::clamp(y, target.top(), std::max(target.top(), target.top() + target.height() - size.height()));
  return {x, y};
}

void TChart::DrawBackWall(QPainter& painter) const {
  painter.save();
  if (!BackWall.Transparent) {
    // A gradient takes the place of the brush. A solid, unpatterned brush takes the wall's Color,
    // and a transparent wall paints nothing.
    if (BackWall.Gradient.Visible) {
      painter.fillRect(plot_, BackWall.Gradient.ToQBrush(plot_));
    } else {
      TChartBrush brush = BackWall.Brush;
      if (brush.Style == TBrushStyle::Solid && brush.PatternIndex == 0) brush.Color = BackWall.Color;
      if (brush.Fills()) painter.fillRect(plot_, brush.ToQBrush());
    }
  }
  painter.restore();
}

void TChart::DrawTitle(QPainter& painter) const {
  if (!Title.Visible || Title.Text.isEmpty()) return;
  const QFont font = Title.Font.ToQFont();
  // Lines stack down from the top of the margin area. They are centred on the whole chart unless
  // aligned left or right, in which case they line up with the plot's edges.
  double y = PlotAfterMargins(bounds_).top();
  for (const QString& line : Title.Text) {
    const QSizeF size = HtmlTextSize(line, font, painter.device());
    double x = bounds_.center().x() - size.width() / 2;
    if (Title.Alignment & Qt::AlignLeft) x = plot_.left();
    if (Title.Alignment & Qt::AlignRight) x = plot_.right() - size.width();
    DrawHtmlText(painter, QPointF(x, y), line, font, ToQColor(Title.Font.Color));
    y += size.height();
  }
}

void TChart::DrawSeries(QPainter& painter) {
  painter.save();
  // Clipping is restored afterwards, so axes and the legend drawn later are not cut off.
  if (ClipPoints) painter.setClipRect(SeriesClipRect());
  for (const auto& s : series_) s->Draw(painter);
  // Marks are drawn after every series, so no later series covers an earlier series' marks.
  for (const auto& s : series_) s->DrawMarks(painter);
  painter.restore();
}

void TChart::Draw(QPainter& painter, const QRect& target) {
  // Layout runs on every draw for this target and device, so text metrics match the device being
  // painted.
  Layout(target, painter.device());
  painter.save();
  painter.fillRect(target, ToQColor(Color));
  DrawBackWall(painter);
  if (AxisVisible) {
    for (TChartAxis* axis : Axes()) axis->DrawGrid(painter, plot_);
  }
  if (AxisVisible && AxisBehind) {
    for (TChartAxis* axis : Axes()) axis->Draw(painter, plot_);
  }
  for (const auto& tool : tools_) {
    // Only active tools draw, before the series and again after everything else.
    if (tool->Active) tool->BeforeDrawSeries(painter);
  }
  if (OnBeforeDrawSeries) OnBeforeDrawSeries(this, painter);
  DrawSeries(painter);
  // The wall's frame goes over the series, so a line at the plot's edge does not hide it.
  if (BackWall.Pen.Draws()) {
    painter.setPen(BackWall.Pen.ToQPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot_);
  }
  if (AxisVisible && !AxisBehind) {
    for (TChartAxis* axis : Axes()) axis->Draw(painter, plot_);
  }
  DrawLegend(painter);
  DrawTitle(painter);
  for (const auto& tool : tools_) {
    if (tool->Active) tool->AfterDraw(painter);
  }
  if (OnAfterDraw) OnAfterDraw(this, painter);
  painter.restore();
}

QImage TChart::RenderImage(const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  Draw(painter, QRect(QPoint(0, 0), size));
  return image;
}

QPicture TChart::RenderPicture(const QSize& size) {
  QPicture picture;
  QPainter painter(&picture);
  Draw(painter, QRect(QPoint(0, 0), size));
  // The painter is ended before returning, so the picture holds every command.
  painter.end();
  return picture;
}

bool TChart::SaveSvg(const QString& fileName, const QSize& size) {
  QSvgGenerator generator;
  generator.setFileName(fileName);
  // At the screen's resolution text and pictures take the sizes they have
  // in the window, so the file shows what the chart shows.
  generator.setResolution(logicalDpiX());
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  QPainter painter;
  // False when the generator cannot be opened; otherwise the result of finishing the painting.
  if (!painter.begin(&generator)) return false;
  Draw(painter, QRect(QPoint(0, 0), size));
  return painter.end();
}

QRect TChart::PrintTarget(const QRect& page) const {
  const double w = page.width();
  const double h = page.height();
  // Print margins are percents of the page. On a page of 1000x800 with 10 on each side, the target
  // is 800x640 at (100, 80).
  QRectF target(page.left() + w * PrintMargins.left() / 100, page.top() + h * PrintMargins.top() / 100,
                w * (100 - PrintMargins.left() - PrintMargins.right()) / 100,
                h * (100 - PrintMargins.top() - PrintMargins.bottom()) / 100);
  if (PrintProportional && width() > 0 && height() > 0 && target.width() > 0 && target.height() > 0) {
    const double aspect = static_cast<double>(width()) / height();
    QSizeF size = target.size();
    // Worked example: a 400x300 chart has an aspect of 1.333. The 800x640 target's ratio of 1.25
    // is smaller, so the height becomes 600, and centring puts it at y = 400 - 300 = 100.
    if (size.width() / size.height() > aspect) size.setWidth(size.height() * aspect);
    else size.setHeight(size.width() / aspect);
    const QPointF centre = target.center();
    target = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
  }
  return target.toRect();
}

void TChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter, rect());
  if (mouseMode_ == MouseMode::Zooming) {
    painter.setPen(ZoomPen.ToQPen());
    painter.setBrush(Qt::NoBrush);
    // The zoom rectangle is drawn over the finished chart; normalized handles drags up or to the
    // left.
    painter.drawRect(QRect(pressPoint_, lastPoint_).normalized());
  }
}

void TChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The owner's callback runs after the widget has taken its new size.
  if (OnResize) OnResize(this);
}

}  // namespace halvex
