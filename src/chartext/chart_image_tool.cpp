/*
 * Places a picture over a series' extent, or over the axes when no series is bound, and draws it
 * before the series. Each BeforeDrawSeries recomputes ImageRect and PictureRect, compares them
 * with the pass before to decide whether to call OnResize, and then draws. The value-to-pixel
 * helpers read PictureRect, so they match the last drawing.
 */
#include "chartext/chart_image_tool.h"

#include <algorithm>
#include <cstdlib>

#include "chart/chart.h"

namespace halvex {

TChartImageTool::TChartImageTool() {
  // Any change to the picture asks the owning chart to repaint; with no chart it does nothing.
  Picture.OnChange = [this] {
    if (ParentChart()) ParentChart()->update();
  };
}

const TChartAxis* TChartImageTool::HorizontalAxis() const {
  if (Series()) return Series()->GetHorizAxis();
  const TChart* chart = ParentChart();
  if (chart == nullptr) return nullptr;
  // The top axis is taken only when it alone has active series; in every other case, even when
  // neither has any, the bottom one is taken.
  const bool topOnly = chart->TopAxis().HasActiveSeries() && !chart->BottomAxis().HasActiveSeries();
  return topOnly ? &chart->TopAxis() : &chart->BottomAxis();
}

const TChartAxis* TChartImageTool::VerticalAxis() const {
  if (Series()) return Series()->GetVertAxis();
  const TChart* chart = ParentChart();
  if (chart == nullptr) return nullptr;
  const bool rightOnly = chart->RightAxis().HasActiveSeries() && !chart->LeftAxis().HasActiveSeries();
  return rightOnly ? &chart->RightAxis() : &chart->LeftAxis();
}

TImageRect TChartImageTool::ComputeRect() const {
  TImageRect r;
  if (const TChartSeries* s = Series()) {
    r.Left = s->CalcXPos(s->MinXValue());
    r.Right = s->CalcXPos(s->MaxXValue());
    const int atMax = s->CalcYPos(s->MaxYValue());
    const int atMin = s->CalcYPos(s->MinYValue());
    // ReverseVertical swaps which of the two values' pixels becomes Top.
    r.Top = ReverseVertical ? atMin : atMax;
    r.Bottom = ReverseVertical ? atMax : atMin;
    return r;
  }
  const TChartAxis* h = HorizontalAxis();
  const TChartAxis* v = VerticalAxis();
  // With no chart or no axis, all four corners stay 0.
  if (h == nullptr || v == nullptr) return r;
  r.Left = h->CalcPosValue(h->IMinimum);
  r.Right = h->CalcPosValue(h->IMaximum);
  r.Top = v->CalcPosValue(v->IMaximum);
  r.Bottom = v->CalcPosValue(v->IMinimum);
  return r;
}

QRect TChartImageTool::WholeRect() const {
  // Puts the corners in order: Left 300 and Right 100 give x 100 and width 200.
  return QRect(QPoint(std::min(ImageRect.Left, ImageRect.Right), std::min(ImageRect.Top, ImageRect.Bottom)),
               QSize(std::abs(ImageRect.Right - ImageRect.Left), std::abs(ImageRect.Bottom - ImageRect.Top)));
}

QRect TChartImageTool::ComputePictureRect() const {
  const QRect whole = WholeRect();
  const TChart* chart = ParentChart();
  if (!ClipToPlot || chart == nullptr) return whole;
  return whole.intersected(chart->SeriesClipRect());
}

QRect TChartImageTool::PicturePart() const {
  // Nothing in view is the same nothing wherever the picture lies.
  if (PictureRect.isEmpty()) return QRect();
  // Shifts into the whole picture's coordinates: a whole at (100, 50) and a PictureRect at (150,
  // 80) give a part starting at (50, 30).
  return PictureRect.translated(-WholeRect().topLeft());
}

void TChartImageTool::BeforeDrawSeries(QPainter& painter) {
  // The rectangle is kept even while the picture is empty: owners size
  // their first bitmap from it.
  const TImageRect previous = ImageRect;
  const QRect previousPart = PicturePart();
  ImageRect = ComputeRect();
  PictureRect = ComputePictureRect();
  // Signed differences are compared, so flipping direction at the same size counts as a resize.
  // With ClipToPlot off, a pure pan changes neither difference, and the part stays the full
  // rectangle.
  const bool resized = ImageRect.Left - ImageRect.Right != previous.Left - previous.Right ||
                       ImageRect.Top - ImageRect.Bottom != previous.Top - previous.Bottom ||
                       PicturePart() != previousPart;
  // Told before drawing, so a handler that renders a picture of the new
  // size sees it drawn in this same pass.
  if (resized && OnResize) OnResize(this);
  if (Picture.IsEmpty() || PictureRect.isEmpty()) return;
  const TChart* chart = ParentChart();
  painter.save();
  // With ClipPoints set, the picture is cut to the series area.
  if (chart && chart->ClipPoints) painter.setClipRect(chart->SeriesClipRect());
  Picture.Draw(painter, QRectF(PictureRect));
  painter.restore();
}

double TChartImageTool::ValueToImageX(double x) const {
  const TChartSeries* s = Series();
  if (s == nullptr) return 0.0;
  // Measured from PictureRect, so with ClipToPlot the column counts from the visible part's edge,
  // not from the whole rectangle's.
  return static_cast<double>(s->CalcXPos(x) - PictureRect.left());
}

double TChartImageTool::ValueToImageY(double y) const {
  const TChartSeries* s = Series();
  if (s == nullptr) return 0.0;
  return static_cast<double>(s->CalcYPos(y) - PictureRect.top());
}

double TChartImageTool::PixelToXValue(double pixel) const {
  const TChartSeries* s = Series();
  return s ? s->XScreenToValue(pixel) : 0.0;
}

double TChartImageTool::PixelToYValue(double pixel) const {
  const TChartSeries* s = Series();
  return s ? s->YScreenToValue(pixel) : 0.0;
}

}  // namespace halvex
