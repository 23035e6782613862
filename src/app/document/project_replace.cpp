// Replacing the open project: one way for every command that does it, so
// that none can skip the question about unsaved work, leave state of the
// old project behind, or miss a step after loading.

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSplitter>
#include <QTimer>

#include "app/program/command_line.h"
#include "app/runs/forward_command.h"
#include "app/file_commands/busy_read.h"
#include "app/document/file_menu_opens.h"
#include "app/window/main_form.h"
#include "app/view_sync/model_view_refresh.h"
#include "chart/series/map_series.h"
#include "chartext/chart_image_tool.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

void TMainForm::ReplaceProject(const ProjectRoad& road) {
  // Not from under a running inversion (carried out after it), and not
  // over unsaved work without the question.
  if (!MayReplaceProject([this, road] { ReplaceProject(road); })) return;
  std::optional<Project> next = road.Prepare();
  if (!next) return;
  ResetProjectState();
  project = std::move(*next);
  road.Install();
  AfterProjectReplaced(road.FromFile);
}

bool TMainForm::MayReplaceProject(std::function<void()> command) {
  if (Runs().Defer(std::move(command), DuringRun::ReplacesProject)) return false;
  return AskSaveChanges();
}

void TMainForm::OpenRecentFile(const QString& fileName) { LoadProject(fileName); }

void TMainForm::AddProjectReset(std::function<void()> reset) { projectResets_.push_back(std::move(reset)); }

void TMainForm::ResetProjectState() {
  ReleaseInversionResult();
  ReleaseForwardKernel();
  cornerNoteSaid_.clear();
  TTModelSection2d& view = *TModelSection2d1;
  // Marks and selections of the old cells: a new mesh keeps the grids'
  // sizes where they overlap, so they would stand on cells of the new one.
  view.ClearUndo(view.FUndo);
  view.ClearSelectionNoRedraw();
  view.ClearFixedFlagsAndLimits();
  view.FXNodeLocked.clear();
  view.FProfileSeries->Clear();
  // Bodies drawn over the old project do not belong to the new one.
  ClearDrawnObjects();
  // The mesh constructor offers each project its own mesh: what it kept of
  // the last project (nodes, typed values) would make another one.
  if (ModConstrForm != nullptr) {
    ModConstrForm->deleteLater();
    ModConstrForm = nullptr;
  }
  RemoveBothOverlay();
  // The contour view computes its levels from the new model when shown
  // or exported, as it does before it was ever shown.
  PseudoSection2d1->FLevels.clear();
  view.LeftAxis().DisplayOffset = 0.0;
  PseudoSection2d1->LeftAxis().DisplayOffset = 0.0;
  ClearReadout();
  // An imported curve belongs to the project it was compared with.
  if (RemoveImportCurve) RemoveImportCurve();
  for (const std::function<void()>& reset : projectResets_) reset();
}

void TMainForm::AfterProjectReplaced(bool fromFile) {
  TTModelSection2d& view = *TModelSection2d1;
  ShowProjectTitle();
  view.PushUndo(view.FUndo);
  Block1Click();
  ShowModeButtons();
  RefreshUpperChart();
  // Another project is shown whole, whatever range the last one showed.
  ShowNewProfile();
  abcBiSplit1->setVisible(true);
  ApplyRealTopoOffset();
  view.ClearAndRedraw();
  project.GeometryChanged = true;
  // Stations a file brings that cannot be computed were named with what
  // the file lacked; the forward problem does not say it a second time.
  if (!fromFile || ForwardRefusal(project, view.FXNodes).isEmpty()) SpeedButton6Click();
  if (fromFile) {
    MarkProjectSaved();
  } else {
    savedFingerprint_ = QByteArray();
  }
}

void TMainForm::ShowProjectTitle() {
  const QString name =
      project.CurrentFile.isEmpty() ? QStringLiteral("Synthetic survey data") : project.CurrentFile;
  setWindowTitle(QStringLiteral("Halvex2D - [") + name + QLatin1Char(']'));
}

void TMainForm::ApplyRealTopoOffset() {
  const bool relief = project.HasRelief && !project.ReliefPoints.empty();
  const double offset =
      relief && Realtopocoordinates1->isChecked() ? RealTopoOffset(project.ReliefPoints) : 0.0;
  TModelSection2d1->LeftAxis().DisplayOffset = offset;
  PseudoSection2d1->LeftAxis().DisplayOffset = offset;
  TModelSection2d1->update();
  PseudoSection2d1->update();
}

