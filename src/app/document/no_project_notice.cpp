// Commands pressed before a project is open say what they need.

#include "app/project/no_project.h"
#include "app/window/main_form.h"

namespace halvex {

bool TMainForm::SayWhenNoProject(const QString& command) {
  if (HasProject(project)) return true;
  Dialogs().ShowMessage(NoProjectText(command));
  return false;
}

}  // namespace halvex
