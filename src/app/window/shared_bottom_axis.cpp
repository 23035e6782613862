/*
 * Keeps one chart's horizontal range in step with another's. Both functions first undo the
 * target's own zoom with its undo-zoom handler detached, then follow the source's zoom or axis
 * settings, or return to the profile's ends, and repaint.
 */
#include "app/window/shared_bottom_axis.h"

#include <utility>

#include "chart/chart.h"
#include "chartext/axis_settings_text.h"

namespace halvex {

namespace {

void UndoZoomQuietly(TChart& chart) {
  if (!chart.Zoomed()) return;
  // The handler is taken off for the undo and put back after it, so this UndoZoom raises no event.
  auto events = std::exchange(chart.OnUndoZoom, nullptr);
  chart.UndoZoom();
  chart.OnUndoZoom = std::move(events);
}

}  // namespace

void FollowBottomRange(const TChart& from, TChart& to) {
  UndoZoomQuietly(to);
  if (from.Zoomed()) {
    to.FollowZoom(to.BottomAxis(), from.BottomAxis().Minimum, from.BottomAxis().Maximum);
  } else {
    ApplyAxisSettingsText(to.BottomAxis(), AxisSettingsText(from.BottomAxis()), true);
  }
  to.update();
}

void ReturnToProfile(TChart& view, double first, double last) {
  UndoZoomQuietly(view);
  if (!view.BottomAxis().Automatic) view.BottomAxis().SetMinMax(first, last);
  view.update();
}

}  // namespace halvex
