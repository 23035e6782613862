// The model section's menus and its cell and section set-up dialogs.
#include "app/command_groups.h"
#include "app/main_form.h"

namespace halvex {

void SetupSectionMenuCommands(TMainForm& form) { (void)form; }

}  // namespace halvex
