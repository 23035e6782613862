#pragma once
// The action-sequence test's own reader of a project file, written from the
// file's description alone and sharing no code with the program's reader,
// so that a fault of the program's loader or writer cannot hide itself:
// the test compares what a file holds with what the window showed when it
// was saved, and what the window shows once it opened a file with the file.

#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace halvex {
class TMainForm;
}

namespace halvex::test {

struct TextStation {
  double x = 0, value = 0, height = 0, weight = 1;
};

// One field mode's part of the model block.
struct TextModePart {
  std::vector<double> scale;                                   // minimum, maximum, half-space value, relief stretch
  std::vector<std::vector<double>> values;                     // per column, top row first
  std::vector<std::vector<std::pair<double, double>>> limits;  // per column: (minimum, maximum) per row
};

struct ProjectText {
  // Stations of the magnetic and the gravity block; none when the block is absent.
  std::array<std::optional<std::vector<TextStation>>, 2> data;
  std::optional<std::vector<std::pair<double, double>>> relief;
  bool relativeHeights = false;
  std::optional<std::array<double, 4>> config;  // inclination, declination, azimuth, normal field
  // The model block.
  bool hasModel = false;
  std::vector<double> xNodes, zNodes;
  std::array<std::optional<TextModePart>, 2> parts;  // magnetic, gravity
  std::vector<std::vector<int>> fixed;
};

// Reads FileName as the project file's description has it; Failure says
// what could not be read (the file, a block without its end).
struct ProjectTextRead {
  ProjectText text;
  QString failure;
};
ProjectTextRead ReadProjectText(const QString& fileName);

// What a "Project file" save of the window writes, as the window shows it:
// observations, relief, configuration, the mesh, both modes' models with
// their limits and colour scales, and the fixed cells. ShownScales holds the
// colour scale (minimum, maximum, half-space value) each mode showed when it
// was last shown, as the test saw it; the active mode's is read from the
// view; a mode the test has not seen (empty) is not compared.
ProjectText WrittenBy(const TMainForm& form, const std::array<std::vector<double>, 2>& shownScales);

// The first part in which Read differs from Expected, as "part: file ...,
// window ..."; empty when they agree. Numbers agree when they agree as the
// file writes them. Stretch: whether the relief stretch is compared.
QString TextDifference(const ProjectText& expected, const ProjectText& read, bool stretch);

}  // namespace halvex::test
