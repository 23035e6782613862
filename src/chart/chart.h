#pragma once
// The chart widget: title, back wall, margins, a plot rectangle, four axes,
// a legend, series and tools, zoom with a rubber band and its undo, and
// panning by dragging. It draws itself into any QPainter device at any
// size (widget, QImage, QPicture, SVG, printer).

#include <QImage>
#include <QMargins>
#include <QMarginsF>
#include <QPicture>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chart/chart_axis.h"
#include "chart/chart_parts.h"
#include "chart/series/chart_series.h"
#include "chart/chart_tool.h"

namespace halvex {

// The limits and automatic flags of one axis, kept when a zoom or a pan
// starts from the unzoomed chart and restored by UndoZoom.
struct TSavedAxisScale {
  bool Automatic = true;
  bool AutomaticMinimum = true;
  bool AutomaticMaximum = true;
  double Minimum = 0.0;
  double Maximum = 0.0;
};

// The limits Axis has been given and its automatic flags, and back.
TSavedAxisScale ShownScaleOf(const TChartAxis& axis);
void RestoreAxisScale(TChartAxis& axis, const TSavedAxisScale& scale);

// The plot's first and last column and the bottom axis's ends.
struct TPinnedColumns {
  int PlotLeft = 0;
  int PlotRight = 0;
  int AxisStart = 0;
  int AxisEnd = 0;
};

class TChart : public QWidget {
  Q_OBJECT

 public:
  explicit TChart(QWidget* parent = nullptr);
  ~TChart() override;

  // Look.
  TChartTitle Title;
  TChartWall BackWall;
  TColor Color = clWhite;  // the panel around the plot
  int MarginLeft = 3, MarginTop = 4, MarginRight = 3, MarginBottom = 4;
  TMarginUnits MarginUnits = TMarginUnits::Percent;
  TChartLegend Legend;
  int LegendCheckMode = 0;  // 0 visibility, 1 ExcludeAutoX, 2 ExcludeAutoY
  bool ClipPoints = true;
  bool AxisVisible = true;
  bool AxisBehind = true;  // axes drawn before the series

  // Zoom and pan.
  bool AllowZoom = true;
  TPanningMode AllowPanning = TPanningMode::Both;
  TChartPen ZoomPen;
  int MinimumZoomPixels = 16;
  bool LimitZoom = false;  // refuse zooms far below the saved unzoomed range

  // Element menus: Shift+right on an axis, a series or the legend.
  int AxisHintCount = 0;           // how often the axis hint was shown
  bool MouseOverAxis = false;      // updated at every pointer move
  QPointer<TChartSeries> ClickedSeries;   // series of the last Shift+right click
  TChartAxis* ClickedAxis = nullptr;      // axis of the last Shift+right click
  bool ShiftRightDown = false;     // the last press was Shift with the right button

  // Printing: margins in percent of the page (left, top, right, bottom).
  QMarginsF PrintMargins{15, 15, 15, 15};
  bool PrintProportional = true;

  // Axes; the axis list order is left, top, right, bottom.
  TChartAxis& LeftAxis() { return *axes_[0]; }
  TChartAxis& TopAxis() { return *axes_[1]; }
  TChartAxis& RightAxis() { return *axes_[2]; }
  TChartAxis& BottomAxis() { return *axes_[3]; }
  const TChartAxis& LeftAxis() const { return *axes_[0]; }
  const TChartAxis& TopAxis() const { return *axes_[1]; }
  const TChartAxis& RightAxis() const { return *axes_[2]; }
  const TChartAxis& BottomAxis() const { return *axes_[3]; }
  std::array<TChartAxis*, 4> Axes() const;

  // Series: the chart owns those it holds.
  template <class S>
  S* Add() { return static_cast<S*>(AddSeries(std::make_unique<S>())); }
  TChartSeries* AddSeries(std::unique_ptr<TChartSeries> series);
  std::unique_ptr<TChartSeries> TakeSeries(TChartSeries* series);
  void RemoveAllSeries();
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  TChartSeries* Series(int index) const;

  // Tools: the chart owns them too.
  template <class T>
  T* AddTool() { return static_cast<T*>(AddTool(std::make_unique<T>())); }
  TChartTool* AddTool(std::unique_ptr<TChartTool> tool);
  std::unique_ptr<TChartTool> TakeTool(TChartTool* tool);
  int ToolCount() const { return static_cast<int>(tools_.size()); }
  TChartTool* Tool(int index) const;

