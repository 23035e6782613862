/*
 * Takes a snapshot of what the main window shows of its project, compares two snapshots, and reads
 * a project file back into the same form. SavedContentOf takes the model view's mesh, cells and
 * fixed flags, and ShownBy adds the title, colour scale, axis offsets, calculated curve and log
 * count. FirstDifference and ContentDifference check the parts in a fixed order and name only the
 * first that differs. AsWritten rounds content through the file's number text, so window content
 * can be compared with ReadProjectFile's result for a saved file.
 */
#include "app/window/shown_project.h"

#include <algorithm>
#include <cmath>

#include "app/commands/carotage_command.h"
#include "app/files/project_file.h"
#include "app/overlays/carotage_logs.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "engine/text/number_text.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex::test {
namespace {

// Copies the nested array one column at a time, so the outer index of the result is the column, as
// in the view.
Cells CellsOf(const ararofdoubleM& values) {
  Cells cells;
  for (int c = 0; c < values.Length(); ++c) cells.push_back(values[c].vector());
  return cells;
}

// Two NaNs agree and a NaN never agrees with a number; otherwise the tolerance is relative to the
// larger magnitude, but never below 1e-9 absolute. For example, 1000 and 1000.0000005 differ by
// 5e-7, within 1e-6, so they agree.
bool Near(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b);
  return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// Vectors of different lengths never agree, even when one is a prefix of the other.
bool Near(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!Near(a[i], b[i])) return false;
  }
  return true;
}

bool Near(const Cells& a, const Cells& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!Near(a[i], b[i])) return false;
  }
  return true;
}

// Shows at most six numbers, then the count: eight values give six numbers followed by "... (8)".
QString Text(const std::vector<double>& values) {
  QStringList shown;
  for (std::size_t i = 0; i < values.size() && i < 6; ++i) shown << QString::number(values[i]);
  if (values.size() > 6) shown << QStringLiteral("... (%1)").arg(values.size());
  return shown.join(QLatin1Char(' '));
}

// Only the first column is spelled out, so a difference in a later column shows up only in the
// count or not at all.
QString Text(const Cells& cells) {
  if (cells.empty()) return QStringLiteral("none");
  return QStringLiteral("%1 columns, first: %2").arg(cells.size()).arg(Text(cells.front()));
}

QString Range(std::pair<double, double> range) {
  return QStringLiteral("%1..%2").arg(range.first).arg(range.second);
}

QString Differs(const char* part, const QString& shown, const QString& expected) {
  return QStringLiteral("%1: shown %2, expected %3").arg(QLatin1String(part), shown, expected);
}

}  // namespace

// The view holds the active field's cells in layer 0 and the other field's in FOtherValues,
// present only when FHasOther. Here they are sorted back into magnetic and gravity by the
// project's field mode.
SavedContent SavedContentOf(const TMainForm& form) {
  const TTModelSection2d& view = *form.TModelSection2d1;
  SavedContent content;
  content.xNodes = view.FXNodes.vector();
  content.zNodes = view.FZNodes.vector();
  // A view with no layers gives empty cells rather than failing.
  Cells active = view.FLayers.empty() ? Cells{} : CellsOf(view.FLayers[0]);
  Cells other = view.FHasOther ? CellsOf(view.FOtherValues) : Cells{};
  // In gravity mode layer 0 is the density model, so active and other swap places.
  const bool gravity = form.project.FieldMode == kGravityMode;
  content.magnetic = gravity ? std::move(other) : std::move(active);
  content.gravity = gravity ? std::move(active) : std::move(other);
  for (int c = 0; c < view.FFixed.Length(); ++c) {
    std::vector<int> column;
    for (int r = 0; r < view.FFixed[c].Length(); ++r) column.push_back(view.FFixed[c][r] ? 1 : 0);
    content.fixed.push_back(std::move(column));
  }
  return content;
}

ShownProject ShownBy(const TMainForm& form) {
  ShownProject shown;
  const Project& project = form.project;
  const TTModelSection2d& view = *form.TModelSection2d1;
  shown.title = form.windowTitle();
  shown.file = project.CurrentFile;
  shown.content = SavedContentOf(form);
  shown.scaleMin = view.FScaleMin;
  shown.scaleMax = view.FScaleMax;
  shown.modelOffset = view.LeftAxis().DisplayOffset;
  shown.contourOffset = form.PseudoSection2d1->LeftAxis().DisplayOffset;
  // Only the stations of the active field mode are taken, so the curve changes meaning when the
  // mode changes.
  for (const tstation& station : project.ModeData(project.FieldMode)) shown.calculated.push_back(station.Calculated);
  shown.ready = project.ProjectReady;
  shown.mode = project.FieldMode;
  shown.sectionView = project.SectionView;
  // Logs are counted only from a direct child named "Carotage"; without one the count stays 0.
  if (auto* logs = form.findChild<CarotageLogs*>(QStringLiteral("Carotage"), Qt::FindDirectChildrenOnly)) {
    shown.logs = logs->Carotage.size();
  }
  return shown;
}

