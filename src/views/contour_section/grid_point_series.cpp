#include "views/contour_section/grid_point_series.h"

#include <bit>
#include <cmath>

#include "chart/chart.h"

namespace halvex {

namespace {

// A 64-bit hash of the bit patterns of the values handed to it, one word
// at a time (it runs over every point at every repaint).
struct KeyHash {
  std::uint64_t value = 0x243F6A8885A308D3ull;
  void Add(std::uint64_t word) {
    value = std::rotl(value ^ word, 27) * 0x9E3779B97F4A7C15ull;
  }
  void Add(double x) { Add(std::bit_cast<std::uint64_t>(x)); }
};

}  // namespace

std::uint64_t TGridPointSeries::PlacementKey() const {
  KeyHash key;
  key.Add(static_cast<std::uint64_t>(Count()));
  for (const double x : XValues()) key.Add(x);
  for (const double y : YValues()) key.Add(y);
  for (int i = 0; i < Count(); ++i) key.Add(static_cast<std::uint64_t>(PointColor(i)));
  // Where the axes put the points: their pixels at the ends and inside the
  // range (a LinLog axis is not straight).
  if (Count() > 0) {
    const double x0 = MinXValue(), x1 = MaxXValue(), y0 = MinYValue(), y1 = MaxYValue();
    for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      key.Add(CalcXPosF(x0 + f * (x1 - x0)));
      key.Add(CalcYPosF(y0 + f * (y1 - y0)));
    }
  }
  return key.value;
}

bool TGridPointSeries::LookChanged() {
  const bool changed = !(Pointer == drawnPointer_) || !(LinePen == drawnLinePen_) ||
                       SeriesColor != drawnColor_ || DrawLine != drawnLine_ ||
                       ColorEachPoint != drawnColorEachPoint_;
  drawnPointer_ = Pointer;
  drawnLinePen_ = LinePen;
  drawnColor_ = SeriesColor;
  drawnLine_ = DrawLine;
  drawnColorEachPoint_ = ColorEachPoint;
  return changed;
}

void TGridPointSeries::Draw(QPainter& painter) {
  if (!Active) return;
  const TChart* chart = ParentChart();
  if (chart == nullptr) {
    TPointSeries::Draw(painter);
    return;
  }
  if (LookChanged()) markers_.Clear();
  markers_.Draw(painter, QRectF(chart->ChartBounds()), PlacementKey(),
                [this](QPainter& p) { DrawSymbols(p); });
}

void TGridPointSeries::DrawSymbols(QPainter& painter) {
  if (DrawLine || !TMarkerStamps::Usable(painter, Pointer)) {
    TPointSeries::Draw(painter);
    return;
  }
  painter.save();
  // As the point series draws: antialiased, centred on pixel centres.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(0.5, 0.5);
  stamps_.Begin(painter, Pointer);
  painter.setWorldTransform(QTransform());
  painter.setWorldTransform(painter.deviceTransform().inverted());
  for (int i = 0; i < Count(); ++i) {
    const double x = XValue(i);
    const double y = YValue(i);
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    stamps_.Stamp(painter, QPoint(CalcXPos(x), CalcYPos(y)), DrawColor(i));
  }
  painter.restore();
}

}  // namespace halvex
