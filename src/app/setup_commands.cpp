// The program set-up dialog and the recent files.
#include "app/command_groups.h"
#include "app/main_form.h"

namespace halvex {

void SetupSetupCommands(TMainForm& form) { (void)form; }

}  // namespace halvex
