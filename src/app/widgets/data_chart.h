#pragma once
// The data chart above the model section: the observed and the calculated
// anomaly of the active field mode along the profile, over the same
// horizontal extent as the mesh. The user drags observed points: a click on
// one grabs it, moving the mouse with Ctrl sets its observed value, with Alt
// shifts the whole observed curve; a double click asks for a forward run.

#include <QString>

#include <array>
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

  // Rebuilds titles and curves from the records of the project's active
  // field mode; the chart keeps Project to edit its records while a point is
  // dragged. The distance range is not the chart's own: the window's
  // ProfileRange sets it. A new field mode brings back its own value range.
  void RefreshDataChart(Project& project);
  // Rebuilds from the project of the last refresh.
  void RefreshDataChart();

  // The value axis was set by its axis menu ("Options", "Default", "Fix"):
  // the range stays with the field mode shown, also when a zoom is undone.
  void ValueRangeSetByUser();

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
  // Pixels the value axis's ticks, labels and title take left of the plot,
  // with a little room from the chart's edge: the view under the chart
  // starts its plot no further left, so every value label stays whole.
  int ValueLabelsRoom();
  // Told when that room changed with new values or a new value range.
  std::function<void()> OnValueLabelsRoomChanged;

  // The cursor position in axis values ("x y"), for the status bar.
  std::function<void(const QString&)> OnCursorValues;
  // The pointer is no longer over the chart: the read-out goes. The
  // window also tells the chart when the pointer comes into its tool bar,
  // menu bar or status bar, and when a dialog blocks it: after a dialog
  // the chart is not always told that the pointer left it.
  void PointerGone();
  void WatchPointerLeaving(QWidget& widget);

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
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ZoomStarting() override;
  void ZoomUndone(const std::vector<TSavedAxisScale>& wereShown) override;

 private:
  void SetupSeries();
  void ApplyModeTitles(int mode);
  void ShowValueRangeOf(int mode);
  void FitRightAxisInMargin();
  void LayOutBesideSection();
  void NoteValueLabelsRoom();
  void FillObserved(const tdata& records, bool hasObserved);
  void FillCalculated(const tdata& records);
  void DragObserved(Qt::KeyboardModifiers shift, double y);

  ObservedSeries* obsSeries_ = nullptr;
  TLineSeries* calcSeries_ = nullptr;
  TLineSeries* series3_ = nullptr;
  Project* project_ = nullptr;
  // Record index of every point of ObsSeries: records without an observed
  // value have no point, and the curve is kept in ascending x.
  std::vector<int> obsRecords_;
  int grabbedPoint_ = -1;
  // The status bar shows this chart's read-out.
  bool readoutShown_ = false;
  // The margins the section below asks for.
  ChartMargins margins_;
  // ValueLabelsRoom as last told.
  int valueLabelsRoom_ = -1;
  // The field mode last shown; none before the first refresh.
  int modeShown_ = -1;
  // The value axis of each field mode: nT and mGal need ranges of their
  // own. Shown is what the mode showed when it was left; BeforeZoom what an
  // undo of the zoom brings back, while a zoom or pan moved it.
  struct ValueRange {
    std::optional<TSavedAxisScale> Shown;
    std::optional<TSavedAxisScale> BeforeZoom;
  };
  std::array<ValueRange, 2> valueRanges_;
  // The value axis as the first refresh found it (the look loaded or
  // built in): where a mode not shown before starts.
  std::optional<TSavedAxisScale> startValueScale_;
};

}  // namespace halvex
