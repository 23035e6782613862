#include "app/commands/inversion_button.h"

#include <QAction>
#include <QTimer>

#include "app/runs/inversion_command.h"
#include "app/window/main_form.h"


namespace halvex {

void ConnectInversionButton(TMainForm& form) {
  form.ConnectCommand(form.abcToolbarButton1, [&form] {
    if (form.Inversion) form.Inversion->abcToolbarButton1Click();
    // A close that came while the run went on is carried out now.
    if (form.CloseAfterInversion && !(form.Inversion && form.Inversion->InversionRunning())) {
      form.CloseAfterInversion = false;
      QTimer::singleShot(0, &form, &QWidget::close);
    }
  });
  form.abcToolbarButton1->setEnabled(true);
}

}  // namespace halvex
