// Zoom, undo zoom and panning of a chart, its hit tests and its handling
// of mouse presses, moves and releases.
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "chart/scale/axis_pan.h"
#include "chart/chart.h"

namespace halvex {

// Keeps the limits shown before the first zoom or pan, in Axes() order. While zoomed, later zooms
// and pans leave them alone, so UndoZoom returns to the unzoomed view rather than to the previous
// zoom. The internal IMinimum and IMaximum are stored as the saved Minimum and Maximum.
void TChart::SaveScalesIfUnzoomed() {
  if (zoomed_) return;
  savedScales_.clear();
  for (const TChartAxis* axis : Axes()) {
    savedScales_.push_back({axis->Automatic, axis->AutomaticMinimum, axis->AutomaticMaximum, axis->IMinimum,
                            axis->IMaximum});
  }
}

// Each axis turns the rectangle's pixel edges into its own values: left and right for horizontal
// axes, top and bottom for vertical ones. Min and max put the pair in order whichever way the axis
// runs. Automatic scaling is switched off so the set limits stay.
void TChart::ZoomRect(const QRect& rect) {
  ZoomStarting();
  SaveScalesIfUnzoomed();
  for (TChartAxis* axis : Axes()) {
    const double a = axis->Horizontal ? axis->CalcPosPoint(rect.left()) : axis->CalcPosPoint(rect.top());
    const double b = axis->Horizontal ? axis->CalcPosPoint(rect.right()) : axis->CalcPosPoint(rect.bottom());
    axis->SetAutomatic(false);
    axis->Minimum = std::min(a, b);
    axis->Maximum = std::max(a, b);
  }
  zoomed_ = true;
  update();
  if (OnZoom) OnZoom(this);
}

TSavedAxisScale ShownScaleOf(const TChartAxis& axis) {
  return {axis.Automatic, axis.AutomaticMinimum, axis.AutomaticMaximum, axis.Minimum, axis.Maximum};
}

void RestoreAxisScale(TChartAxis& axis, const TSavedAxisScale& s) {
  axis.Automatic = s.Automatic;
  axis.AutomaticMinimum = s.AutomaticMinimum;
  axis.AutomaticMaximum = s.AutomaticMaximum;
  axis.Minimum = s.Minimum;
  axis.Maximum = s.Maximum;
}

// Records the limits shown just before restoring and hands them to ZoomUndone. Restoring goes by
// index, so savedScales_ must follow Axes() order. When not zoomed it still repaints and fires
// OnUndoZoom.
void TChart::UndoZoom() {
  if (zoomed_) {
    const std::array<TChartAxis*, 4> axes = Axes();
    std::vector<TSavedAxisScale> wereShown;
    for (const TChartAxis* axis : axes) wereShown.push_back(ShownScaleOf(*axis));
    for (std::size_t i = 0; i < axes.size() && i < savedScales_.size(); ++i) RestoreAxisScale(*axes[i], savedScales_[i]);
    zoomed_ = false;
    ZoomUndone(wereShown);
  }
  update();
  if (OnUndoZoom) OnUndoZoom(this);
}

// While LimitZoom is off or no scales are saved, nothing is refused. Otherwise a zoom is refused
// if, on any shown axis with active series, the new span is under a tenth of the saved span, or
// the saved span exceeds 5000. For example, a saved range of 0..1000 and a selection of 50 units
// gives 0.05, which is refused.
bool TChart::ZoomRefused(const QRect& rect) const {
  if (!LimitZoom || savedScales_.empty()) return false;
  const std::array<TChartAxis*, 4> axes = Axes();
  for (std::size_t i = 0; i < axes.size() && i < savedScales_.size(); ++i) {
    const TChartAxis* axis = axes[i];
    // An axis without series has an empty range that would refuse every zoom.
    if (!axis->IsShown() || !axis->HasActiveSeries()) continue;
    const double p = axis->Horizontal ? axis->CalcPosPoint(rect.left()) : axis->CalcPosPoint(rect.top());
    const double q = axis->Horizontal ? axis->CalcPosPoint(rect.right()) : axis->CalcPosPoint(rect.bottom());
    const double saved = std::fabs(savedScales_[i].Minimum - savedScales_[i].Maximum);
    // The floor keeps a zero-width saved range from dividing by zero.
    const double ratio = std::fabs(p - q) / std::max(saved, 1e-10);
    if (ratio < 0.1 || saved > 5000) return true;
  }
  return false;
}

// Pans each permitted, shown axis by the pixel drag from one point to the other. PanLimits gives
// the new limits from the axis scale and its current internal range. Axes whose limits come out
// non-finite, or that OnAllowScroll vetoes, are left alone. Both the set and internal limits are
// written, so the next step of the same drag starts from the new range.
void TChart::ScrollBy(const QPoint& from, const QPoint& to) {
  if (AllowPanning == TPanningMode::None || from == to) return;
  ZoomStarting();
  SaveScalesIfUnzoomed();
  bool moved = false;
  for (TChartAxis* axis : Axes()) {
    // Horizontal mode moves only horizontal axes, Vertical only vertical ones, and Both moves all
    // of them.
    const bool allowed = axis->Horizontal ? AllowPanning != TPanningMode::Vertical
                                          : AllowPanning != TPanningMode::Horizontal;
    if (!allowed || !axis->IsShown()) continue;
    const double a = axis->Horizontal ? from.x() : from.y();
    const double b = axis->Horizontal ? to.x() : to.y();
    const auto [low, high] = PanLimits(axis->Scale(), axis->IMinimum, axis->IMaximum, a, b);
    if (!std::isfinite(low) || !std::isfinite(high)) continue;
    if (OnAllowScroll && !OnAllowScroll(this, axis, low, high)) continue;
    axis->SetAutomatic(false);
    axis->Minimum = low;
    axis->Maximum = high;
    axis->IMinimum = low;
    axis->IMaximum = high;
    axis->RecalcScale();
    moved = true;
  }
  if (!moved) return;
  zoomed_ = true;
  update();
  if (OnScroll) OnScroll(this);
}

// Ignoring, rather than None, stops the move and release handlers from zooming or panning for the
// rest of this press.
void TChart::CancelMouse() {
  if (mouseMode_ != MouseMode::None) mouseMode_ = MouseMode::Ignoring;
  update();
}

TChartAxis* TChart::AxisAt(const QPoint& p) const {
  for (TChartAxis* axis : Axes()) {
    if (axis->Clicked(p.x(), p.y())) return axis;
  }
  return nullptr;
}

// Searches in reverse, so the series drawn last (on top) wins a shared pixel.
TChartSeries* TChart::SeriesAt(const QPoint& p, int* index) const {
  for (auto it = series_.rbegin(); it != series_.rend(); ++it) {
    const int hit = (*it)->Clicked(p.x(), p.y());
    if (hit >= 0) {
      if (index) *index = hit;
      return it->get();
    }
  }
  if (index) *index = -1;
  return nullptr;
}

void TChart::FollowZoom(TChartAxis& axis, double minimum, double maximum) {
  // The saved scales are the limits shown; they must be those of the
  // present data, not of a layout from before the last change.
  if (!zoomed_) LayoutNow();
  SaveScalesIfUnzoomed();
  axis.SetMinMax(minimum, maximum);
  zoomed_ = true;
  update();
}

// Any press inside the legend rect with entries is consumed. Shift with the left button flips
// Active on every listed series, then the press goes on to the entry test below. Shift with the
// right button opens the legend menu instead of acting on an entry.
bool TChart::PressOnLegend(QMouseEvent* event, const QPoint& p) {
  if (!Legend.Visible || !Legend.Rect.contains(p) || LegendSeries().empty()) return false;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  if (shift && event->button() == Qt::LeftButton) {
    // Every series the legend shows changes its visibility at once.
    for (TChartSeries* s : LegendSeries()) s->Active = !s->Active;
    update();
  }
  if (ShiftRightDown) {
    if (OnElementMenu) OnElementMenu(this, TMenuElement::Legend, nullptr, event->globalPosition().toPoint());
    return true;
  }
  bool onCheckBox = false;
  const int entry = LegendEntryAt(p, &onCheckBox);
  if (entry < 0) return true;
  // The index comes from a fresh LegendSeries list and is below its size, because LegendEntryAt
  // checked it against the same list.
  TChartSeries* series = LegendSeries()[static_cast<std::size_t>(entry)];
  if (event->button() == Qt::RightButton) {
    if (!series->NoSettingsMenu && OnElementMenu) {
      OnElementMenu(this, TMenuElement::LegendEntry, series, event->globalPosition().toPoint());
    }
  } else if (onCheckBox && event->button() == Qt::LeftButton) {
    ToggleLegendCheck(*series);
  }
  return true;
}

bool TChart::PressOnSeries(QMouseEvent* event, const QPoint& p) {
  // Series are hit-tested only when someone listens, so a press over a
  // curve otherwise starts a zoom as over empty plot area.
  const bool wantsSeries = ShiftRightDown || static_cast<bool>(OnClickSeries) ||
                           std::any_of(series_.begin(), series_.end(),
                                       [](const auto& s) { return static_cast<bool>(s->OnClick); });
  if (!wantsSeries) return false;
  int index = -1;
  TChartSeries* s = SeriesAt(p, &index);
  if (s == nullptr) return false;
  if (ShiftRightDown) {
    ClickedSeries = s;
    if (!s->NoSettingsMenu && OnElementMenu) {
      OnElementMenu(this, TMenuElement::Series, s, event->globalPosition().toPoint());
    }
    return true;
  }
  if (s->OnClick) s->OnClick(s, index, event);
  if (OnClickSeries) OnClickSeries(this, s, index, event);
  return true;
}

// Acts only for Shift with the right button held. The hit axis is stored in ClickedAxis for the
// menu handler, since no series is passed.
bool TChart::PressOnAxis(QMouseEvent* event, const QPoint& p) {
  if (!ShiftRightDown) return false;
  TChartAxis* axis = AxisAt(p);
  if (axis == nullptr) return false;
  ClickedAxis = axis;
  if (OnElementMenu) OnElementMenu(this, TMenuElement::Axis, nullptr, event->globalPosition().toPoint());
  return true;
}

// Active tools and OnMouseDown see every press. The legend, series and axis handlers are then
// tried in that order, and the first that consumes the press ends it. Otherwise a press in the
// plot starts a zoom (left button) or a pan (right button).
void TChart::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  for (const auto& tool : tools_) {
    if (tool->Active) tool->ChartMouseEvent(event);
  }
  if (OnMouseDown) OnMouseDown(this, event);
  pressPoint_ = lastPoint_ = p;
  mouseMode_ = MouseMode::None;
  // This uses buttons(), the set of buttons held, so it is also true when Shift and the right
  // button are held while another button is pressed.
  ShiftRightDown = (event->modifiers() & Qt::ShiftModifier) && (event->buttons() & Qt::RightButton);
  if (PressOnLegend(event, p) || PressOnSeries(event, p) || PressOnAxis(event, p)) return;
  if (!plot_.contains(p)) return;
  if (event->button() == Qt::LeftButton && AllowZoom) mouseMode_ = MouseMode::Zooming;
  // Panning needs a press without Shift: Shift with the right button is
  // kept for the element menus.
  if (event->button() == Qt::RightButton && !(event->modifiers() & Qt::ShiftModifier) &&
      AllowPanning != TPanningMode::None) {
    mouseMode_ = MouseMode::Panning;
  }
}

