/*
 * Checks a SequenceWindow after an action against a list of window rules, each giving a Violation
 * that names the rule and what was seen. CheckWindow first looks at what the scripted user was
 * shown: error boxes, nested dialogs and changes under a dialog. Only while a project is on screen
 * does it go on to the title, borehole logs, topo offsets, the contour grid against the model,
 * chart alignment, the value range across field modes, the status read-out and cut texts.
 * ExpectedWindow carries what the caller knows the window should show. The first rule broken that
 * is not skipped is returned.
 */
#include "app/window/window_invariants.h"

#include <QSplitter>

#include <cmath>
#include <functional>

#include "app/project/node_grid.h"
#include "app/window/cut_texts.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "app/view_sync/model_view_refresh.h"
#include "app/window/sequence_window.h"
#include "app/window/shown_project.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex::test {
namespace {

using Check = std::optional<Violation>;

// Wraps a rule name and detail text into a filled Check.
Check Fail(const char* invariant, const QString& detail) { return Violation{QLatin1String(invariant), detail}; }

// Nothing is wrong when the list is empty; otherwise every recorded text is joined into one
// detail.
Check Shown(const char* invariant, const QStringList& texts) {
  if (texts.isEmpty()) return std::nullopt;
  return Fail(invariant, texts.join(QStringLiteral(" | ")));
}

// A project counts as shown only when the split view is visible and the model mesh has at least
// two column nodes.
bool ProjectShown(const TMainForm& form) {
  return form.abcBiSplit1->isVisible() && form.TModelSection2d1->FXNodes.size() >= 2;
}

Check Title(const TMainForm& form) {
  // A survey has no file; its caption says what it is.
  const QString name = form.project.CurrentFile.isEmpty() ? QStringLiteral("Synthetic survey data") : form.project.CurrentFile;
  // The expected title is built from the fixed program name and the project file, or the survey
  // caption.
  const QString expected = QStringLiteral("Halvex2D - [") + name + QLatin1Char(']');
  if (form.windowTitle() == expected) return std::nullopt;
  return Fail("title", QStringLiteral("'%1' over the project '%2'").arg(form.windowTitle(), form.project.CurrentFile));
}

// Fails only when logs are on screen while the caller expects none; any number of logs passes when
// logs are expected.
Check Logs(const TMainForm& form, const ExpectedWindow& expected) {
  const std::size_t logs = ShownBy(form).logs;
  if (logs == 0 || expected.logs) return std::nullopt;
  return Fail("borehole-logs", QStringLiteral("%1 logs of an earlier project are shown").arg(logs));
}

Check TopoOffsets(const TMainForm& form) {
  const Project& project = form.project;
  const bool real = form.Realtopocoordinates1->isChecked() && project.HasRelief;
  // The real-topo offset applies only when the menu item is checked and the project has relief;
  // otherwise both views must sit at 0.
  const double expected = real ? RealTopoOffset(project.ReliefPoints) : 0.0;
  const double model = form.TModelSection2d1->LeftAxis().DisplayOffset;
  const double contour = form.PseudoSection2d1->LeftAxis().DisplayOffset;
  // Both the block view and the contour view must be within 1e-6 of the same offset.
  if (std::abs(model - expected) < 1e-6 && std::abs(contour - expected) < 1e-6) return std::nullopt;
  return Fail("topo-offset", QStringLiteral("block view %1, contour view %2, expected %3 (real topo %4, relief %5)")
                                 .arg(model)
                                 .arg(contour)
                                 .arg(expected)
                                 .arg(form.Realtopocoordinates1->isChecked())
                                 .arg(project.HasRelief));
}

Check ContourModel(const TMainForm& form) {
  // Checked only in the contour section view (SectionView 1).
  if (form.project.SectionView != 1) return std::nullopt;
  const TTModelSection2d& model = *form.TModelSection2d1;
  const TPseudoSection2d& contour = *form.PseudoSection2d1;
  // The meshes must match exactly before any node value is compared.
  if (contour.FXNodes.vector() != model.FXNodes.vector() || contour.FZNodes.vector() != model.FZNodes.vector()) {
    return Fail("contour-model", QStringLiteral("the contour view's mesh has %1 x %2 nodes, the model's %3 x %4")
                                     .arg(contour.FXNodes.size())
                                     .arg(contour.FZNodes.size())
                                     .arg(model.FXNodes.size())
                                     .arg(model.FZNodes.size()));
  }
  // Node values are derived from the model's active layer and compared with the contour view's
  // grid.
  const ararofdoubleM grid = ModelNodeGrid(model.FLayers[0]);
  double range = 0;
  for (int c = 0; c < grid.Length(); ++c) {
    for (int r = 0; r < grid[c].Length(); ++r) range = std::max(range, std::abs(grid[c][r]));
  }
  // The contour view nudges node values off its levels by a hair.
  const double tolerance = 1e-6 * std::max(range, 1e-12);
  if (contour.FGridValues.Length() != grid.Length()) {
    return Fail("contour-model", QStringLiteral("the contour grid has %1 columns, the model's %2")
                                     .arg(contour.FGridValues.Length())
                                     .arg(grid.Length()));
  }
  for (int c = 0; c < grid.Length(); ++c) {
    // Rows are compared only as far as the shorter of the two columns.
    for (int r = 0; r < grid[c].Length() && r < contour.FGridValues[c].Length(); ++r) {
      if (std::abs(contour.FGridValues[c][r] - grid[c][r]) > tolerance) {
        return Fail("contour-model", QStringLiteral("node (%1, %2) is %3 in the contour view, %4 in the model")
                                         .arg(c)
                                         .arg(r)
                                         .arg(contour.FGridValues[c][r])
                                         .arg(grid[c][r]));
      }
    }
  }
  return std::nullopt;
}

// The window's pixel column of Distance in Chart, as last painted.
int ColumnOf(const TMainForm& form, const TChart& chart, double distance) {
  // The axis gives a pixel inside the chart, which is mapped into window coordinates so two charts
  // can be compared.
  return chart.mapTo(&form, QPoint(chart.BottomAxis().CalcPosValue(distance), 0)).x();
}

Check Alignment(TMainForm& form) {
  TChart& upper = *form.Chart1;
  // The lower chart is whichever section view is current.
  TChart& lower = form.project.SectionView == 1 ? static_cast<TChart&>(*form.PseudoSection2d1)
                                                : static_cast<TChart&>(*form.TModelSection2d1);
  // Painted as the user sees them: each lays itself out as it paints.
  upper.grab();
  lower.grab();
  // Samples the data chart's left end, middle and right end; with an axis from 0 to 1000 that is
  // 0, 500 and 1000 m. The two columns may differ by one pixel.
  const double from = upper.BottomAxis().Scale().IMinimum;
  const double to = upper.BottomAxis().Scale().IMaximum;
  for (const double share : {0.0, 0.5, 1.0}) {
    const double x = from + share * (to - from);
    const int above = ColumnOf(form, upper, x);
    const int below = ColumnOf(form, lower, x);
    if (std::abs(above - below) > 1) {
      return Fail("alignment", QStringLiteral("%1 m at x = %2 in the data chart (%3..%4) and %5 in the %6 (%7..%8)")
                                   .arg(x)
                                   .arg(above)
                                   .arg(from)
                                   .arg(to)
                                   .arg(below)
                                   .arg(form.project.SectionView == 1 ? QStringLiteral("contour view")
                                                                      : QStringLiteral("model view"))
                                   .arg(lower.BottomAxis().Scale().IMinimum)
                                   .arg(lower.BottomAxis().Scale().IMaximum));
    }
  }
  return std::nullopt;
}

Check ValueRangeOfMode(const TMainForm& form, const ExpectedWindow& expected) {
  const int mode = form.project.FieldMode;
  const auto& other = expected.valueRange[static_cast<std::size_t>(1 - mode)];
  // Applies only when the current mode expects no range of its own and the other mode set one.
  if (expected.valueRange[static_cast<std::size_t>(mode)] || !other) return std::nullopt;
  const TChartAxis& axis = form.Chart1->LeftAxis();
  // Flagged only when the left axis is manual and shows exactly the other mode's minimum and
  // maximum.
  if (axis.Automatic || axis.Minimum != other->first || axis.Maximum != other->second) return std::nullopt;
  return Fail("value-range-of-mode", QStringLiteral("the range %1..%2 set in the other mode is shown in mode %3")
                                         .arg(other->first)
                                         .arg(other->second)
                                         .arg(mode));
}

Check Readout(const TMainForm& form, const ExpectedWindow& expected) {
  if (expected.readout.isEmpty()) return std::nullopt;
  // A read-out is stale when the pointer has left the chart or the field mode has changed since it
  // was taken.
  const bool stale = expected.pointerLeft || expected.readoutMode != form.project.FieldMode;
  // Nothing is wrong unless the read-out is stale and the status text still equals it.
  if (!stale || form.StatusText(1) != expected.readout) return std::nullopt;
  return Fail("readout", QStringLiteral("'%1' of mode %2 stays %3")
                             .arg(expected.readout)
                             .arg(expected.readoutMode)
                             .arg(expected.pointerLeft ? QStringLiteral("after the pointer left the chart")
                                                       : QStringLiteral("in the other mode")));
}

Check CutTexts(TMainForm& form) {
  const std::vector<CutText> cut = CutTextsOf(form);
  if (cut.empty()) return std::nullopt;
  return Fail("cut-text", Describe(cut));
}

}  // namespace

