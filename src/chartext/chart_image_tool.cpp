#include "chartext/chart_image_tool.h"

#include <algorithm>

#include "chart/chart.h"

namespace halvex {

TChartImageTool::TChartImageTool() {
  Picture.OnChange = [this] {
    if (ParentChart()) ParentChart()->update();
  };
}

const TChartAxis* TChartImageTool::HorizontalAxis() const {
  if (Series()) return Series()->GetHorizAxis();
  const TChart* chart = ParentChart();
  if (chart == nullptr) return nullptr;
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
    r.Top = ReverseVertical ? atMin : atMax;
    r.Bottom = ReverseVertical ? atMax : atMin;
    return r;
  }
  const TChartAxis* h = HorizontalAxis();
  const TChartAxis* v = VerticalAxis();
  if (h == nullptr || v == nullptr) return r;
  r.Left = h->CalcPosValue(h->IMinimum);
  r.Right = h->CalcPosValue(h->IMaximum);
  r.Top = v->CalcPosValue(v->IMaximum);
  r.Bottom = v->CalcPosValue(v->IMinimum);
  return r;
}

void TChartImageTool::BeforeDrawSeries(QPainter& painter) {
  // The rectangle is kept even while the picture is empty: owners size
  // their first bitmap from it.
  const TImageRect previous = ImageRect;
  ImageRect = ComputeRect();
  const bool resized = ImageRect.Left - ImageRect.Right != previous.Left - previous.Right ||
                       ImageRect.Top - ImageRect.Bottom != previous.Top - previous.Bottom;
  // Told before drawing, so a handler that renders a picture of the new
  // size sees it drawn in this same pass.
  if (resized && OnResize) OnResize(this);
  if (Picture.IsEmpty()) return;
  const TChart* chart = ParentChart();
  painter.save();
  if (chart && chart->ClipPoints) painter.setClipRect(chart->ChartRect().adjusted(0, 0, 1, 1));
  const int left = std::min(ImageRect.Left, ImageRect.Right);
  const int top = std::min(ImageRect.Top, ImageRect.Bottom);
  const int width = std::abs(ImageRect.Right - ImageRect.Left);
  const int height = std::abs(ImageRect.Bottom - ImageRect.Top);
  Picture.Draw(painter, QRectF(left, top, width, height));
  painter.restore();
}

double TChartImageTool::ValueToImageX(double x) const {
  const TChartSeries* s = Series();
  if (s == nullptr) return 0.0;
  return static_cast<double>(s->CalcXPos(x) - std::min(ImageRect.Left, ImageRect.Right));
}

double TChartImageTool::ValueToImageY(double y) const {
  const TChartSeries* s = Series();
  if (s == nullptr) return 0.0;
  return static_cast<double>(s->CalcYPos(y) - std::min(ImageRect.Top, ImageRect.Bottom));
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
