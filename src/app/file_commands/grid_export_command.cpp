#include "app/file_commands/grid_export_command.h"

#include <QAction>

#include "app/files/grid_export.h"
#include "app/window/main_form.h"
#include "app/view_sync/model_view_refresh.h"
#include "app/files/text_file.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {
namespace {

// The per-mode copies the export writes, taken from the view: the active
// mode's cells are layer 0, the other mode's are the view's other values.
void RefreshModeValues(TMainForm& form) {
  Project& project = form.project;
  const TTModelSection2d& view = *form.TModelSection2d1;
  for (int mode : {kMagneticMode, kGravityMode}) {
    const bool hasData = mode == kMagneticMode ? project.HasMag : project.HasGrav;
    if (!hasData) continue;
    project.ModeValues[static_cast<std::size_t>(mode)] =
        project.FieldMode == mode ? view.FLayers[0] : view.FOtherValues;
  }
}

bool WriteOrReport(TMainForm& form, const QString& fileName, const std::string& text) {
  const QString failure = WriteTextFile(fileName, text);
  if (failure.isEmpty()) return true;
  form.Dialogs().ShowMessage(QStringLiteral("Cannot write %1\n%2").arg(fileName, failure));
  return false;
}

}  // namespace

bool SaveModelasGrid(TMainForm& form, const QString& FileName) {
  const TTModelSection2d& view = *form.TModelSection2d1;
  if (view.FLayers.empty()) return false;
  RefreshModeValues(form);
  const Project& project = form.project;
  // With "Real topo coordinates" the depth axis shows elevations.
  const double elevation =
      form.Realtopocoordinates1->isChecked() ? -view.LeftAxis().DisplayOffset : 0.0;
  const ararofdoubleM* mag = project.HasMag ? &project.ModeValues[kMagneticMode] : nullptr;
  const ararofdoubleM* grav = project.HasGrav ? &project.ModeValues[kGravityMode] : nullptr;

  bool written = WriteOrReport(form, ChangeFileExt(FileName, QStringLiteral(".dat")),
                               NodeGridText(view, elevation, mag, grav));
  if (!project.ReliefPoints.empty()) {
    const double angle = form.CuttingAngleHook ? form.CuttingAngleHook() : 0.0;
    written &= WriteOrReport(form, ChangeFileExt(FileName, QStringLiteral(".bln")),
                             BlankingText(BuildBlankingPolygon(view, angle), elevation));
  }
  // The levels are those the contour view shows for the model written
  // beside them. A hidden contour view holds what it computed when it was
  // last shown, perhaps in the other mode or for another scale, or nothing
  // yet: it takes the model's look and computes them now, as showing it
  // would.
  TPseudoSection2d* contour = form.ContourViewHook ? form.ContourViewHook() : nullptr;
  const bool shown = form.ContourViewShownHook && form.ContourViewShownHook();
  if (contour != nullptr && (!shown || contour->FLevels.Length() == 0)) {
    if (!shown) form.Copymodeltopseudo();
    RefreshContourView(*contour, view, project.FieldMode);
  }
  const PseudoSectionData noLevels;
  written &= WriteOrReport(form, ChangeFileExt(FileName, QStringLiteral("lin.lvl")),
                           LevelText(contour ? static_cast<const PseudoSectionData&>(*contour) : noLevels));
  return written;
}

}  // namespace halvex
