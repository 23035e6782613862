// The run as the main window shows it: panel 5 while it goes on, and the
// text its end leaves there (the misfit it reached, or that it was stopped
// and which model it kept) until the next run or an edit.

#include <utility>

#include "app/runs/inversion_command.h"
#include "app/window/main_form.h"

namespace halvex {
namespace {

// The panel the engine writes its progress into; the model view's current
// tool shares it.
constexpr int kRunPanel = 5;

const QLatin1String kIterationPrefix("Done... Iter ");
// Every text of a stopped run begins so.
const QLatin1String kStoppedPrefix("Stopped");

bool IsIterationResult(const QString& text) { return text.startsWith(kIterationPrefix); }

// "Done... Iter 4 RMS 4.52E-08" of a run the user stopped: the model of
// iteration 4 stays, which the text says.
QString StoppedText(const QString& lastIteration) {
  if (lastIteration.isEmpty()) return QStringLiteral("Stopped before the first iteration ended");
  const QString rest = lastIteration.mid(kIterationPrefix.size());
  const qsizetype rms = rest.indexOf(QLatin1String(" RMS "));
  // Short, so it stays whole on the status bar of a narrow window.
  if (rms < 0) return QStringLiteral("Stopped: ") + lastIteration + QStringLiteral(" kept");
  return QStringLiteral("Stopped: Iter %1 kept, RMS %2").arg(rest.left(rms), rest.mid(rms + 5));
}

}  // namespace

void TMainForm::InversionPressEnded(bool failed) {
  const bool running = Inversion && Inversion->InversionRunning();
  if (failed && !running) {
    // The error box said why the run ended; the misfit of the iteration
    // before is not the run's end.
    keptRunResult_.clear();
    SetStatusText(kRunPanel, QString());
  }
  // What waited for the run's end may take the panel (a mode switch, an
  // edit): the user would never read that the run was stopped for it.
  stoppedRunNote_ = !running && keptRunResult_.startsWith(kStoppedPrefix) ? keptRunResult_ : QString();
  Runs().RunEnded();
  const QString note = std::exchange(stoppedRunNote_, QString());
  if (note.isEmpty() || !keptRunResult_.isEmpty() || (Inversion && Inversion->InversionRunning())) return;
  keptRunResult_ = note;
  SetStatusText(kRunPanel, note);
}

void TMainForm::ShowInversionStatus(const QString& text) {
  if (text.isEmpty()) {
    // The run has ended: the misfit it stopped at stays to be read, or,
    // stopped by the user, that it was stopped and which model it kept.
    if (Inversion && Inversion->StopWasRequested()) runDoneText_ = StoppedText(runDoneText_);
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
