#include "app/window/main_form.h"
#include "app/widgets/status_panel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cmath>

#include "app/dialogs/desktop_dialogs.h"
#include "app/widgets/data_chart.h"
#include "app/program/file_association.h"
#include "app/files/project_file.h"
#include "app/files/project_settings.h"
#include "app/runs/forward_command.h"
#include "app/widgets/tool_icons.h"
#include "engine/inversion/station_notes.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

TMainForm::TMainForm(Environment environment, QWidget* parent)
    : QMainWindow(parent),
      environment_(std::move(environment)),
      dialogs_(std::make_unique<DesktopDialogs>(
          this, DesktopDialogs::Places{[this] { return DialogFolder(); }, [this] { return SaveDialogName(); },
                                       [this](const QString& fileName) { NoteUsedFile(fileName); }})) {
  setWindowTitle(QStringLiteral("Halvex2D"));
  setWindowIcon(DrawnIcon(ToolIcon::Program));
  resize(1100, 760);
  runQueue_ = std::make_unique<RunQueue>(
      *this, RunQueue::Owner{
                 [this] { return Inversion && Inversion->InversionRunning(); },
                 [this] { if (Inversion) Inversion->RequestStop(); },
                 [this](const std::function<void()>& command) { RunGuarded(command, Errors()); },
                 [this](const std::function<void()>& edit) { CarryOutEdit(edit); },
                 [this] { QTimer::singleShot(0, this, &QWidget::close); },
             });
  setupToolBar();
  setupMenus();
  RouteKeysAfterMenus();
  setupSplitPane();
  setupStatusBar();
  FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  if (environment_.registerFileType && !environment_.programPath.isEmpty()) {
    // A failure leaves the association as it was; the program runs anyway.
    AssociateFileType(QStringLiteral("igm"), QStringLiteral("Hvx2d field data"), QStringLiteral("halvex2d"),
                      DrawnIcon(ToolIcon::Program).pixmap(128).toImage(), environment_.programPath);
  }
  CreateModelSection();
  CreateObjectsSeries();
  // Stored settings that cannot be taken leave the defaults; the window
  // starts all the same and says what went wrong.
  RunGuarded([this] { ReadSettings(); }, Errors());
  ConnectModelSection();
  ConnectCommand(SpeedButton2, DuringRun::ReplacesProject, [this] { SpeedButton2Click(); });
  ConnectCommand(Openfile1, DuringRun::ReplacesProject, [this] { SpeedButton2Click(); });
  // The note on stations without a field comes with the forward runs the
  // user asks for, not with those that follow every open or mode switch.
  // A run works on the engine's inputs that a forward run fills: asked for
  // during a run, it is computed after it, and its curve stays.
  ConnectCommand(SpeedButton6, DuringRun::Waits, [this] {
    if (!SayWhenNoProject(QStringLiteral("Forward problem"))) return;
    SpeedButton6Click();
    SayCornerStationsOnce();
  });
  connect(Chart1, &DataChart::forwardRequested, this, [this] {
    Runs().Press(DuringRun::Waits, [this] {
      SpeedButton6Click();
      SayCornerStationsOnce();
    });
  });
  Chart1->OnCursorValues = [this](const QString& text) { SetStatusText(1, text); };
  for (QWidget* elsewhere : {static_cast<QWidget*>(this), static_cast<QWidget*>(dfsToolBar1),
                             static_cast<QWidget*>(menuBar()), static_cast<QWidget*>(statusBar())}) {
    Chart1->WatchPointerLeaving(*elsewhere);
  }
  Inversion = std::make_unique<InversionCommand>(project, *TModelSection2d1, ForwardEngine,
                                                 InversionWindow());
  // A run stopped for another project is not that project's run.
  AddProjectReset([this] { stoppedRunNote_.clear(); });
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { RunGuarded([this] { Timer1Timer(); }, Errors()); });
  Timer1->start();
}

void TMainForm::ReadSettings() {
  const std::unique_ptr<QSettings> store = OpenMainSettings(environment_.settings);
  StoredSettings settings = SettingsOf(project, LastPath);
  ReadStoredSettings(*store, settings);
  ApplySettings(settings, project);
  LastPath = settings.LastPath;
  DropDamagedLooks();
}

void TMainForm::WriteSettings() {
  const std::unique_ptr<QSettings> store = OpenMainSettings(environment_.settings);
  WriteStoredSettings(*store, SettingsOf(project, LastPath));
  store->sync();
}

QString TMainForm::DialogFolder() const {
  if (!usedFolder_.isEmpty()) return usedFolder_;
  return LastPath.isEmpty() ? QString() : QFileInfo(LastPath).absolutePath();
}

void TMainForm::NoteUsedFile(const QString& fileName) {
  usedFolder_ = QFileInfo(fileName).absolutePath();
}

