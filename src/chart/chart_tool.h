#pragma once
// A tool of a chart: something drawn at the chart's drawing phases (before
// the series, after everything) and told of mouse events. Series tools are
// bound to one series and let go of it when the series is destroyed.

#include <QPainter>
#include <QPointer>

#include "chart/series/chart_series.h"

class QMouseEvent;

namespace halvex {

class TChart;

class TChartTool {
 public:
  virtual ~TChartTool() = default;

  bool Active = true;
  TChart* ParentChart() const { return chart_; }

  // Drawing phases; the chart calls them only for active tools.
  virtual void BeforeDrawSeries(QPainter&) {}
  virtual void AfterDraw(QPainter&) {}
  // Mouse press, move and release over the chart.
  virtual void ChartMouseEvent(QMouseEvent*) {}

 private:
  friend class TChart;
  TChart* chart_ = nullptr;
};

class TChartSeriesTool : public TChartTool {
 public:
  TChartSeries* Series() const { return series_.data(); }
  // Binds the tool (nullptr unbinds) and repaints the chart.
  virtual void SetSeries(TChartSeries* series);

 private:
  QPointer<TChartSeries> series_;
};

}  // namespace halvex