// Skips a rule by its exact name or as a parent: "contour" skips "contour/x" but not
// "contour-model".
bool IsSkipped(const QString& invariant, const QStringList& skipped) {
  for (const QString& name : skipped) {
    if (invariant == name || invariant.startsWith(name + QLatin1Char('/'))) return true;
  }
  return false;
}

// The user-facing lists are checked even with no project shown; every later rule passes when none
// is shown.
std::optional<Violation> CheckWindow(SequenceWindow& window, const ExpectedWindow& expected,
                                     const QStringList& skipped) {
  TMainForm& form = window.form();
  const bool shown = ProjectShown(form);
  // Every rule runs in turn and the first one broken is reported, so a run
  // told to pass over one rule still checks those after it.
  const std::function<Check()> rules[] = {
      [&] { return Shown("error-box", window.errors); },
      [&] { return Shown("dialog-nesting", window.nested); },
      [&] { return Shown("changed-under-dialog", window.underDialog); },
      [&] { return shown ? Title(form) : std::nullopt; },
      [&] { return shown ? Logs(form, expected) : std::nullopt; },
      [&] { return shown ? TopoOffsets(form) : std::nullopt; },
      [&] { return shown ? ContourModel(form) : std::nullopt; },
      [&] { return shown ? Alignment(form) : std::nullopt; },
      [&] { return shown ? ValueRangeOfMode(form, expected) : std::nullopt; },
      [&] { return shown ? Readout(form, expected) : std::nullopt; },
      [&] { return shown ? CutTexts(form) : std::nullopt; },
  };
  // A skipped violation does not stop the loop, so later rules can still report.
  for (const auto& rule : rules) {
    if (Check c = rule(); c && !IsSkipped(c->invariant, skipped)) return c;
  }
  return std::nullopt;
}

}  // namespace halvex::test
