// Edit file, the manual, the about box and the update check.
#include "app/command_groups.h"
#include "app/main_form.h"

namespace halvex {

void SetupHelpCommands(TMainForm& form) { (void)form; }

}  // namespace halvex
