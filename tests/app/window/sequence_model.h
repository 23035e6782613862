#pragma once
// What the action-sequence test expects of the window: the model's side of
// the model-based test. The player updates it with every action; the
// invariants read it.

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace halvex::test {

struct ExpectedWindow {
  // A project is open (opened, or a survey made).
  bool open = false;
  // Only looking (zooms, pans, axis menus, mode and view switches, the
  // pointer, logs, resizes, forward runs) came after the last load or
  // project save: asking to save is needless.
  bool justSaved = false;
  // Borehole logs were loaded over the open project.
  bool logs = false;
  // The data chart's read-out last shown, in the mode it was shown in; a
  // pointer that left the chart or another mode makes it stale.
  QString readout;
  int readoutMode = -1;
  bool pointerLeft = false;
  // The value range the user gave the data chart's value axis (its menu's
  // Options or Fix), per field mode.
  std::array<std::optional<std::pair<double, double>>, 2> valueRange;

  // Another project is open: nothing of the one before belongs to it.
  void ProjectReplaced() {
    open = true;
    justSaved = false;
    logs = false;
    readout.clear();
    readoutMode = -1;
    pointerLeft = false;
    valueRange = {};
  }
};

}  // namespace halvex::test
