#pragma once
// The markers at the nodes of the contour section: a point series like any
// other, whose markers are kept as an image between repaints. A grid of a
// large model has tens of thousands of nodes, and drawing a marker at each
// would cost far more than the frame a repaint may take; the image is made
// again only when the points, their look or the axes change.

#include <cstdint>

#include "chart/series/custom_series.h"
#include "chartext/raster_layer.h"

namespace halvex {

class TGridPointSeries : public TPointSeries {
  Q_OBJECT

 public:
  void Draw(QPainter& painter) override;

 private:
  // Stands for the points and where the axes put them.
  std::uint64_t PlacementKey() const;
  // Whether the look drawn from differs from the one the image was made
  // with; remembers the current one.
  bool LookChanged();

  TRasterLayer markers_;
  TSeriesPointer drawnPointer_;
  TChartPen drawnLinePen_;
  TColor drawnColor_ = clNone;
  bool drawnLine_ = false;
  bool drawnColorEachPoint_ = false;
};

}  // namespace halvex
