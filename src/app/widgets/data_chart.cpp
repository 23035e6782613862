#include "app/widgets/data_chart.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "app/widgets/observed_series.h"
#include "engine/base/errors.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"

namespace halvex {

namespace {

// Weights this close to 1 need no label; only clearly down- or up-weighted
// points are marked.
constexpr double kPlainWeight = 0.95;
// The legend stands this far right of the plot.
constexpr int kLegendGap = 15;
// A legend inside the plot keeps this far from its frame.
constexpr int kLegendInset = 4;
// The widest value label keeps this far from the chart's left edge.
constexpr int kLabelsEdgeGap = 2;

struct ModeTitles {
  const char* chart;
  const char* observed;
  const char* calculated;
};

constexpr ModeTitles kModeTitles[2] = {
    {"Anomalous magnetic field, nT ", "<font name=arial>T<font name=arial size=-2>obs",
     "<font name=arial>T<font name=arial size=-2>calc"},
    {"Anomalous gravity field, mGal ", "<font name=arial>H<font name=arial size=-2>obs",
     "<font name=arial>H<font name=arial size=-2>calc"},
};

QString AutoText(double value) { return QString::fromStdString(FloatToStrAuto(0, true, value)); }

std::size_t ModeIndex(int mode) { return mode == kGravityMode ? 1 : 0; }

}  // namespace

DataChart::DataChart(QWidget* parent) : TChart(parent) {
  Legend.CheckBoxes = true;
  Legend.Font.SetSize(7);
  Legend.CustomPosition = true;
  Legend.ResizeChart = false;
  Title.Font.SetSize(9);
  BottomAxis().Grid.Style = TPenStyle::Dot;
  LeftAxis().Grid.Style = TPenStyle::Dot;
  SetChartMargins(ChartMargins{});
  SetupSeries();
  ApplyModeTitles(kMagneticMode);
}

void DataChart::SetupSeries() {
  obsSeries_ = Add<ObservedSeries>();
  obsSeries_->SeriesColor = clBlue;
  obsSeries_->Pointer.Visible = true;
  obsSeries_->Pointer.Style = TSeriesPointerStyle::Circle;
  obsSeries_->Pointer.HorizSize = 2;
  obsSeries_->Pointer.VertSize = 2;
  obsSeries_->Marks.Visible = true;
  obsSeries_->Marks.Style = TSeriesMarksStyle::Label;
  obsSeries_->Marks.Transparent = true;
  obsSeries_->Marks.ArrowLength = 4;
  obsSeries_->Marks.Arrow.Visible = false;
  obsSeries_->Marks.Font.SetSize(7);
  // A click on an observed point grabs it; it must not start a zoom.
  obsSeries_->OnClick = [this](TChartSeries* series, int index, QMouseEvent*) {
    Chart1ClickSeries(series, index);
  };

  calcSeries_ = Add<TLineSeries>();
  calcSeries_->SeriesColor = clRed;
  calcSeries_->LinePen.Style = TPenStyle::Dot;

  series3_ = Add<TLineSeries>();
  series3_->SeriesColor = clGreen;
  series3_->LinePen.Style = TPenStyle::Dot;
  series3_->LinePen.SmallDots = true;
}

TLineSeries* DataChart::ObsSeries() const { return obsSeries_; }

void DataChart::ApplyModeTitles(int mode) {
  const ModeTitles& t = kModeTitles[mode == kGravityMode ? 1 : 0];
  Title.Text = QStringList{QString::fromLatin1(t.chart)};
  obsSeries_->Title = QString::fromLatin1(t.observed);
  calcSeries_->Title = QString::fromLatin1(t.calculated);
}

void DataChart::RefreshDataChart(Project& project) {
  project_ = &project;
  RefreshDataChart();
}

void DataChart::RefreshDataChart() {
  if (project_ == nullptr) return;
  const tdata& records = project_->ModeData(project_->FieldMode);
  ApplyModeTitles(project_->FieldMode);
  if (project_->FieldMode != modeShown_) ShowValueRangeOf(project_->FieldMode);
  FillObserved(records, project_->HasObserved);
  FillCalculated(records);
  // The legend names the chart's own curves that have points; a curve
  // added over them (an imported one) keeps the place its owner gave it.
  for (TChartSeries* own : {static_cast<TChartSeries*>(obsSeries_), static_cast<TChartSeries*>(calcSeries_),
                            static_cast<TChartSeries*>(series3_)}) {
    own->ShowInLegend = own->HasData();
  }
  // New values may widen the axis labels and so move the plot's edge.
  PlaceLegend();
}

void DataChart::ShowValueRangeOf(int mode) {
  // Values of the other field mode are in other units: the mode left keeps
  // its value range, however it was set, and the new one shows its own.
  if (modeShown_ == -1) {
    startValueScale_ = ShownScaleOf(LeftAxis());
  } else {
    valueRanges_[ModeIndex(modeShown_)].Shown = ShownScaleOf(LeftAxis());
    // The read-out named a value in the units of the mode left.
    if (OnCursorValues) OnCursorValues(QString());
    readoutShown_ = false;
  }
  const ValueRange& range = valueRanges_[ModeIndex(mode)];
  if (range.Shown) {
    RestoreAxisScale(LeftAxis(), *range.Shown);
  } else if (startValueScale_) {
    RestoreAxisScale(LeftAxis(), *startValueScale_);
  }
  modeShown_ = mode;
  update();
}

void DataChart::ValueRangeSetByUser() {
  if (modeShown_ != -1) valueRanges_[ModeIndex(modeShown_)].BeforeZoom.reset();
}

void DataChart::ZoomStarting() {
  if (modeShown_ == -1) return;
  ValueRange& range = valueRanges_[ModeIndex(modeShown_)];
  if (!range.BeforeZoom) range.BeforeZoom = ShownScaleOf(LeftAxis());
}

void DataChart::ZoomUndone(const std::vector<TSavedAxisScale>& wereShown) {
  // The chart's saved scales belong to the mode the zoom began in; each
  // mode goes back to its own scale from before the zoom, and a mode the
  // zoom did not move keeps the range it showed.
  for (ValueRange& range : valueRanges_) {
    if (range.BeforeZoom) range.Shown = range.BeforeZoom;
  }
  if (modeShown_ != -1) {
    ValueRange& shown = valueRanges_[ModeIndex(modeShown_)];
    RestoreAxisScale(LeftAxis(), shown.BeforeZoom ? *shown.BeforeZoom : wereShown.front());
  }
  for (ValueRange& range : valueRanges_) range.BeforeZoom.reset();
}

void DataChart::FillObserved(const tdata& records, bool hasObserved) {
  obsSeries_->Clear();
  obsRecords_.clear();
  if (!hasObserved) return;
  for (int i = 0; i < records.Length(); ++i) {
    const tstation& s = records[i];
    if (IsNoValue(s.Observed)) continue;
    const QString label = std::abs(s.Weight) < kPlainWeight ? AutoText(s.Weight) : QString();
    const int at = obsSeries_->AddXY(s.X, s.Observed, label);
    obsRecords_.insert(obsRecords_.begin() + at, i);
  }
}

void DataChart::FillCalculated(const tdata& records) {
  calcSeries_->Clear();
  for (const tstation& s : records) {
    if (!IsNoValue(s.Calculated)) calcSeries_->AddXY(s.X, s.Calculated);
  }
}

int DataChart::RecordOfPoint(int index) const {
  const int count = static_cast<int>(obsRecords_.size());
  if (index < 0 || index >= count) throw IndexError(index, count);
  return obsRecords_[static_cast<std::size_t>(index)];
}

void DataChart::SetChartMargins(const ChartMargins& margins) {
  margins_ = margins;
  MarginUnits = TMarginUnits::Pixels;
  MarginLeft = margins.Left;
  MarginTop = margins.Top;
  MarginRight = margins.Right;
  MarginBottom = margins.Bottom;
  PlaceLegend();
}

void DataChart::FitRightAxisInMargin() {
  // The labels of a right-hand axis take room from the plot; that room
  // comes out of the margin instead, so the distances stay over the
  // section's columns.
  MarginRight = margins_.Right;
  LayoutNow();
  const int wantedRight = rect().right() - margins_.Right;
  const int taken = wantedRight - ChartRect().right();
  if (taken <= 0) return;
  MarginRight = std::max(0, margins_.Right - taken);
  LayoutNow();
}

void DataChart::PlaceLegend() {
  LayOutBesideSection();
  update();
}

void DataChart::LayOutBesideSection() {
  FitRightAxisInMargin();
  // Right of the plot and of a right-hand axis's labels; where the margin
  // has no room for it, the chart pulls it in to stay whole, over the
  // plot's top right corner.
  const int labels = RightAxis().IsShown() ? RightAxis().LabelsAndTitleSpace(this) : 0;
  Legend.Left = ChartRect().right() + labels + kLegendGap;
  Legend.Top = ChartRect().top();
  // A right-hand axis's labels fill the margin: where the legend has no
  // room beside them, it stands inside the plot's top right corner rather
  // than over them.
  const QRect legend = Legend.Rect;
  if (labels > 0 && legend.isValid() && Legend.Left + legend.width() > rect().right()) {
    Legend.Left = ChartRect().right() - legend.width() - kLegendInset;
    Legend.Top = ChartRect().top() + kLegendInset;
  }
  NoteValueLabelsRoom();
}

int DataChart::ValueLabelsRoom() {
  const int room = LeftAxis().RoomNeeded(this);
  return room == 0 ? 0 : room + kLabelsEdgeGap;
}

void DataChart::NoteValueLabelsRoom() {
  const int room = ValueLabelsRoom();
  if (room == valueLabelsRoom_) return;
  valueLabelsRoom_ = room;
  if (OnValueLabelsRoomChanged) OnValueLabelsRoomChanged();
}

void DataChart::paintEvent(QPaintEvent* event) {
  // A curve may have come onto the right axis since the last layout.
  if (RightAxis().IsShown() || MarginRight != margins_.Right) LayOutBesideSection();
  TChart::paintEvent(event);
  NoteValueLabelsRoom();
}

void DataChart::Chart1ClickSeries(TChartSeries* series, int valueIndex) {
  if (series == obsSeries_) grabbedPoint_ = valueIndex;
}

void DataChart::Chart1MouseMove(Qt::KeyboardModifiers shift, const QPoint& position) {
  const double x = calcSeries_->XScreenToValue(position.x());
  const double y = calcSeries_->YScreenToValue(position.y());
  if (OnCursorValues) {
    OnCursorValues(AutoText(x) + QStringLiteral(" ") + AutoText(y));
    readoutShown_ = true;
  }
  if (grabbedPoint_ == -1 || project_ == nullptr) return;
  DragObserved(shift, y);
  RefreshDataChart();
}

void DataChart::DragObserved(Qt::KeyboardModifiers shift, double y) {
  if (!(shift & (Qt::ControlModifier | Qt::AltModifier))) return;
  tdata& records = project_->ModeData(project_->FieldMode);
  tstation& grabbed = records[RecordOfPoint(grabbedPoint_)];
  if (shift & Qt::ControlModifier) grabbed.Observed = y;
  if (shift & Qt::AltModifier) {
    const double d = grabbed.Observed - y;
    for (tstation& s : records) {
      if (!IsNoValue(s.Observed)) s.Observed -= d;
    }
  }
  emit observedChanged();
}

void DataChart::Chart1MouseUp() { grabbedPoint_ = -1; }

void DataChart::mousePressEvent(QMouseEvent* event) {
  // The observed curve lies under the calculated one; a point on it is
  // grabbed even where the calculated curve would take the click.
  const QPoint p = event->position().toPoint();
  const int index = obsSeries_->Clicked(p.x(), p.y());
  // Shift with the right button asks for the series menu, not for a drag.
  const bool menuPress = (event->modifiers() & Qt::ShiftModifier) && (event->buttons() & Qt::RightButton);
  if (index >= 0 && LegendEntryAt(p) < 0 && !menuPress) Chart1ClickSeries(obsSeries_, index);
  TChart::mousePressEvent(event);
}

void DataChart::mouseMoveEvent(QMouseEvent* event) {
  TChart::mouseMoveEvent(event);
  Chart1MouseMove(event->modifiers(), event->position().toPoint());
}

void DataChart::mouseReleaseEvent(QMouseEvent* event) {
  TChart::mouseReleaseEvent(event);
  Chart1MouseUp();
}

void DataChart::mouseDoubleClickEvent(QMouseEvent* event) {
  TChart::mouseDoubleClickEvent(event);
  emit forwardRequested();
}

void DataChart::leaveEvent(QEvent* event) {
  TChart::leaveEvent(event);
  PointerGone();
}

void DataChart::PointerGone() {
  // The read-out names what lies under the pointer; away from the chart
  // there is nothing. A read-out another view put there stays.
  if (!readoutShown_) return;
  readoutShown_ = false;
  if (OnCursorValues) OnCursorValues(QString());
}

void DataChart::WatchPointerLeaving(QWidget& widget) { widget.installEventFilter(this); }

bool DataChart::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::WindowBlocked:
      // Into another part of the window, out of the window, or under a
      // dialog: the pointer is not over the chart.
      PointerGone();
      break;
    default:
      break;
  }
  return TChart::eventFilter(watched, event);
}

void DataChart::resizeEvent(QResizeEvent* event) {
  TChart::resizeEvent(event);
  PlaceLegend();
}

}  // namespace halvex
