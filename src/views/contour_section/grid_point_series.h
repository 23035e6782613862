#pragma once
// The markers at the nodes of the contour section: a point series like any
// other, whose markers are kept as an image between repaints. A grid of a
// large model has tens of thousands of nodes, and drawing a marker at each
// would cost far more than the frame a repaint may take; the image is made
// again only when the points, their look, the axes or the size change, and
// then from one stamp per colour.

#include <cstdint>

#include "chart/series/custom_series.h"
#include "chartext/raster_layer.h"
#include "views/contour_section/marker_stamps.h"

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
  // The symbols as the point series draws them, from stamps where they
  // give the same pixels.
  void DrawSymbols(QPainter& painter);

  TRasterLayer markers_;
  TMarkerStamps stamps_;
  TSeriesPointer drawnPointer_;
  TChartPen drawnLinePen_;
  TColor drawnColor_ = clNone;
  bool drawnLine_ = false;
  bool drawnColorEachPoint_ = false;
};

}  // namespace halvex
