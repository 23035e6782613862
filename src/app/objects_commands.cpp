// The "Objects" style: its editor on the section and its inversion.
#include "app/command_groups.h"
#include "app/main_form.h"

namespace halvex {

void SetupObjectsCommands(TMainForm& form) { (void)form; }

}  // namespace halvex
