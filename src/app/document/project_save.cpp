// "Save data": the project, its calculated field, or both with the model,
// pictures of the window or the model, the model as a grid, or a section
// file, written through the save dialog.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "app/file_commands/grid_export_command.h"
#include "app/window/main_form.h"
#include "app/files/section_file.h"
#include "app/file_commands/section_saves.h"
#include "app/files/project_file.h"
#include "app/files/text_file.h"
#include "app/runs/mode_field.h"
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

// The extension of a filter entry, with its point: ".igm" of "... (*.igm)".
QString FilterExtension(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(QStringLiteral("(*"));
  if (open < 0 || !filter.endsWith(QLatin1Char(')'))) return {};
  return filter.mid(open + 2, filter.size() - open - 3).toLower();
}

// A name typed with the extension of another entry than the one chosen
// (old.igm while "Section file" is chosen) is saved as that entry, the
// first with the extension; else the chosen entry stands, and its writer
// puts its own extension on the name.
int FilterOfTypedName(const QString& fileName, int chosen) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix.isEmpty()) return chosen;
  const QString typed = QLatin1Char('.') + suffix;
  const QStringList& filters = SaveFilters();
  if (FilterExtension(filters.value(chosen - 1)) == typed) return chosen;
  for (int i = 0; i < filters.size(); ++i) {
    if (FilterExtension(filters[i]) == typed) return i + 1;
  }
  return chosen;
}

QString ReplaceQuestion(const QStringList& existing) {
  QStringList shown;
  for (const QString& name : existing) shown << QDir::toNativeSeparators(name);
  if (shown.size() == 1) {
    return shown.front() + QStringLiteral(" already exists.\nDo you want to replace it?");
  }
  return QStringLiteral("These files already exist:\n") + shown.join(QLatin1Char('\n')) +
         QStringLiteral("\nDo you want to replace them?");
}

// "Calculated data" of "Calculated data [*.igm] (*.igm)".
QString EntryName(const QString& filter) { return filter.left(filter.indexOf(QLatin1Char('['))).trimmed(); }

bool SameFile(const QString& one, const QString& other) {
  const QFileInfo a(one);
  const QFileInfo b(other);
  if (a.exists() && b.exists()) return a.canonicalFilePath() == b.canonicalFilePath();
  return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

// The open project's own file among Names, or an empty text.
QString ProjectFileAmong(const QStringList& names, const QString& projectFile) {
  if (projectFile.isEmpty()) return {};
  for (const QString& name : names) {
    if (SameFile(name, projectFile)) return name;
  }
  return {};
}

// The generic question would let calculated values or a grid take the
// place of the observations and the model without a word of it.
// The other files that exist are named too, as the generic question does.
QString ReplaceProjectQuestion(const QString& projectFile, int filterIndex, const QStringList& existing) {
  QString text = QStringLiteral("%1 is the file of the open project.\n"
                                "Saving \"%2\" over it replaces the observed values and the model in that file.\n")
                     .arg(QDir::toNativeSeparators(projectFile), EntryName(SaveFilters().value(filterIndex - 1)));
  for (const QString& name : existing) {
    if (name != projectFile) text += QDir::toNativeSeparators(name) + QStringLiteral(" is replaced too.\n");
  }
  return text + QStringLiteral("Do you want to replace it?");
}

}  // namespace

bool TMainForm::SpeedButton3Click() {
  // Edits of a project whose forward run was refused are saved all the same.
  if (!project.ProjectReady && !HasUnsavedChanges()) return false;
  int filterIndex = SaveFilterIndex;
  const QString fileName = Dialogs().ChooseSaveDataFile(this, SaveFilters(), filterIndex);
  if (fileName.isEmpty()) return false;
  if (filterIndex < 1 || filterIndex > SaveFilters().size()) filterIndex = 1;
  filterIndex = FilterOfTypedName(fileName, filterIndex);
  SaveFilterIndex = filterIndex;
  // The chooser does not ask about replacing: the writers put their own
  // extensions on the name, so only here is it known which files go.
  const QStringList written = FilesSavedAs(fileName, filterIndex);
  const QString projectFile = filterIndex == 1 ? QString() : ProjectFileAmong(written, project.CurrentFile);
  QStringList existing;
  for (const QString& name : written) {
    if (QFileInfo(name).isFile()) existing << name;
  }
  if (!projectFile.isEmpty()) {
    if (!Dialogs().AskOkCancel(this, ReplaceProjectQuestion(projectFile, filterIndex, existing))) return false;
  } else if (!existing.isEmpty() && !Dialogs().AskOkCancel(this, ReplaceQuestion(existing))) {
    return false;
  }
  // The project's own file no longer holds the project, also when the save
  // fails halfway: until it is saved as "Project file", closing or opening
  // another asks to save it.
  if (!projectFile.isEmpty()) savedFingerprint_ = QByteArray();
  return SaveProjectAs(fileName, filterIndex);
}

