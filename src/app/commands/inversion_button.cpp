#include "app/commands/inversion_button.h"

#include <QAction>

#include "app/program/error_report.h"
#include "app/runs/inversion_command.h"
#include "app/window/main_form.h"

namespace halvex {

void ConnectInversionButton(TMainForm& form) {
  form.ConnectCommand(form.abcToolbarButton1, [&form] {
    // The run's own error box is shown (and closed) before anything that
    // waited for its end is carried out: the commands that came while it
    // went on, or a close. A press that only stopped the run finds it
    // still going and leaves them to the press that started it.
    RunGuarded([&form] { if (form.Inversion) form.Inversion->abcToolbarButton1Click(); }, form.errorSink());
    form.RunCommandsAfterInversion();
  });
  form.abcToolbarButton1->setEnabled(true);
}

}  // namespace halvex