  // Geometry of the last layout (chart pixels of the drawing target).
  QRect ChartRect() const { return plot_; }
  // What the series and pictures are clipped to: the plot with its border
  // line, which lies one pixel right of and below the plot's last pixels.
  QRect SeriesClipRect() const { return plot_.adjusted(0, 0, 1, 1); }
  QRect ChartBounds() const { return bounds_; }

  // Drawing: lays the chart out in Target and draws it with Painter.
  void Draw(QPainter& painter, const QRect& target);
  QImage RenderImage(const QSize& size);
  QPicture RenderPicture(const QSize& size);
  bool SaveSvg(const QString& fileName, const QSize& size);
  // The part of a page the chart fills when printed: inside PrintMargins
  // (percent of the page) and, with PrintProportional, at the widget's
  // aspect ratio, centred.
  QRect PrintTarget(const QRect& page) const;
  void Print(QPainter& painter, const QRect& page) { Draw(painter, PrintTarget(page)); }
  // Lays the chart out for its own widget size without drawing.
  void LayoutNow();
  // Columns the plot and the bottom axis must take when the chart is laid
  // out on its own widget, or none: a chart that stands over another takes
  // that one's columns, so its plot frame and every distance stand on the
  // same pixel columns in both, whatever its own labels, margins, offsets
  // or symbol sizes ask for. Pictures and pages are laid out freely.
  std::function<std::optional<TPinnedColumns>()> PinnedColumns;
  // The least column the plot starts at when the chart is laid out at its
  // own widget's size (on screen or in a picture of that size), or none: a
  // chart that stands under another leaves room for that one's labels, so
  // both keep one left edge with every label whole.
  std::function<int()> LeastPlotLeft;

  // Range helpers for the axes.
  AxisDataRange DataRangeOf(const TChartAxis& axis) const;
  bool HasActiveSeriesOn(const TChartAxis& axis) const;
  bool SeriesUsesAxis(const TChartSeries& series, const TChartAxis& axis) const;

  // Zoom state. Zoomed is true while the axes show a zoomed or panned range.
  bool Zoomed() const { return zoomed_; }
  bool HasSavedScales() const { return !savedScales_.empty(); }
  const std::vector<TSavedAxisScale>& SavedScales() const { return savedScales_; }
  void ZoomRect(const QRect& rect);  // chart pixels
  // Restores the scales saved when the zoom began; a chart that is not
  // zoomed keeps its scales (saved ones from an earlier zoom are stale).
  // OnUndoZoom is told in either case.
  void UndoZoom();
  // Pans the axes allowed by AllowPanning by a drag from From to To.
  void ScrollBy(const QPoint& from, const QPoint& to);
  // Stops a pan or zoom in progress; moves until the next release do nothing.
  void CancelMouse();
  // Whether the zoom rectangle is refused by the LimitZoom rule.
  bool ZoomRefused(const QRect& rect) const;
  // Shows Minimum..Maximum on Axis as a zoom would (the unzoomed scales are
  // kept for UndoZoom), without the zoom events: how a chart follows the
  // zoom of a chart it is aligned with.
  void FollowZoom(TChartAxis& axis, double minimum, double maximum);

  // Hit tests.
  TChartAxis* AxisAt(const QPoint& p) const;
  TChartSeries* SeriesAt(const QPoint& p, int* index = nullptr) const;
  // Legend entry under the pixel (index among the listed series), -1 none;
  // OnCheckBox tells whether it lies on the entry's check box.
  int LegendEntryAt(const QPoint& p, bool* onCheckBox = nullptr) const;
  std::vector<TChartSeries*> LegendSeries() const;
  bool LegendChecked(const TChartSeries& series) const;
  void ToggleLegendCheck(TChartSeries& series);

