// The main window's commands where they meet a running inversion: those
// that would pull the project or the mode's data from under the run wait
// for its end, and the run's final status text stays readable.

#include <QTimer>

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
  if (!Inversion || !Inversion->InversionRunning()) return false;
  afterInversion_.push_back(std::move(command));
  // The press that stops the run, as a second press of the button does.
  Inversion->abcToolbarButton1Click();
  return true;
}

void TMainForm::RunCommandsAfterInversion() {
  if (Inversion && Inversion->InversionRunning()) return;
  std::vector<std::function<void()>> commands;
  commands.swap(afterInversion_);
  replacingAfterInversion_.reset();
  // Behind the run's own end (its error box included), in the order given.
  for (std::function<void()>& command : commands) {
    QTimer::singleShot(0, this, [this, command = std::move(command)] { RunGuarded(command, errorSink_); });
  }
}

bool TMainForm::MayReplaceProject(std::function<void()> command) {
  // Asked again while the run winds down, the project asked for last takes
  // the place of the one before: one question and one file dialog after it.
  if (replacingAfterInversion_ && Inversion && Inversion->InversionRunning()) {
    afterInversion_.at(*replacingAfterInversion_) = std::move(command);
    return false;
  }
  const std::size_t place = afterInversion_.size();
  if (DeferUntilInversionEnds(std::move(command))) {
    replacingAfterInversion_ = place;
    return false;
  }
  return AskSaveChanges();
}

void TMainForm::OpenRecentFile(const QString& fileName) { LoadProject(fileName); }

void TMainForm::ShowInversionStatus(const QString& text) {
  if (text.isEmpty()) {
    // The run has ended: the misfit it stopped at stays to be read.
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
