#pragma once
// Foreign model files (and the model block of a project file) read for a
// read-only preview beside the project: nodes, relief, colour scales and
// one or two value arrays. Every layout is read with checks: a file that
// ends early or holds too few numbers on a line is refused with the file
// and line named, and nothing is returned.

#include <QString>

#include <array>
#include <optional>

#include "engine/base/arrays.h"

namespace halvex {

struct ImportedModel {
  int Parts = 1;
  arofdoubleM XNodes;
  arofdoubleM ZNodes;
  arofcomplexM Relief;  // (x, elevation)
  std::array<double, 2> ScaleMin{0.0, 0.0};
  std::array<double, 2> ScaleMax{0.0, 0.0};
  std::array<double, 2> HalfSpace{0.0, 0.0};
  std::optional<double> ReliefStretch;
  std::array<ararofdoubleM, 2> Values;  // [part][column][row]
  ararofboolM Fixed;                     // [column][row]; empty when the layout has none
  // Captions and value scales of the previews, by layout.
  std::array<bool, 2> Logarithmic{false, false};
  std::array<std::string, 2> Caption;
};

struct ImportModelResult {
  std::optional<ImportedModel> Model;
  QString Error;  // "No model data in the file" or the file and line at fault
};

// ProgramName: the running program's file name; programs named "kiva2d"
// work in kilometres, so ".m2d" coordinates are taken as they stand and the
// other layouts' are divided by 1000.
ImportModelResult ReadImportModel(const QString& fileName, const QString& programName);

// The two-column curve of a ".dat" file: every line with two numbers or
// more gives a point (first, second). None when fewer than two were read.
std::optional<arofcomplexM> ReadImportCurve(const QString& fileName);

}  // namespace halvex