  // Events for the owner.
  std::function<void(TChart*, QPainter&)> OnBeforeDrawSeries;
  std::function<void(TChart*, QPainter&)> OnAfterDraw;
  std::function<void(TChart*)> OnZoom;
  std::function<void(TChart*)> OnUndoZoom;
  std::function<void(TChart*)> OnScroll;
  std::function<void(TChart*)> OnResize;
  std::function<void(TChart*)> OnDblClick;
  // Asked before a pan sets new limits; false keeps the axis as it is.
  std::function<bool(TChart*, TChartAxis*, double newMinimum, double newMaximum)> OnAllowScroll;
  std::function<void(TChart*, QMouseEvent*)> OnMouseDown;
  std::function<void(TChart*, QMouseEvent*)> OnMouseMove;
  std::function<void(TChart*, QMouseEvent*)> OnMouseUp;
  std::function<void(TChart*, TChartSeries*, int, QMouseEvent*)> OnClickSeries;
  // Fired after an action of the axis menu (Sender the chart) and after one
  // of the series menu (Sender the series) or the legend menu (the chart).
  std::function<void(QObject* Sender)> OnAxisSettingsChange;
  std::function<void(QObject* Sender)> OnSettingsChange;

  // What a Shift+right press (or a right press on a legend entry) opens.
  // The chart finds the element; the menus themselves are installed by the
  // owner (chartext/chart_menus.h), so a chart without them opens nothing.
  enum class TMenuElement { Legend, Series, Axis, LegendEntry };
  std::function<void(TChart*, TMenuElement, TChartSeries*, const QPoint& globalPos)> OnElementMenu;
  static inline const QString AxisHintText = QStringLiteral("[Shift+RightClick] axis settings");

 protected:
  // Room, counted from the chart's edges, that an owner needs around the
  // plot for what it draws there itself; the plot is narrowed to leave it
  // after the margins, title, legend and axes took theirs. None by default.
  virtual QMargins RoomAroundPlot(const QRect& plot, QPaintDevice* device);
  // Told before a zoom or a pan changes the axes, and after an undo of the
  // zoom restored the saved scales (WereShown: the scales of the axes, in
  // axis list order, just before): an owner that keeps scales of its own
  // beside the chart's (a value range per data set) keeps them in step.
  virtual void ZoomStarting() {}
  virtual void ZoomUndone(const std::vector<TSavedAxisScale>& wereShown) { static_cast<void>(wereShown); }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Layout(const QRect& target, QPaintDevice* device);
  // Where a legend at its custom position goes when the chart is drawn
  // into Target.
  QPoint CustomLegendOrigin(const QRect& target, const QSize& size) const;
  QRect PlotAfterMargins(const QRect& target) const;
  int TitleHeight(QPaintDevice* device) const;
  QSize LegendSize(QPaintDevice* device) const;
  void PlaceAxes(QRect& plot, QPaintDevice* device);
  void KeepRoomAroundPlot(QRect& plot, QPaintDevice* device);
  void KeepLeastPlotLeft(QRect& plot);
  void PinColumns(QRect& plot);
  // Drawn elsewhere than on screen: a custom-placed legend over an axis
  // label or a point moves beside the plot and its labels.
  void KeepLegendClear(QRect& plot, QPaintDevice* device);
  bool LegendCovers(const QRect& plot, QPaintDevice* device) const;
  void SetAxisEnds(const QRect& plot);
  void DrawBackWall(QPainter& painter) const;
  void DrawTitle(QPainter& painter) const;
  void DrawLegend(QPainter& painter);
  void DrawSeries(QPainter& painter);
  void SaveScalesIfUnzoomed();
  bool PressOnLegend(QMouseEvent* event, const QPoint& p);
  bool PressOnSeries(QMouseEvent* event, const QPoint& p);
  bool PressOnAxis(QMouseEvent* event, const QPoint& p);
  void ShowAxisHint(const QPoint& p, const QPoint& globalPos);

  std::array<std::unique_ptr<TChartAxis>, 4> axes_;
  std::vector<std::unique_ptr<TChartSeries>> series_;
  std::vector<std::unique_ptr<TChartTool>> tools_;
  std::vector<TSavedAxisScale> savedScales_;
  QRect plot_;
  QRect bounds_;
  bool zoomed_ = false;

  enum class MouseMode { None, Zooming, Panning, Ignoring };
  MouseMode mouseMode_ = MouseMode::None;
  QPoint pressPoint_;
  QPoint lastPoint_;
  bool axisCursor_ = false;
};

}  // namespace halvex
