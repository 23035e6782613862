#pragma once
// An axis of a chart: its look, its range (the limit and LinLog fields of
// AxisLimitFields), its scale map and its labels. Placement follows the
// fields Horizontal and OtherSide (bottom, top, left, right).

#include <QPainter>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

#include "chart/scale/axis_labels.h"
#include "chart/scale/axis_limits.h"
#include "chart/scale/axis_scale.h"
#include "chart/chart_enums.h"
#include "chart/look/chart_font.h"
#include "chart/look/chart_pen.h"

namespace halvex {

class TChart;

struct TAxisTitle {
  int Angle = 0;  // degrees; vertical axes are given 90
  TChartFont Font;
  bool Visible = true;
  QString Caption;
  // Drawn unrotated with the chart's HTML-like text output. HtmlMode 0
  // keeps it beside the middle of the axis, 1..4 put it 3 pixels outside
  // the top-left, top-right, bottom-left or bottom-right corner of the plot.
  bool Html = false;
  int HtmlMode = 0;
};

class TChartAxis : public AxisLimitFields {
 public:
  TChartAxis(TChart* chart, bool horizontal, bool otherSide);

  TChartPen Axis;
  TChartPen Grid;
  bool GridCentered = false;
  bool Inverted = false;
  bool Horizontal;
  bool OtherSide;
  bool Labels = true;
  TAxisLabelAlign LabelsAlign = TAxisLabelAlign::Default;
  int LabelsAngle = 0;
  bool LabelsExponent = false;  // "10e3" is drawn as 10 with a raised 3
  TChartFont LabelsFont;
  bool LabelsMultiLine = false;
  bool LabelsOnAxis = true;
  int LabelsSeparation = 10;  // percent of a label's size kept free between labels
  int LabelsSize = 0;         // pixels reserved for labels, 0 = as needed
  TAxisLabelStyle LabelStyle = TAxisLabelStyle::Auto;
  int MaximumOffset = 0;  // pixels kept free at the maximum end
  int MinimumOffset = 0;
  TChartPen MinorGrid;
  int MinorTickCount = 3;
  int MinorTickLength = 2;
  TChartPen MinorTicks;
  double StartPosition = 0;  // percent of the plot length where the axis starts
  double EndPosition = 100;
  double PositionPercent = 0;  // offset of the axis line from its side
  TPositionUnits PositionUnits = TPositionUnits::Percent;
  bool RoundFirstLabel = true;
  int TickInnerLength = 0;
  int TickLength = 4;
  TChartPen Ticks;
  TChartPen TicksInner;
  bool TickOnLabelsOnly = true;
  TAxisTitle Title;
  int TitleSize = 0;  // pixels reserved for the title, 0 = as needed
  bool Visible = true;
  QString AxisValuesFormat = QStringLiteral("##0.###");
  QString AxisDefaults;  // the look snapshot restored by "Default"

  // Told after a change of the logarithmic state or a LinLog recalculation.
  std::function<void(TChartAxis*)> OnAxisChange;

  TChart* ParentChart() const { return chart_; }

  // Automatic also makes the minimum and the maximum automatic.
  void SetAutomatic(bool automatic);
  // Fixed limits: the axis stops being automatic.
  void SetMinMax(double minimum, double maximum);
  void SetLogarithmic(bool logarithmic);

  // Limits and LinLog state from the series on the axis (see AdjustMaxMin
  // of axis_limits.h), then the scale.
  void AdjustMaxMin();
  // The scale map from the limits and the pixel ends.
  void RecalcScale();
  // AdjustMaxMin, the scale, a repaint, then OnAxisChange.
  void RecalcLinLog();

  // Value <-> pixel on the chart as last laid out.
  int CalcPosValue(double value) const { return scale_.CalcPosValue(value); }
  double CalcPosValueF(double value) const { return scale_.CalcPosValueF(value); }
  double CalcPosPoint(double pixel) const { return scale_.CalcPosPoint(pixel); }
  int ValueToPixelLength(double value) const { return scale_.ValueToPixelLength(value); }
  const AxisScale& Scale() const { return scale_; }

  // The labels and minor ticks of the current scale; label texts already
  // carry DisplayOffset and the zero rule.
  std::vector<AxisLabel> LabelList() const;
  std::vector<double> MinorTickList(const std::vector<AxisLabel>& labels) const;
  QString LabelText(double shownValue) const;

  // Pixel position of the axis line across the plot (x of a vertical axis).
  int PosAxis() const { return posAxis_; }
  // Whether the chart pixel lies on the axis line, its ticks or labels.
  bool Clicked(int x, int y) const;
  // Whether any series drawn on this axis is active.
  bool HasActiveSeries() const;
  // Whether the axis is drawn (visible, and a left/bottom axis or one with series).
  bool IsShown() const;

  // Layout and drawing, used by the chart.
  void SetPixelEnds(int start, int end, int posAxis);
  int LabelsAndTitleSpace(QPaintDevice* device) const;
  // Pixels from the axis line to the far end of its widest label as drawn
  // (ticks and gap included), whatever LabelsSize reserves; 0 without labels.
  int LabelsReach(QPaintDevice* device) const;
  // Pixels from the axis line that its ticks, labels as drawn and title
  // need to lie whole beside the plot; 0 for an axis not drawn.
  int RoomNeeded(QPaintDevice* device) const;
  // Where a label of the last layout is drawn (turned labels: the box
  // around them), so what a chart draws beside its axes can keep off it.
  QRectF LabelRect(const AxisLabel& label, QPaintDevice* device) const;
  void DrawGrid(QPainter& painter, const QRect& plot) const;
  void Draw(QPainter& painter, const QRect& plot) const;

 private:
  double LabelExtent(const QString& text, QPaintDevice* device) const;
  AxisLabelRules Rules(QPaintDevice* device) const;
  QRectF UnturnedLabelRect(const QString& text, double position, QPaintDevice* device) const;
  void DrawLabel(QPainter& painter, const AxisLabel& label, int outward) const;
  void DrawTitle(QPainter& painter, const QRect& plot, int labelSpace) const;

  TChart* chart_;
  AxisScale scale_;
  int posAxis_ = 0;
  // Measured by LabelsAndTitleSpace during layout, read by drawing and hit tests.
  mutable int labelSpace_ = 0;   // ticks, labels and title
  mutable int labelsDepth_ = 0;  // ticks and labels only
  mutable int labelsReach_ = 0;  // ticks and the labels as drawn
};

// Whether Text (a label) ends in an exponent drawn raised ("10e3"); if so,
// Base and Exponent receive the two parts.
bool SplitLabelExponent(const QString& text, QString& base, QString& exponent);

}  // namespace halvex
