#pragma once
// A series drawn as points joined by a line and/or marked by a symbol: the
// common ground of line and point series.

#include "chart/series/chart_series.h"
#include "chart/series/series_pointer.h"

namespace halvex {

class TCustomSeries : public TChartSeries {
  Q_OBJECT

 public:
  TChartPen LinePen;
  TSeriesPointer Pointer;
  bool DrawLine = true;  // join the points

  int MarginInflation() const override;
  int Clicked(int x, int y) const override;
  void Draw(QPainter& painter) override;
  void DrawLegendSymbol(QPainter& painter, const QRect& rect) const override;

 protected:
  TCustomSeries();

 private:
  void DrawLines(QPainter& painter) const;
  void DrawPointers(QPainter& painter) const;
};

// A curve: points joined by a line, no symbols unless asked for.
class TLineSeries : public TCustomSeries {
  Q_OBJECT

 public:
  TLineSeries();
  QString GalleryName() const override { return QStringLiteral("Line"); }
  QString ClassName() const override { return QStringLiteral("TLineSeries"); }
};

// Scattered points: a symbol at each point, no line.
class TPointSeries : public TCustomSeries {
  Q_OBJECT

 public:
  TPointSeries();
  QString GalleryName() const override { return QStringLiteral("Point"); }
  QString ClassName() const override { return QStringLiteral("TPointSeries"); }
};

}  // namespace halvex
