#include "app/window/main_form.h"
#include "app/window/status_panel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cmath>

#include "app/window/data_chart.h"
#include "app/program/file_association.h"
#include "app/files/project_file.h"
#include "app/files/project_settings.h"
#include "app/runs/forward_command.h"
#include "app/window/inversion_window.h"
#include "app/window/tool_icons.h"
#include "engine/inversion/station_notes.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

QString ChooseDataFile(QWidget* parent, const QString& initialPath) {
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Open data"), initialPath,
                                      QStringLiteral("Halvex2D files (*.pgm *.igm);;GMSYS2D (*.dat)"));
}

QStringList ChooseFilesToOpen(QWidget* parent, const QString& caption, const QStringList& filters,
                              bool several, const QString& folder) {
  const QString filter = filters.join(QStringLiteral(";;"));
  if (several) return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
  const QString file = QFileDialog::getOpenFileName(parent, caption, folder, filter);
  return file.isEmpty() ? QStringList() : QStringList{file};
}

QMessageBox::StandardButton AskWithBox(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QStringLiteral("Halvex2D"), text,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                               QMessageBox::Yes);
}

bool ConfirmWithBox(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QStringLiteral("Halvex2D"), text,
                               QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QStringList& filters,
                       int& filterIndex, const QString& offeredName, const QString& folder) {
  QFileDialog dialog(parent, caption);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  // The project's own name, in its own folder when the dialog starts there.
  if (!offeredName.isEmpty()) {
    const QFileInfo offered(offeredName);
    dialog.selectFile(offered.absolutePath() == folder ? offered.fileName() : offeredName);
  }
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The window asks about replacing once it knows every file the chosen
  // entry writes.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(filterIndex - 1));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

TMainForm::TMainForm(Environment environment, QWidget* parent)
    : QMainWindow(parent),
      environment_(std::move(environment)),
      errorSink_([this](const QString& text) { ShowErrorBox(this, text); }),
      messageSink_([this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Halvex2D"), text);
      }),
      question_(AskWithBox),
      fileChooser_(ChooseDataFile),
      modalRunner_([](QDialog& dialog) { dialog.exec(); }),
      confirmation_(ConfirmWithBox),
      saveChooser_([this](QWidget* parent, const QStringList& filters, int& filterIndex) {
        return titledSaveChooser_(parent, QStringLiteral("Save data"), filters, filterIndex);
      }),
      titledSaveChooser_([this](QWidget* parent, const QString& caption, const QStringList& filters,
                                int& filterIndex) {
        const QString file =
            ChooseSaveFile(parent, caption, filters, filterIndex, SaveDialogName(), DialogFolder());
        if (!file.isEmpty()) NoteUsedFile(file);
        return file;
      }),
      inputQuery_(AskWithInputBox),
      openChooser_([this](QWidget* parent, const QString& caption, const QStringList& filters, bool several) {
        const QStringList files = ChooseFilesToOpen(parent, caption, filters, several, DialogFolder());
        if (!files.isEmpty()) NoteUsedFile(files.constFirst());
        return files;
      }) {
  setWindowTitle(QStringLiteral("Halvex2D"));
  setWindowIcon(DrawnIcon(ToolIcon::Program));
  resize(1100, 760);
  runQueue_ = std::make_unique<RunQueue>(
      *this, RunQueue::Owner{
                 [this] { return Inversion && Inversion->InversionRunning(); },
                 [this] { if (Inversion) Inversion->RequestStop(); },
                 [this](const std::function<void()>& command) { RunGuarded(command, errorSink_); },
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
  RunGuarded([this] { ReadSettings(); }, errorSink_);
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
                                                 MainFormWindow(*this, *TModelSection2d1));
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { RunGuarded([this] { Timer1Timer(); }, errorSink_); });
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
    if (messageSink_) messageSink_(refusal);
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
  if (!note.isEmpty() && note != cornerNoteSaid_ && messageSink_) messageSink_(note);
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
  switch (question_(this, QStringLiteral("Save changes to project?"))) {
    case QMessageBox::Yes:
      // A cancelled or failed save keeps the window, so the work survives.
      if (!SaveData || !SaveData()) return false;
      // A picture, a grid or calculated data saved in the project's place
      // leave the project itself unsaved.
      if (!savedFingerprint_ || !HasUnsavedChanges()) return true;
      if (messageSink_) {
        messageSink_(QStringLiteral("The project itself is not saved: only \"Project file\" saves it."));
      }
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
  RunGuarded([this] { CloseModelSection(); }, errorSink_);
  // The imported curve's look is kept for the next import.
  RunGuarded([this] { if (RemoveImportCurve) RemoveImportCurve(); }, errorSink_);
  RunGuarded([this] { WriteSettings(); }, errorSink_);
  RunGuarded([this] { SaveViewLooks(); }, errorSink_);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The run is on the stack below this event: closing now would store
  // settings and the model while the engine still writes into them.
  if (Runs().CloseAfterRun()) {
    event->ignore();
    return;
  }
  // A question or save that fails with an error keeps the window, as a
  // cancelled save does: the unsaved work must not go with it.
  bool mayClose = false;
  RunGuarded([&] { mayClose = FormCloseQuery(); }, errorSink_);
  if (!mayClose) {
    event->ignore();
    return;
  }
  // The settings are stored even when a step of the close fails, so an
  // error never costs the user the settings of the run.
  RunGuarded([this] { FormClose(); }, errorSink_);
  Runs().WindowClosed();
  event->accept();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // Keys that no part of the window took go to the model view, as those
  // typed on the view itself do.
  RunGuarded([&] { ForwardKeyToView(event); }, errorSink_);
}

void TMainForm::ConnectCommand(QAction* action, DuringRun kind, std::function<void()> command) {
  Runs().Connect(action, kind, std::move(command));
}

void TMainForm::setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

void TMainForm::setQuestion(Question question) { question_ = std::move(question); }

void TMainForm::setMessageSink(ErrorSink sink) { messageSink_ = std::move(sink); }

void TMainForm::setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

void TMainForm::setModalRunner(ModalRunner runner) { modalRunner_ = std::move(runner); }

void TMainForm::setInputQuery(InputQuery query) {
  inputQuery_ = std::move(query);
  if (TModelSection2d1 != nullptr) TModelSection2d1->InputBox = inputQuery_;
}

void TMainForm::setOpenChooser(OpenChooser chooser) { openChooser_ = std::move(chooser); }

void TMainForm::setConfirmation(Confirmation confirmation) {
  confirmation_ = std::move(confirmation);
}

void TMainForm::setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
void TMainForm::setTitledSaveChooser(TitledSaveChooser chooser) { titledSaveChooser_ = std::move(chooser); }

void TMainForm::ReportError(const QString& text) {
  if (errorSink_) errorSink_(text);
}

QString TMainForm::StatusText(int panel) const {
  return statusPanels_.at(static_cast<std::size_t>(panel))->text();
}

}  // namespace halvex
