#include "app/window/shared_bottom_axis.h"

#include <utility>

#include "chart/chart.h"
#include "chartext/axis_settings_text.h"

namespace halvex {

void FollowBottomRange(const TChart& from, TChart& to) {
  if (to.Zoomed()) {
    auto events = std::exchange(to.OnUndoZoom, nullptr);
    to.UndoZoom();
    to.OnUndoZoom = std::move(events);
  }
  if (from.Zoomed()) {
    to.FollowZoom(to.BottomAxis(), from.BottomAxis().Minimum, from.BottomAxis().Maximum);
  } else {
    ApplyAxisSettingsText(to.BottomAxis(), AxisSettingsText(from.BottomAxis()), true);
  }
  to.update();
}

}  // namespace halvex
