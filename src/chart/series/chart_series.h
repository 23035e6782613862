#pragma once
// The base of every series: its points (x, y, label, colour), its look and
// the per-series flags that charts, legends and menus read. A series lives
// on at most one chart at a time; the chart that holds it owns it.

#include <QObject>
#include <QPainter>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

#include "chart/look/chart_brush.h"
#include "chart/chart_enums.h"
#include "chart/look/chart_pen.h"
#include "chart/series/series_marks.h"
#include "chart/look/tcolor.h"

class QMouseEvent;

namespace halvex {

class TChart;
class TChartAxis;

class TChartSeries : public QObject {
  Q_OBJECT

 public:
  TChartSeries();
  ~TChartSeries() override;

  // Look and flags.
  QString Title;  // in the chart's HTML-like text markup
  TColor SeriesColor = clRed;
  bool ColorEachPoint = false;
  TChartBrush Brush;
  TChartPen Pen;
  int Cursor = 0;  // pointer shape over the series (the library's cursor number)
  TSeriesMarks Marks;
  bool DefaultFlag = true;  // a library flag the stored look carries; line kinds clear it
  bool Active = true;       // drawn and part of the automatic ranges
  bool ShowInLegend = true;
  bool ExcludeAutoX = false;  // no part in the automatic range of horizontal axes
  bool ExcludeAutoY = false;  // no part in the automatic range of vertical axes
  bool NoSettingsMenu = false;
  QString SeriesDefaults;     // the look snapshot restored by "Default"
  THorizAxis HorizAxis = THorizAxis::Bottom;
  TVertAxis VertAxis = TVertAxis::Left;
  TValueOrder XValuesOrder = TValueOrder::None;
  TValueOrder YValuesOrder = TValueOrder::None;
  bool CalcVisiblePoints = true;

  // Points. Adding keeps the order asked for by XValuesOrder (or, when that
  // is None, YValuesOrder) and returns the index of the new point.
  int AddXY(double x, double y, const QString& label = {}, TColor color = clDefault);
  void Clear();
  void Delete(int index);
  int Count() const { return static_cast<int>(x_.size()); }
  double XValue(int index) const;
  double YValue(int index) const;
  void SetXValue(int index, double value);
  void SetYValue(int index, double value);
  QString Label(int index) const;
  void SetLabel(int index, const QString& label);
  TColor PointColor(int index) const;  // clDefault: the series colour
  const std::vector<double>& XValues() const { return x_; }
  const std::vector<double>& YValues() const { return y_; }

  // Pixels the axes keep free at their ends so symbols are not cut.
  virtual int MarginInflation() const { return 0; }
  // Whether the series has anything to draw and to span the axes with.
  virtual bool HasData() const { return Count() > 0; }
  // Extent of the data; 0 for an empty series.
  virtual double MinXValue() const;
  virtual double MaxXValue() const;
  virtual double MinYValue() const;
  virtual double MaxYValue() const;

  // Chart and axes.
  TChart* ParentChart() const { return chart_; }
  TChartAxis* GetHorizAxis() const;
  TChartAxis* GetVertAxis() const;
  double CalcXPosF(double x) const;
  double CalcYPosF(double y) const;
  int CalcXPos(double x) const;
  int CalcYPos(double y) const;
  double XScreenToValue(double pixel) const;
  double YScreenToValue(double pixel) const;

  // The point or polygon under the chart pixel (X, Y), -1 for none.
  virtual int Clicked(int x, int y) const = 0;
  virtual void Draw(QPainter& painter) = 0;
  virtual void DrawMarks(QPainter& painter);
  virtual void DrawLegendSymbol(QPainter& painter, const QRect& rect) const;

  // The name under which the kind is listed ("Line", "Point", "Map").
  virtual QString GalleryName() const = 0;
  virtual QString ClassName() const = 0;

  // Mouse click on a point of the series (index of the point).
  std::function<void(TChartSeries*, int, QMouseEvent*)> OnClick;

  QColor DrawColor(int index) const;

 protected:
  virtual QString MarkText(int index) const;
  virtual QPoint MarkAnchor(int index) const;
  void CheckIndex(int index) const;

 private:
  friend class TChart;
  int InsertPosition(double x, double y) const;

  TChart* chart_ = nullptr;
  std::vector<double> x_;
  std::vector<double> y_;
  std::vector<QString> labels_;
  std::vector<TColor> colors_;
};

}  // namespace halvex