void TMainForm::RemoveBothOverlay() {
  if (BothImage != nullptr) PseudoSection2d1->TakeTool(BothImage);
  if (BothImageSeries != nullptr) PseudoSection2d1->TakeSeries(BothImageSeries);
  BothImage = nullptr;
  BothImageSeries = nullptr;
  PseudoSection2d1->update();
}

QByteArray TMainForm::ProjectFingerprint() {
  // Without a model nothing could be saved; the empty hash counts as never saved.
  const TTModelSection2d& view = *TModelSection2d1;
  if (view.FLayers.empty()) return {};
  // A save writes the active mode's colour scale as shown. The relief
  // stretch each scale line carries drives nothing on screen or in a run
  // (they take the topo coefficient, which no file keeps): a mode switch
  // records it and the topo coefficient changes it, and neither is a
  // change to save, so it is left out here.
  Project saved = project;
  saved.RecordShownScale(saved.FieldMode, view.FScaleMin, view.FScaleMax, view.FHalfSpaceValue);
  for (arofdoubleM& scale : saved.ModeScale) {
    if (scale.size() < 4) scale.resize(4);
    scale[3] = 0.0;
  }
  std::string text = ProjectFileText(saved, true, true, SavedSection());
  text += InvCfgText(project, EngineConfig);
  return QCryptographicHash::hash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                                  QCryptographicHash::Sha256);
}

bool TMainForm::HasUnsavedChanges() {
  if (!savedFingerprint_) return project.ProjectReady;
  const TTModelSection2d& view = *TModelSection2d1;
  if (view.FLayers.empty() || view.FXNodes.size() < 2) return false;
  return savedFingerprint_->isEmpty() || ProjectFingerprint() != *savedFingerprint_;
}

void TMainForm::MarkProjectSaved() { savedFingerprint_ = ProjectFingerprint(); }

TMainForm::ProjectRoad TMainForm::FileRoad(std::function<QString()> choose) {
  ProjectRoad road;
  // The file's name, once chosen, for Install.
  auto chosen = std::make_shared<QString>();
  road.Prepare = [this, choose = std::move(choose), chosen]() -> std::optional<Project> {
    const QString fileName = choose();
    if (fileName.isEmpty()) return std::nullopt;
    *chosen = fileName;
    NoteUsedFile(fileName);
    QString failure;
    try {
      // Read into a new project on a worker, so the window stays alive on
      // a large file and the open project stays whole whatever the file holds.
      Project staged = project;
      staged.StartAnew();
      const bool modeling = Openinmodelingmode1->isChecked();
      const bool read = ReadWhileBusy([this](const QString& text) { SetStatusText(kBusyStatusPanel, text); },
                                      ReadingText(fileName), [&staged, &fileName, modeling, &failure] {
                                        return LoadProjectData(staged, fileName, modeling, &failure);
                                      });
      if (read) return staged;
    } catch (const std::exception& error) {
      // A value the project cannot hold (an angle beyond the integer range).
      failure = QString::fromLocal8Bit(error.what());
    }
    // The file and what is wrong with it, so the user knows what to mend.
    Dialogs().ShowMessage(
        QStringLiteral("Error in data file...\n%1: %2").arg(QDir::toNativeSeparators(fileName), failure));
    return std::nullopt;
  };
  road.Install = [this, chosen] {
    // Listed by its absolute, canonical name, so the entry opens the same
    // file from any working folder and one file is listed once.
    if (FileMenuOpens1 != nullptr) FileMenuOpens1->AddFile(CanonicalFileName(*chosen));
    InstallLoadedProject();
    // What the file lacked or could not bring in; the project is open.
    if (!project.FileNotes.isEmpty()) Dialogs().ShowMessage(project.FileNotes.join(QLatin1Char('\n')));
  };
  return road;
}

void TMainForm::LoadProject(const QString& FileName) {
  ReplaceProject(FileRoad([FileName] { return FileName; }));
}

void TMainForm::SpeedButton2Click() {
  ReplaceProject(FileRoad([this] {
    // The file last chosen is offered again while it lies where the user
    // works now; otherwise the dialog starts in that folder.
    const bool lastIsHere = !LastPath.isEmpty() && QFileInfo(LastPath).absolutePath() == DialogFolder();
    const QString fileName = Dialogs().ChooseDataFile(this, lastIsHere ? LastPath : DialogFolder());
    if (!fileName.isEmpty()) LastPath = fileName;
    return fileName;
  }));
}

void TMainForm::Timer1Timer() {
  // Stopped before anything is opened, so a slow load cannot start a
  // second opening.
  Timer1->stop();
  const QString fileName = ProjectFileFromArguments(environment_.arguments);
  if (fileName.isEmpty()) return;
  LoadProject(fileName);
}

}  // namespace halvex
