// Editing of the model section: mouse tools, selections and mesh changes.
#include "app/command_groups.h"
#include "app/main_form.h"

namespace halvex {

void SetupEditingCommands(TMainForm& form) { (void)form; }

}  // namespace halvex