QStringList TMainForm::FilesSavedAs(const QString& fileName, int filterIndex) const {
  auto named = [&fileName](const char* extension) {
    return ChangeFileExt(fileName, QString::fromLatin1(extension));
  };
  switch (filterIndex) {
    case 4:
    case 5: return {named(".bmp")};
    case 6: {
      QStringList names{named(".dat")};
      if (!project.ReliefPoints.empty()) names << named(".bln");
      names << named("lin.lvl");
      return names;
    }
    case 7: {
      const bool contour = ContourViewShownHook && ContourViewShownHook() && ContourViewHook &&
                           ContourViewHook() != nullptr;
      return {named(".sec"), named(contour ? ".svg" : ".bmp")};
    }
    default: return {named(".igm"), named(".cfg")};
  }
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
  // The scale lines hold each mode's colour scale as the user left it: the
  // other mode's as recorded when it was left, the active mode's as shown.
  if (withModel && !view.FLayers.empty()) {
    project.RecordShownScale(project.FieldMode, view.FScaleMin, view.FScaleMax, view.FHalfSpaceValue);
  }
  const SectionModelArrays section = SavedSection();
  // The records hold the field of the last forward run of the active mode
  // only: a file of calculated values gets both modes' fields computed for
  // the model it is saved with.
  ModeCalculated calculated;
  QStringList notComputed;
  if (!observed) {
    // Each field builds a kernel of its own beside what the program holds
    // (the window's kernel, a run's matrices), and takes seconds on a large
    // project: the status panel says which, and the window stays alive.
    const QString runText = StatusText(5);
    ModeFieldContext context;
    context.ResidentBytes = ForwardEngine.ResidentBytes();
    context.ShowStatus = [this](const std::string& text) { SetStatusText(5, QString::fromStdString(text)); };
    context.ProcessEvents = [] { QApplication::processEvents(); };
    struct RestoreStatus {
      TMainForm& form;
      QString text;
      ~RestoreStatus() { form.SetStatusText(5, text); }
    } restore{*this, runText};
    for (int mode : {kMagneticMode, kGravityMode}) {
      if (!(mode == kMagneticMode ? project.HasMag : project.HasGrav)) continue;
      const tbodies bodies = ObjectsOfMode(mode);
      ModeField field = ComputeModeField(project, view, &bodies, mode, context);
      if (!field.Failure.empty()) {
        notComputed << QStringLiteral("The %1 field could not be computed (%2): its calculated "
                                      "values are written as no value.")
                           .arg(mode == kMagneticMode ? QStringLiteral("magnetic") : QStringLiteral("gravity"),
                                QString::fromStdString(field.Failure));
      }
      calculated[static_cast<std::size_t>(mode)] = std::move(field.Values);
    }
  }
  const QString error = SaveProject(project, fileName, observed, withModel, section, EngineConfig,
                                    observed ? nullptr : &calculated);
  if (error.isEmpty()) {
    if (!notComputed.isEmpty()) Dialogs().ShowMessage(notComputed.join(QLatin1Char('\n')));
    // A whole project saved under a new name is the project from now on:
    // the caption, the next save and the configuration file follow it.
    if (observed) {
      project.CurrentFile = ChangeFileExt(fileName, QStringLiteral(".igm"));
      ShowProjectTitle();
      MarkProjectSaved();
    }
    return true;
  }
  Dialogs().ShowMessage(error);
  return false;
}

}  // namespace halvex

namespace halvex {

QString TMainForm::SaveDialogName() const { return project.CurrentFile; }

SectionModelArrays TMainForm::SavedSection() const {
  const TTModelSection2d& view = *TModelSection2d1;
  return SectionModelArrays{view.FXNodes, view.FZNodes,      view.FLayers[0],
                            view.FLimits, view.FFixed,       view.FOtherValues,
                            view.FOtherLimits};
}

}  // namespace halvex
