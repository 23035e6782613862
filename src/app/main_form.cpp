/*
 * Builds the main window and routes its commands, timer and close through RunGuarded, so a failure
 * reaches errorSink_ and the window goes on. The constructor lays out the tool bar, menus, pane
 * and status bar, then FormCreate may register the file type, reads the settings and starts a
 * one-shot timer. On close, the question is asked first and the settings are written only when the
 * window may close.
 */
#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

#include "app/command_line.h"
#include "app/file_association.h"
#include "app/tool_icons.h"

namespace halvex {
namespace {

QMessageBox::StandardButton AskWithBox(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QStringLiteral("Halvex2D"), text,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                               QMessageBox::Yes);
}

}  // namespace

// By default errors go to an error box over this window, and the close question is a Yes/No/Cancel
// box with Yes preselected.
TMainForm::TMainForm(Environment environment, QWidget* parent)
    : QMainWindow(parent),
      environment_(std::move(environment)),
      errorSink_([this](const QString& text) { ShowErrorBox(this, text); }),
      question_(AskWithBox) {
  setWindowTitle(QStringLiteral("Halvex2D"));
  setWindowIcon(DrawnIcon(ToolIcon::Program));
  resize(1100, 760);
  setupToolBar();
  setupMenus();
  setupSplitPane();
  setupStatusBar();
  // FormCreate runs last, so the timer and settings find every part of the window already built.
  FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  // Registration is skipped when it is turned off or when the program path is unknown, since the
  // association must name that file.
  if (environment_.registerFileType && !environment_.programPath.isEmpty()) {
    // A failure leaves the association as it was; the program runs anyway.
    const QString icon = QStringLiteral("halvex2d");
    WriteUserIcon(UserDataHome(), icon, DrawnIcon(ToolIcon::Program).pixmap(128).toImage());
    RegisterFileType(QStringLiteral("igm"), QStringLiteral("Hvx2d field data"), icon,
                     environment_.programPath);
  }
  ReadSettings();
  // Single-shot, one second after start; its handler runs guarded, so a failed opening is reported
  // rather than ending the program.
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { RunGuarded([this] { Timer1Timer(); }, errorSink_); });
  Timer1->start();
}

void TMainForm::ReadSettings() {
  // The store is opened anew on each call, at the location the environment names.
  const std::unique_ptr<QSettings> store = OpenMainSettings(environment_.settings);
  ReadStoredSettings(*store, Settings);
}

void TMainForm::WriteSettings() {
  const std::unique_ptr<QSettings> store = OpenMainSettings(environment_.settings);
  WriteStoredSettings(*store, Settings);
  // sync pushes the values to storage before the window goes away.
  store->sync();
}

void TMainForm::Timer1Timer() {
  // Stopped before anything is opened, so a slow load cannot start a
  // second opening.
  Timer1->stop();
  const QString fileName = ProjectFileFromArguments(environment_.arguments);
  // An empty name means no project file was found among the arguments.
  if (fileName.isEmpty()) return;
}

bool TMainForm::AskSaveChanges() {
  // With no project ready, the window closes without asking.
  if (!ProjectReady) return true;
  switch (question_(this, QStringLiteral("Save changes to project?"))) {
    case QMessageBox::Yes:
      return true;
    case QMessageBox::No:
      return true;
    // Cancel, or closing the box, returns false and keeps the window open.
    default:
      return false;
  }
}

bool TMainForm::FormCloseQuery() { return AskSaveChanges(); }

void TMainForm::FormClose() { WriteSettings(); }

void TMainForm::closeEvent(QCloseEvent* event) {
  bool mayClose = true;
  // mayClose starts true, so if the question itself throws, the error is reported and the window
  // still closes.
  RunGuarded([&] { mayClose = FormCloseQuery(); }, errorSink_);
  if (!mayClose) {
    event->ignore();
    return;
  }
  // The settings are stored even when a step of the close fails, so an
  // error never costs the user the settings of the run.
  RunGuarded([this] { FormClose(); }, errorSink_);
  event->accept();
}

void TMainForm::ConnectCommand(QAction* action, std::function<void()> command) {
  // The command is moved into the handler, and each trigger runs it guarded.
  connect(action, &QAction::triggered, this,
          [this, command = std::move(command)] { RunGuarded(command, errorSink_); });
}

void TMainForm::setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

void TMainForm::setQuestion(Question question) { question_ = std::move(question); }

void TMainForm::ReportError(const QString& text) {
  // With no sink set, the error is dropped.
  if (errorSink_) errorSink_(text);
}

void TMainForm::SetStatusText(int panel, const QString& text) {
  // Panel is 0 to kStatusPanelCount − 1; at() throws std::out_of_range for any other number.
  statusPanels_.at(static_cast<std::size_t>(panel))->setText(text);
}

QString TMainForm::StatusText(int panel) const {
  return statusPanels_.at(static_cast<std::size_t>(panel))->text();
}

}  // namespace halvex