// The parts are checked mesh columns first, then rows, magnetic, gravity and fixed cells, and the
// first difference is returned.
QString ContentDifference(const SavedContent& expected, const SavedContent& shown) {
  if (!Near(shown.xNodes, expected.xNodes)) return Differs("mesh columns", Text(shown.xNodes), Text(expected.xNodes));
  if (!Near(shown.zNodes, expected.zNodes)) return Differs("mesh rows", Text(shown.zNodes), Text(expected.zNodes));
  if (!Near(shown.magnetic, expected.magnetic)) {
    return Differs("magnetic model", Text(shown.magnetic), Text(expected.magnetic));
  }
  if (!Near(shown.gravity, expected.gravity)) return Differs("density model", Text(shown.gravity), Text(expected.gravity));
  // For fixed cells only the counts of fixed cells are reported, so two different patterns with
  // the same count give equal numbers in the text.
  if (shown.fixed != expected.fixed) {
    int count = 0, expectedCount = 0;
    for (const auto& column : shown.fixed) count += static_cast<int>(std::count(column.begin(), column.end(), 1));
    for (const auto& column : expected.fixed) expectedCount += static_cast<int>(std::count(column.begin(), column.end(), 1));
    return Differs("fixed cells", QString::number(count), QString::number(expectedCount));
  }
  return {};
}

// The title is compared exactly, before the model content; the file name is carried in the
// snapshot but is not among the parts compared.
QString FirstDifference(const ShownProject& expected, const ShownProject& shown) {
  if (shown.title != expected.title) return Differs("title", shown.title, expected.title);
  if (QString model = ContentDifference(expected.content, shown.content); !model.isEmpty()) return model;
  if (!Near(shown.scaleMin, expected.scaleMin) || !Near(shown.scaleMax, expected.scaleMax)) {
    return Differs("colour scale", Range({shown.scaleMin, shown.scaleMax}), Range({expected.scaleMin, expected.scaleMax}));
  }
  // The two offsets are printed as one pair, model view first and contour view second.
  if (!Near(shown.modelOffset, expected.modelOffset) || !Near(shown.contourOffset, expected.contourOffset)) {
    return Differs("real topo offsets", Range({shown.modelOffset, shown.contourOffset}),
                   Range({expected.modelOffset, expected.contourOffset}));
  }
  if (shown.ready != expected.ready) {
    return Differs("computed project", QString::number(shown.ready), QString::number(expected.ready));
  }
  if (!Near(shown.calculated, expected.calculated)) {
    return Differs("calculated curve", Text(shown.calculated), Text(expected.calculated));
  }
  if (shown.mode != expected.mode) return Differs("field mode", QString::number(shown.mode), QString::number(expected.mode));
  if (shown.sectionView != expected.sectionView) {
    return Differs("view", QString::number(shown.sectionView), QString::number(expected.sectionView));
  }
  if (shown.logs != expected.logs) {
    return Differs("borehole logs", QString::number(shown.logs), QString::number(expected.logs));
  }
  return {};
}

// Each number goes to text with FloatToStrAuto(2, true, value) and is parsed back, so the result
// matches what a read-back file holds. The fixed flags are left as they are.
SavedContent AsWritten(SavedContent content) {
  const auto written = [](double& value) {
    value = QString::fromStdString(FloatToStrAuto(2, true, value)).toDouble();
  };
  for (double& x : content.xNodes) written(x);
  for (double& z : content.zNodes) written(z);
  for (Cells* cells : {&content.magnetic, &content.gravity}) {
    for (auto& column : *cells) {
      for (double& value : column) written(value);
    }
  }
  return content;
}

// Loads the file into a fresh Project and leaves the window untouched. Callers treat an empty
// failure text as success.
ReadBack ReadProjectFile(const QString& fileName) {
  ReadBack back;
  Project project;
  if (!LoadProjectData(project, fileName, false, &back.failure)) {
    // The loader may fail without giving a reason; a generic text keeps failure non-empty.
    if (back.failure.isEmpty()) back.failure = QStringLiteral("not read");
    return back;
  }
  if (!project.FileHasModel) {
    back.failure = QStringLiteral("the file holds no model");
    return back;
  }
  back.content.xNodes = project.FileXNodes.vector();
  back.content.zNodes = project.FileZNodes.vector();
  const bool both = project.HasMag && project.HasGrav;
  const int active = project.FieldMode;
  // Index 0 becomes the magnetic cells and index 1 the gravity cells, matching SavedContent's
  // magnetic-first order.
  Cells cells[2] = {CellsOf(project.ModeValues[0]), CellsOf(project.ModeValues[1])};
  // A project of one field keeps the other mode's cells nowhere.
  if (!both) cells[1 - active].clear();
  back.content.magnetic = std::move(cells[0]);
  back.content.gravity = std::move(cells[1]);
  for (int c = 0; c < project.FileFixed.Length(); ++c) {
    std::vector<int> column;
    for (int r = 0; r < project.FileFixed[c].Length(); ++r) column.push_back(project.FileFixed[c][r] ? 1 : 0);
    back.content.fixed.push_back(std::move(column));
  }
  back.mode = active;
  // The scale comes from the active mode only, and stays 0..0 when fewer than two values were
  // read.
  const arofdoubleM& scale = project.ModeScale[static_cast<std::size_t>(active)];
  if (scale.size() >= 2) {
    back.scaleMin = scale[0];
    back.scaleMax = scale[1];
  }
  return back;
}

}  // namespace halvex::test
