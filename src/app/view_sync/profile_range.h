#pragma once
// The one distance range of the profile that the data chart and the
// section views under it show. Every action that moves it (a drag zoom, a
// pan or their undo in any of the charts, an axis menu, "Default", a new
// mesh or project, a view or mode switch that carried a look across) goes
// through here, and every chart then takes the same limits; the data chart
// also takes the shown view's pixel columns (TChart::PinnedBottomEnds), so
// one distance stands on one column in both.
//
// "The whole profile" is everything the profile holds: from the least to
// the greatest of the mesh's first and last x node and the stations of
// both field modes. A mesh narrower than the survey leaves its stations in
// view; a mesh wider than the survey is shown whole.

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include "app/project/project.h"

namespace halvex {

class TChart;

struct DistanceRange {
  double Minimum = 0.0;
  double Maximum = 0.0;
  bool operator==(const DistanceRange&) const = default;
};

// The whole profile of a mesh (its x nodes) and a project's stations; none
// when neither has two distinct ends.
std::optional<DistanceRange> WholeProfile(const arofdoubleM& xNodes, const Project& project);

// The column of the window under which Distance stands in Chart, as the
// chart lays itself out now: where tests and checks compare charts.
int WindowColumnOf(TChart& chart, double distance);

class ProfileRange {
 public:
  // Chart shows the range from now on; its drag zoom, pan and undo-zoom
  // gesture move the range of every chart.
  void Attach(TChart& chart);

  // A new project or a new mesh: the whole profile is shown, and a zoom or
  // a range the user set is forgotten.
  void NewProfile(const DistanceRange& whole);
  // The profile's ends as a refresh finds them (after a run, a mode switch,
  // an edit): only when they moved is the whole profile shown again;
  // otherwise the range the user chose stays.
  void FollowProfile(const DistanceRange& whole);

  // A drag zoom showed Shown; undo goes back to the range shown just
  // before the first drag zoom (after a pan, the range the pan reached).
  void Zoom(const DistanceRange& shown);
  // A pan showed Shown; undone before any drag zoom, the range goes back
  // to where the pan began.
  void Pan(const DistanceRange& shown);
  // Back to the range before the zoom; nothing when not zoomed.
  void UndoZoom();
  // A range the user set (axis menu "Options", "Fix"): the new unzoomed range.
  void SetRange(const DistanceRange& shown);
  // The axis menu's "Default": the whole profile, unzoomed.
  void ShowWhole();
  // Chart's bottom axis was changed by its axis menu: an automatic axis
  // asks for the whole profile, fixed limits for themselves.
  void TakeFromAxisMenu(TChart& chart);

  // Every chart's bottom axis shows the range again (after a look carried
  // across made an axis automatic, or a chart's own restore moved it).
  void Apply();

  DistanceRange Shown() const { return shown_; }
  DistanceRange Whole() const { return whole_; }
  bool Zoomed() const { return zoomed_; }

  // Told after the range changed (borehole logs follow the view's range).
  std::function<void()> OnChanged;

 private:
  void Show(const DistanceRange& shown, bool zoomed);
  void ApplyTo(TChart& chart);

  std::vector<QPointer<TChart>> charts_;
  std::optional<DistanceRange> known_;
  DistanceRange whole_;
  // What an undo of the zoom returns to: the whole profile, a range set
  // from a menu, or the range a pan reached before the drag zoom.
  DistanceRange unzoomed_;
  DistanceRange shown_;
  bool zoomed_ = false;
  // A drag zoom (not only pans) moved the range since it was last unzoomed.
  bool dragZoomed_ = false;
  bool applying_ = false;
};

}  // namespace halvex
