// "Save data": the project, its calculated field, or both with the model,
// pictures of the window or the model, the model as a grid, or a section
// file, written through the save dialog.

#include <QMessageBox>

#include "app/commands/grid_export_command.h"
#include "app/window/main_form.h"
#include "app/files/section_file.h"
#include "app/files/project_file.h"
#include "app/files/text_file.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// The entries of the save dialog, in the order of their filter indexes.
const QStringList& SaveFilters() {
  static const QStringList filters{QStringLiteral("Project file [*.igm] (*.igm)"),
                                   QStringLiteral("Calculated data [*.igm] (*.igm)"),
                                   QStringLiteral("Model with calculated [*.igm] (*.igm)"),
                                   QStringLiteral("WorkSheet [*.bmp] (*.bmp)"),
                                   QStringLiteral("Model [*.bmp] (*.bmp)"),
                                   QStringLiteral("Grid file[*.dat] (*.dat)"),
                                   QStringLiteral("Section file [*.sec] (*.sec)")};
  return filters;
}

}  // namespace

bool TMainForm::SpeedButton3Click() {
  if (!project.ProjectReady) return false;
  int filterIndex = SaveFilterIndex;
  const QString fileName = saveChooser_(this, SaveFilters(), filterIndex);
  if (fileName.isEmpty()) return false;
  if (filterIndex < 1 || filterIndex > SaveFilters().size()) filterIndex = 1;
  SaveFilterIndex = filterIndex;
  return SaveProjectAs(fileName, filterIndex);
}

bool TMainForm::SaveProjectAs(const QString& fileName, int filterIndex) {
  switch (filterIndex) {
    case 4: return SaveBitmap(*this, fileName, false);
    case 5: return SaveBitmap(*this, fileName, true);
    case 6: return SaveModelasGrid(*this, fileName);
    case 7: return SaveSectionFile(*this, fileName);
    default: break;
  }
  const bool observed = filterIndex == 1;
  const bool withModel = filterIndex != 2;
  const TTModelSection2d& view = *TModelSection2d1;
  const SectionModelArrays section{view.FXNodes,  view.FZNodes,      view.FLayers[0],
                                   view.FLimits,  view.FFixed,       view.FOtherValues,
                                   view.FOtherLimits};
  const QString error =
      SaveProject(project, fileName, observed, withModel, section, EngineConfig);
  if (error.isEmpty()) {
    // A whole project saved under a new name is the project from now on:
    // the caption, the next save and the configuration file follow it.
    if (observed) {
      project.CurrentFile = ChangeFileExt(fileName, QStringLiteral(".igm"));
      setWindowTitle(QStringLiteral("Halvex2D - [") + project.CurrentFile + QLatin1Char(']'));
    }
    return true;
  }
  if (messageSink_) messageSink_(error);
  return false;
}

}  // namespace halvex

namespace halvex {

QString TMainForm::SaveDialogName() const { return project.CurrentFile; }

}  // namespace halvex
