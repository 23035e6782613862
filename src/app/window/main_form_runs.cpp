// The main window's commands where they meet a running inversion: those
// that would pull the project, the mode's data, the mesh or the model from
// under the run (every edit comes through one gate) stop it and wait in one
// queue for its end, and the run's final status text stays readable.

#include <QTimer>

#include <algorithm>

#include "app/runs/inversion_command.h"
#include "app/window/main_form.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// The panel the engine writes its progress into; the model view's current
// tool shares it.
constexpr int kRunPanel = 5;

bool IsIterationResult(const QString& text) { return text.startsWith(QLatin1String("Done... Iter ")); }

}  // namespace

bool TMainForm::DeferUntilInversionEnds(std::function<void()> command) {
  return WaitForInversionEnd(WaitingCommand{std::move(command)});
}

bool TMainForm::WaitForInversionEnd(WaitingCommand waiting) {
  if (!Inversion || !Inversion->InversionRunning()) return false;
  if (waiting.editsShownModel) {
    // Pressed after a command that will switch the mode, build a new mesh
    // or replace the project, the edit still belongs to the model on
    // screen: it goes before every such command, so it is made where it
    // was aimed, and a save question counts it.
    const auto command = std::find_if(afterInversion_.begin(), afterInversion_.end(),
                                      [](const WaitingCommand& w) { return !w.editsShownModel; });
    afterInversion_.insert(command, std::move(waiting));
  } else {
    afterInversion_.push_back(std::move(waiting));
  }
  // The press that stops the run, as a second press of the button does.
  // It lets events run, so later presses may queue behind this one.
  Inversion->abcToolbarButton1Click();
  return true;
}

void TMainForm::RunCommandsAfterInversion() {
  // Called again from a command of the queue (its own run ended), the
  // loop below goes on with the rest.
  if ((Inversion && Inversion->InversionRunning()) || runningAfterInversion_) return;
  const bool closing = CloseAfterInversion;
  if (closing) {
    // The user is leaving: the commands that waited are not carried out,
    // but the edits made on the model are, so the close's one question
    // counts them and a Cancel keeps them.
    CloseAfterInversion = false;
    std::erase_if(afterInversion_, [](const WaitingCommand& waiting) { return !waiting.editsShownModel; });
  }
  RunWaitingCommands();
  if (closing) QTimer::singleShot(0, this, &QWidget::close);
}

void TMainForm::RunWaitingCommands() {
  runningAfterInversion_ = true;
  struct Done {
    bool& running;
    ~Done() { running = false; }
  } done{runningAfterInversion_};
  // One at a time: a command's dialogs run their own event loops, in which
  // the next one must not start.
  while (!afterInversion_.empty() && !closed_) {
    if (Inversion && Inversion->InversionRunning()) return;  // its end carries on
    std::function<void()> command = std::move(afterInversion_.front().command);
    afterInversion_.pop_front();
    RunGuarded(command, errorSink_);
  }
  afterInversion_.clear();
}

bool TMainForm::MayEditModel(std::function<void()> edit) {
  if (!Inversion || !Inversion->InversionRunning()) return true;
  if (edit) {
    // The user may have switched to the contour view before the run ended.
    WaitForInversionEnd(WaitingCommand{[this, edit] { CarryOutEdit(edit); }, false, true});
  }
  return false;
}

void TMainForm::ConnectEditCommand(QAction* action, std::function<void()> command) {
  ConnectCommand(action, [this, command] {
    if (MayEditModel(command)) CarryOutEdit(command);
  });
}

void TMainForm::ConnectWaitingCommand(QAction* action, std::function<void()> command) {
  ConnectCommand(action, [this, command] {
    if (!DeferUntilInversionEnds(command)) command();
  });
}

bool TMainForm::MayReplaceProject(std::function<void()> command) {
  if (Inversion && Inversion->InversionRunning()) {
    // Asked again while the run winds down, the project asked for last
    // takes the place of the one before: one question and one file dialog
    // after it.
    for (WaitingCommand& waiting : afterInversion_) {
      if (!waiting.replacesProject) continue;
      waiting.command = std::move(command);
      return false;
    }
    WaitForInversionEnd(WaitingCommand{std::move(command), true});
    return false;
  }
  return AskSaveChanges();
}

void TMainForm::OpenRecentFile(const QString& fileName) { LoadProject(fileName); }

void TMainForm::ShowInversionStatus(const QString& text) {
  if (text.isEmpty()) {
    // The run has ended: the misfit it stopped at stays to be read, or,
    // stopped before an iteration ended, that it was stopped.
    if (runDoneText_.isEmpty() && Inversion && Inversion->StopWasRequested()) {
      runDoneText_ = QStringLiteral("Stopped before the first iteration ended");
    }
    keptRunResult_ = runDoneText_;
    runDoneText_.clear();
    SetStatusText(kRunPanel, keptRunResult_);
    return;
  }
  keptRunResult_.clear();
  if (IsIterationResult(text)) runDoneText_ = text;
  SetStatusText(kRunPanel, text);
}

void TMainForm::ReleaseInversionResult() {
  if (keptRunResult_.isEmpty()) return;
  keptRunResult_.clear();
  ShowSectionTool();
}

}  // namespace halvex
