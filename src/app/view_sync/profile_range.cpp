#include "app/view_sync/profile_range.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/chart.h"
#include "engine/base/no_value.h"

namespace halvex {

namespace {

void Widen(std::optional<DistanceRange>& range, double x) {
  if (!std::isfinite(x) || IsNoValue(x)) return;
  if (!range) {
    range = DistanceRange{x, x};
    return;
  }
  range->Minimum = std::min(range->Minimum, x);
  range->Maximum = std::max(range->Maximum, x);
}

// Runs Extra after whatever the event did before.
void ChainEvent(std::function<void(TChart*)>& event, std::function<void(TChart*)> extra) {
  event = [before = event, extra = std::move(extra)](TChart* sender) {
    if (before) before(sender);
    extra(sender);
  };
}

DistanceRange BottomRangeOf(const TChart& chart) {
  return DistanceRange{chart.BottomAxis().Minimum, chart.BottomAxis().Maximum};
}

// The chart's own zoom is undone (its value or depth axes go back to their
// scales before it) without telling anyone: the range's owner is the one
// undoing it.
void UndoZoomQuietly(TChart& chart) {
  auto events = std::exchange(chart.OnUndoZoom, nullptr);
  chart.UndoZoom();
  chart.OnUndoZoom = std::move(events);
}

}  // namespace

std::optional<DistanceRange> WholeProfile(const arofdoubleM& xNodes, const Project& project) {
  std::optional<DistanceRange> whole;
  if (!xNodes.empty()) {
    Widen(whole, xNodes.front());
    Widen(whole, xNodes.back());
  }
  for (const int mode : {kMagneticMode, kGravityMode}) {
    for (const tstation& s : project.ModeData(mode)) Widen(whole, s.X);
  }
  if (!whole || !(whole->Maximum > whole->Minimum)) return std::nullopt;
  return whole;
}

int WindowColumnOf(TChart& chart, double distance) {
  chart.LayoutNow();
  return chart.BottomAxis().CalcPosValue(distance) + chart.mapTo(chart.window(), QPoint(0, 0)).x();
}

void ProfileRange::Attach(TChart& chart) {
  charts_.emplace_back(&chart);
  ChainEvent(chart.OnZoom, [this](TChart* sender) {
    if (!applying_ && sender != nullptr) Zoom(BottomRangeOf(*sender));
  });
  ChainEvent(chart.OnScroll, [this](TChart* sender) {
    if (!applying_ && sender != nullptr) Pan(BottomRangeOf(*sender));
  });
  ChainEvent(chart.OnUndoZoom, [this](TChart*) {
    if (!applying_) UndoZoom();
  });
  if (known_) ApplyTo(chart);
}

void ProfileRange::NewProfile(const DistanceRange& whole) {
  known_ = whole;
  whole_ = whole;
  unzoomed_ = whole;
  Show(whole, false);
}

void ProfileRange::FollowProfile(const DistanceRange& whole) {
  if (known_ && whole_ == whole) {
    Apply();
    return;
  }
  NewProfile(whole);
}

void ProfileRange::Zoom(const DistanceRange& shown) {
  if (!known_ || !(shown.Maximum > shown.Minimum)) return;
  // Undo goes back to what was shown just before the first drag zoom,
  // a range reached by panning included.
  if (!dragZoomed_) unzoomed_ = shown_;
  dragZoomed_ = true;
  Show(shown, true);
}

void ProfileRange::Pan(const DistanceRange& shown) {
  if (!known_ || !(shown.Maximum > shown.Minimum)) return;
  if (!zoomed_) unzoomed_ = shown_;
  Show(shown, true);
}

void ProfileRange::UndoZoom() {
  if (!known_) return;
  if (!zoomed_) {
    // The gesture on an unzoomed chart changes nothing; the chart's own
    // restore may have moved its axis, which goes back to the range.
    Apply();
    return;
  }
  Show(unzoomed_, false);
}

void ProfileRange::SetRange(const DistanceRange& shown) {
  if (!known_ || !(shown.Maximum > shown.Minimum)) return;
  if (shown == shown_) {
    // A menu that changed only the look leaves the range, and a zoom, as
    // they are.
    Apply();
    return;
  }
  unzoomed_ = shown;
  Show(shown, false);
}

void ProfileRange::ShowWhole() {
  if (!known_) return;
  unzoomed_ = whole_;
  Show(whole_, false);
}

void ProfileRange::TakeFromAxisMenu(TChart& chart) {
  if (chart.BottomAxis().Automatic) {
    ShowWhole();
  } else {
    SetRange(BottomRangeOf(chart));
  }
}

void ProfileRange::Show(const DistanceRange& shown, bool zoomed) {
  shown_ = shown;
  zoomed_ = zoomed;
  if (!zoomed) dragZoomed_ = false;
  Apply();
  if (OnChanged) OnChanged();
}

void ProfileRange::Apply() {
  if (!known_) return;
  applying_ = true;
  for (const QPointer<TChart>& chart : charts_) {
    if (chart) ApplyTo(*chart);
  }
  applying_ = false;
}

void ProfileRange::ApplyTo(TChart& chart) {
  const bool wasApplying = std::exchange(applying_, true);
  if (!zoomed_ && chart.Zoomed()) UndoZoomQuietly(chart);
  chart.BottomAxis().SetMinMax(shown_.Minimum, shown_.Maximum);
  chart.update();
  applying_ = wasApplying;
}

}  // namespace halvex
