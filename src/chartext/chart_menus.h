#pragma once
// The pop-up menus a chart opens on Shift+right-click: for an axis
// ("Options", "Default", "Fix"), a series ("Options", "Default", "Save") and
// the legend ("Options", "Visible", "X auto", "Y auto"), and the series
// editor a right-click on a legend entry opens. Each action ends by telling
// the chart's owner through OnAxisSettingsChange or OnSettingsChange.

#include <QObject>
#include <QString>

#include <functional>

#include "chart/chart.h"

class QDialog;
class QMenu;

namespace halvex {

class TChartMenus : public QObject {
  Q_OBJECT

 public:
  // The menus of Chart, made its child; Attach again returns the same one.
  static TChartMenus* Attach(TChart& chart);
  static TChartMenus* Of(const TChart& chart);

  // Seams tests replace: how an editor dialog is run (exec), how the name of
  // the points file is asked (the save dialog; empty when cancelled) and
  // where a failed write is reported (a message box over the chart).
  std::function<void(QDialog& dialog)> RunModal;
  std::function<QString(QWidget* parent, const QString& filter)> AskSaveName;
  std::function<void(QWidget* parent, const QString& text)> ReportError;

  // The menus as the press builds them, each owned by the chart and
  // deleted when it closes; the entries' positions select the actions.
  QMenu* BuildLegendMenu();
  QMenu* BuildSeriesMenu();
  QMenu* BuildAxisMenu();

  // The actions, by entry position, on ClickedSeries and ClickedAxis.
  void LegendMenuAction(int entry);
  void SeriesMenuAction(int entry);
  void AxisMenuAction(int entry);
  // The series editor for Series (a right-click on its legend entry).
  void EditSeries(TChartSeries& series);

 private:
  explicit TChartMenus(TChart& chart);
  void ShowMenu(TChart::TMenuElement element, TChartSeries* series, const QPoint& globalPos);
  QMenu* NewMenu(const QStringList& captions, const std::function<void(int)>& action);
  void SaveClickedSeries();
  void Guarded(const std::function<void()>& step);

  TChart& chart_;
};

// The axis editor for Axis of Chart, run through RunModal; nothing when the
// axis is not one of the chart's.
void EditAxis(TChart& chart, TChartAxis& axis,
              const std::function<void(QDialog&)>& runModal = {});

}  // namespace halvex
