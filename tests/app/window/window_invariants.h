#pragma once
// What must hold in the window after every step of a user's actions,
// whatever the actions were. Each rule has a name, so a long run can be told
// to pass over one while its fault is being mended.

#include <QString>
#include <QStringList>

#include <optional>

#include "app/window/sequence_model.h"

namespace halvex {
class TMainForm;
}

namespace halvex::test {

class SequenceWindow;

struct Violation {
  QString invariant;  // e.g. "alignment"
  QString detail;
};

// The rules, in the order they are checked:
//   error-box             no error box was shown
//   dialog-nesting        no dialog, question or file chooser opened inside another
//   changed-under-dialog  the project did not change while a dialog was open
//   title                 the caption names the open project
//   borehole-logs         logs are shown only when loaded over the open project
//   topo-offset           both views read depths from the open project's relief
//   contour-model         the contour view draws the model section's model
//   alignment             a distance lies on one pixel column in the data chart and the view shown
//   value-range-of-mode   a value range set in one mode is not shown in the other
//   readout               the data chart's read-out belongs to the pointer and mode
//   cut-text              every label, title, legend entry and status text is drawn whole
// Rules named in Skipped (see IsSkipped) are passed over.
std::optional<Violation> CheckWindow(SequenceWindow& window, const ExpectedWindow& expected,
                                     const QStringList& skipped);

// Whether Invariant (or the group it belongs to, "fresh-project" for
// "fresh-project/colour scale") is among Skipped.
bool IsSkipped(const QString& invariant, const QStringList& skipped);

}  // namespace halvex::test
