#include "app/commands/inversion_button.h"

#include <QAction>

#include "app/program/error_report.h"
#include "app/runs/inversion_command.h"
#include "app/window/main_form.h"

namespace halvex {

void ConnectInversionButton(TMainForm& form) {
  // The button acts on the run itself: it goes on at once, also while a
  // run goes on, whose stop it asks for.
  form.ConnectCommand(form.abcToolbarButton1, DuringRun::GoesOn, [&form] {
    // The run's own error box is shown (and closed) before anything that
    // waited for its end is carried out: the commands that came while it
    // went on, or a close. A press that only stopped the run finds it
    // still going and leaves them to the press that started it.
    const bool ended = RunGuarded([&form] { if (form.Inversion) form.Inversion->abcToolbarButton1Click(); },
                                  form.Errors());
    form.InversionPressEnded(!ended);
  });
  form.abcToolbarButton1->setEnabled(true);
}

}  // namespace halvex
