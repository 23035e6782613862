#pragma once
// A series of filled polygons, each with its own colour and text.

#include <QPolygonF>

#include <vector>

#include "chart/series/chart_series.h"

namespace halvex {

struct TMapShape {
  std::vector<QPointF> Points;  // axis values (x, y)
  TColor Color = clDefault;     // clDefault: the series colour
  QString Text;                 // drawn at the centre when marks are visible
  double Value = 0.0;
};

class TMapSeries : public TChartSeries {
  Q_OBJECT

 public:
  TMapSeries();

  int AddShape(const TMapShape& shape);
  int ShapeCount() const { return static_cast<int>(shapes_.size()); }
  TMapShape& Shape(int index);
  const TMapShape& Shape(int index) const;
  void ClearShapes() { shapes_.clear(); }
  // Removes the polygon at Index; the later ones move down by one.
  void DeleteShape(int index);

  bool HasData() const override { return !shapes_.empty(); }
  double MinXValue() const override;
  double MaxXValue() const override;
  double MinYValue() const override;
  double MaxYValue() const override;

  // The polygon under the chart pixel, the last drawn (topmost) first.
  int Clicked(int x, int y) const override;
  void Draw(QPainter& painter) override;
  void DrawMarks(QPainter& painter) override;

  QString GalleryName() const override { return QStringLiteral("Map"); }
  QString ClassName() const override { return QStringLiteral("TMapSeries"); }

 private:
  QPolygonF ScreenPolygon(const TMapShape& shape) const;
  template <class Pick>
  double Extreme(Pick pick, bool lowest) const;

  std::vector<TMapShape> shapes_;
};

}  // namespace halvex
