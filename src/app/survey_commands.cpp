// The observation set-up, the synthetic survey, the mesh constructor
// command and the import of models and curves.
#include <QAction>

#include "app/command_groups.h"
#include "app/main_form.h"
#include "app/observation_setup_form.h"

namespace halvex {

void SetupSurveyCommands(TMainForm& form) {
  form.FMsetup = new TFMsetup(form.project, &form);
  auto wire = [&form](QAction* action, void (TMainForm::*command)()) {
    action->setEnabled(true);
    form.ConnectCommand(action, [&form, command] { (form.*command)(); });
  };
  wire(FindAction(form, QStringLiteral("Observationsetup1")), &TMainForm::Observationsetup1Click);
  wire(form.SpeedButton1, &TMainForm::SpeedButton1Click);
  wire(FindAction(form, QStringLiteral("Userdata1")), &TMainForm::SpeedButton1Click);
  wire(FindAction(form, QStringLiteral("Newmodel2")), &TMainForm::Newmodel2Click);
}

}  // namespace halvex
