// Exports, section files, pictures, selections and one-dimensional logs.
#include "app/command_groups.h"
#include "app/main_form.h"

namespace halvex {

void SetupExportCommands(TMainForm& form) { (void)form; }

}  // namespace halvex
