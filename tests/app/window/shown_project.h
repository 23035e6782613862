#pragma once
// What the window shows of its project, taken at one moment, so the
// action-sequence test can tell whether the open project is the one a
// fresh window shows for the same file, and whether an action changed what
// a save would write.

#include <QString>

#include <utility>
#include <vector>

#include "app/project/project.h"

namespace halvex {
class TMainForm;
}

namespace halvex::test {

using Cells = std::vector<std::vector<double>>;

// What a project save writes of the model, per field mode (magnetic first),
// whichever mode is active.
struct SavedContent {
  std::vector<double> xNodes, zNodes;
  Cells magnetic, gravity;
  std::vector<std::vector<int>> fixed;
  bool operator==(const SavedContent&) const = default;
};

struct ShownProject {
  QString title;
  QString file;
  SavedContent content;
  double scaleMin = 0, scaleMax = 0;
  double modelOffset = 0, contourOffset = 0;
  std::vector<double> calculated;  // the active mode's records
  bool ready = false;
  int mode = 0;
  int sectionView = 0;
  std::size_t logs = 0;
};

ShownProject ShownBy(const TMainForm& form);
SavedContent SavedContentOf(const TMainForm& form);

// The first part of Shown that differs from Expected, named as
// "part: shown ... expected ..."; empty when they agree.
QString FirstDifference(const ShownProject& expected, const ShownProject& shown);
// The same for two saved contents.
QString ContentDifference(const SavedContent& expected, const SavedContent& shown);

// Content as a project file writes it: every number in the file's own
// short form.
SavedContent AsWritten(SavedContent content);

// What a project file read back holds, in the same form; empty Failure
// when it was read.
struct ReadBack {
  SavedContent content;
  int mode = 0;
  double scaleMin = 0, scaleMax = 0;
  QString failure;
};
ReadBack ReadProjectFile(const QString& fileName);

}  // namespace halvex::test
