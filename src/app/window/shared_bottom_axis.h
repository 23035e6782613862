#pragma once
// The data chart and the model views below it share one horizontal range,
// so the curves stand over the columns they belong to.

namespace halvex {

class TChart;

// To shows the horizontal range From shows: From's bottom-axis settings
// when From is unzoomed, or From's range as a zoom (kept for "undo zoom")
// when it is zoomed. A zoom To had of its own is undone first, without its
// events, so it neither comes back later nor reaches the other charts.
void FollowBottomRange(const TChart& from, TChart& to);

// View shows the whole profile First..Last again after a new mesh: a zoom is
// undone without its events and a range the user set gives way; an
// automatic axis, which fits the model by itself, keeps its look.
void ReturnToProfile(TChart& view, double first, double last);

}  // namespace halvex
