#include "app/commands/inversion_button.h"

#include <QAction>
#include <QTimer>

#include "app/runs/inversion_command.h"
#include "app/window/main_form.h"


namespace halvex {

void ConnectInversionButton(TMainForm& form) {
  form.ConnectCommand(form.abcToolbarButton1, [&form] {
    // However the run ended, an error included, what waited for its end
    // is carried out: the commands that came while it went on, then a close.
    struct AfterRun {
      TMainForm& form;
      ~AfterRun() {
        if (form.Inversion && form.Inversion->InversionRunning()) return;
        form.RunCommandsAfterInversion();
        if (form.CloseAfterInversion) {
          form.CloseAfterInversion = false;
          QTimer::singleShot(0, &form, &QWidget::close);
        }
      }
    } afterRun{form};
    if (form.Inversion) form.Inversion->abcToolbarButton1Click();
  });
  form.abcToolbarButton1->setEnabled(true);
}

}  // namespace halvex
