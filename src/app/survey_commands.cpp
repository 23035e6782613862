// The observation set-up, the synthetic survey, the mesh constructor
// command and the import of models and curves.
#include "app/command_groups.h"
#include "app/main_form.h"

namespace halvex {

void SetupSurveyCommands(TMainForm& form) { (void)form; }

}  // namespace halvex