// The hint appears at most 10 times, counted across the chart's life, because AxisHintCount is
// only raised here. On leaving, only a tip containing "Shift" is cleared, so other tool tips stay.
void TChart::ShowAxisHint(const QPoint& p, const QPoint& globalPos) {
  MouseOverAxis = AxisAt(p) != nullptr;
  if (MouseOverAxis && AxisHintCount < 10) {
    // Counted once per entry into an axis: the hint stays set while the
    // pointer moves along the axis and is cleared when it leaves.
    if (toolTip() != AxisHintText) {
      ++AxisHintCount;
      setToolTip(AxisHintText);
      QToolTip::showText(globalPos, AxisHintText, this);
    }
  } else if (toolTip().contains(QStringLiteral("Shift"))) {
    setToolTip(QString());
    QToolTip::hideText();
  }
}

// While zooming, the move only tracks the corner and repaints. While panning, it scrolls by the
// step since the last move, not from the press point.
void TChart::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  for (const auto& tool : tools_) {
    if (tool->Active) tool->ChartMouseEvent(event);
  }
  ShowAxisHint(p, event->globalPosition().toPoint());
  if (OnMouseMove) OnMouseMove(this, event);
  if (mouseMode_ == MouseMode::Zooming) {
    lastPoint_ = p;
    update();
  } else if (mouseMode_ == MouseMode::Panning) {
    ScrollBy(lastPoint_, p);
    lastPoint_ = p;
  }
  if (MouseOverAxis) {
    setCursor(Qt::PointingHandCursor);
    axisCursor_ = true;
  } else if (axisCursor_) {
    // Only the hand this chart set over an axis is taken back; a pointer
    // shape the owner chose stays.
    unsetCursor();
    axisCursor_ = false;
  }
}

// A zoom needs a drag right and down, with both sides at least MinimumZoomPixels. A drag left or
// up undoes the zoom. Pressing at (100,100) and releasing at (103,150) makes a rect 4 pixels wide:
// too narrow to zoom and not backward, so nothing changes.
void TChart::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  for (const auto& tool : tools_) {
    if (tool->Active) tool->ChartMouseEvent(event);
  }
  if (mouseMode_ == MouseMode::Zooming) {
    mouseMode_ = MouseMode::None;
    const QRect rect = QRect(pressPoint_, p).normalized();
    const bool forward = p.x() > pressPoint_.x() && p.y() > pressPoint_.y();
    if (forward && rect.width() >= MinimumZoomPixels && rect.height() >= MinimumZoomPixels) {
      if (!ZoomRefused(rect)) ZoomRect(rect);
    } else if (p.x() < pressPoint_.x() || p.y() < pressPoint_.y()) {
      UndoZoom();
    }
    update();
  }
  mouseMode_ = MouseMode::None;
  if (OnMouseUp) OnMouseUp(this, event);
}

// The base handler runs first, then OnDblClick, which gets no event.
void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
  QWidget::mouseDoubleClickEvent(event);
  if (OnDblClick) OnDblClick(this);
}

}  // namespace halvex