void TMainForm::SpeedButton6Click() {
  // Opening a project installs its model; before that there is nothing to
  // compute.
  if (TModelSection2d1->FXNodes.size() < 2) return;
  const QString refusal = ForwardRefusal(project, TModelSection2d1->FXNodes);
  if (!refusal.isEmpty()) {
    Dialogs().ShowMessage(refusal);
    return;
  }
  RunForwardCommand(project, *TModelSection2d1, ObjectsSeries, ForwardEngine, [this] { RefreshDataChart(); });
}

// Pressed again and again, the button says the note again only when the
// stations on corners change in number.
void TMainForm::SayCornerStationsOnce() {
  // The drawn objects of the "Objects" style move; their corners are not the mesh's.
  const bool meshStyle = !FitsObjects(project.InversionStyle);
  const QString note = meshStyle ? QString::fromStdString(CornerStationsNote(
                                       static_cast<int>(ForwardEngine.StationsWithoutField().size())))
                                 : QString();
  if (!note.isEmpty() && note != cornerNoteSaid_) Dialogs().ShowMessage(note);
  cornerNoteSaid_ = note;
}

void TMainForm::RefreshDataChart() {
  Chart1->RefreshDataChart(project);
  if (const auto whole = WholeProfile(TModelSection2d1->FXNodes, project)) profileRange_.FollowProfile(*whole);
}

void TMainForm::ShowNewProfile() {
  if (const auto whole = WholeProfile(TModelSection2d1->FXNodes, project)) profileRange_.NewProfile(*whole);
}

void TMainForm::ShowModeButtons() {
  SpeedButton7->setEnabled(project.HasGrav);
  SpeedButton5->setEnabled(project.HasMag);
  const bool both = project.HasMag && project.HasGrav;
  for (QAction* mode : {modeSeparator_, SpeedButton5, SpeedButton7}) mode->setVisible(both);
}

bool TMainForm::AskSaveChanges() {
  if (!HasUnsavedChanges()) return true;
  // The question saves a whole project; the entry the user chose for
  // other saves comes back afterwards, also when the save fails.
  struct FilterRestore {
    int& index;
    int remembered;
    ~FilterRestore() { index = remembered; }
  } restore{SaveFilterIndex, SaveFilterIndex};
  SaveFilterIndex = 1;
  switch (Dialogs().AskYesNoCancel(this, QStringLiteral("Save changes to project?"))) {
    case QMessageBox::Yes:
      // A cancelled or failed save keeps the window, so the work survives.
      if (!SaveData || !SaveData()) return false;
      // A picture, a grid or calculated data saved in the project's place
      // leave the project itself unsaved.
      if (!savedFingerprint_ || !HasUnsavedChanges()) return true;
      Dialogs().ShowMessage(QStringLiteral("The project itself is not saved: only \"Project file\" saves it."));
      return false;
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

bool TMainForm::FormCloseQuery() { return AskSaveChanges(); }

void TMainForm::FormClose() {
  // Each store is written even when an earlier step fails.
  RunGuarded([this] { CloseModelSection(); }, Errors());
  // The imported curve's look is kept for the next import.
  RunGuarded([this] { if (RemoveImportCurve) RemoveImportCurve(); }, Errors());
  RunGuarded([this] { WriteSettings(); }, Errors());
  RunGuarded([this] { SaveViewLooks(); }, Errors());
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A run, or a command that waited for one, is on the stack below this
  // event: closing now would store settings and the model while the engine
  // or the command still writes into them. The close comes after them.
  if (Runs().CloseAfterRun()) {
    event->ignore();
    return;
  }
  // A question or save that fails with an error keeps the window, as a
  // cancelled save does: the unsaved work must not go with it.
  bool mayClose = false;
  RunGuarded([&] { mayClose = FormCloseQuery(); }, Errors());
  if (!mayClose) {
    event->ignore();
    return;
  }
  // The settings are stored even when a step of the close fails, so an
  // error never costs the user the settings of the run.
  RunGuarded([this] { FormClose(); }, Errors());
  Runs().WindowClosed();
  event->accept();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // Keys that no part of the window took go to the model view, as those
  // typed on the view itself do.
  RunGuarded([&] { ForwardKeyToView(event); }, Errors());
}

void TMainForm::ConnectCommand(QAction* action, DuringRun kind, std::function<void()> command,
                               std::function<bool()> changesNothing) {
  Runs().Connect(action, kind, std::move(command), std::move(changesNothing));
}

std::unique_ptr<UserDialogs> TMainForm::setDialogs(std::unique_ptr<UserDialogs> dialogs) {
  std::swap(dialogs, dialogs_);
  return dialogs;
}

ErrorSink TMainForm::Errors() {
  return [this](const QString& text) { Dialogs().ShowError(text); };
}

std::function<void(QDialog& dialog)> TMainForm::ModalRuns() {
  return [this](QDialog& dialog) { Dialogs().RunModal(dialog); };
}

InputQuery TMainForm::AsksText() {
  return [this](QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
    return Dialogs().AskText(parent, caption, prompt, value);
  };
}

void TMainForm::ReportError(const QString& text) { Dialogs().ShowError(text); }

QString TMainForm::StatusText(int panel) const {
  return statusPanels_.at(static_cast<std::size_t>(panel))->text();
}

}  // namespace halvex
