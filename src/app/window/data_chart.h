#pragma once
// The data chart above the model section: the observed and the calculated
// anomaly of the active field mode along the profile, over the same
// horizontal extent as the mesh. The user drags observed points: a click on
// one grabs it, moving the mouse with Ctrl sets its observed value, with Alt
// shifts the whole observed curve; a double click asks for a forward run.

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/project/project.h"
#include "chart/chart.h"
#include "chart/series/custom_series.h"
#include "views/section_data/section_types.h"

namespace halvex {

class ObservedSeries;

class DataChart : public TChart {
  Q_OBJECT

 public:
  explicit DataChart(QWidget* parent = nullptr);

  // Rebuilds titles, range and curves from the records of the project's
  // active field mode. The chart keeps Project to edit its records while a
  // point is dragged; XNodes gives the horizontal range (first to last).
  // True when the chart went back to the whole profile because the
  // profile's ends moved: the views below must follow.
  bool RefreshDataChart(Project& project, const arofdoubleM& xNodes);
  // Rebuilds from the project and range of the last refresh.
  void RefreshDataChart();

  // The curves; the chart owns them.
  TLineSeries* ObsSeries() const;
  TLineSeries* CalcSeries() const { return calcSeries_; }
  TLineSeries* Series3() const { return series3_; }

  // Index of the grabbed point of ObsSeries, -1 when none.
  int GrabbedPoint() const { return grabbedPoint_; }
  // The record of the active set behind point Index of ObsSeries.
  int RecordOfPoint(int index) const;

  // The plot keeps these pixel margins, so the curves lie above the section.
  // A right-hand value axis (an imported curve's) stands inside the right
  // margin, so the plot keeps the section's width.
  void SetChartMargins(const ChartMargins& margins);
  // The legend stands to the right of the plot, level with its top.
  void PlaceLegend();

  // The cursor position in axis values ("x y"), for the status bar.
  std::function<void(const QString&)> OnCursorValues;

  // The mouse handlers; the widget's events call them.
  void Chart1ClickSeries(TChartSeries* series, int valueIndex);
  void Chart1MouseMove(Qt::KeyboardModifiers shift, const QPoint& position);
  void Chart1MouseUp();

 signals:
  // A double click: the window runs the forward command.
  void forwardRequested();
  // Observed values were edited by a drag.
  void observedChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void SetupSeries();
  void ApplyModeTitles(int mode);
  bool FollowProfileEnds();
  void FitRightAxisInMargin();
  void LayOutBesideSection();
  void FillObserved(const tdata& records, bool hasObserved);
  void FillCalculated(const tdata& records);
  void DragObserved(Qt::KeyboardModifiers shift, double y);

  ObservedSeries* obsSeries_ = nullptr;
  TLineSeries* calcSeries_ = nullptr;
  TLineSeries* series3_ = nullptr;
  Project* project_ = nullptr;
  arofdoubleM xNodes_;
  // Record index of every point of ObsSeries: records without an observed
  // value have no point, and the curve is kept in ascending x.
  std::vector<int> obsRecords_;
  int grabbedPoint_ = -1;
  // The margins the section below asks for.
  ChartMargins margins_;
  // The profile's ends last shown whole, and the field mode last shown;
  // none before the first refresh.
  std::optional<std::pair<double, double>> profileShown_;
  int modeShown_ = -1;
};

}  // namespace halvex
