// The model views, cell summarization and the cutting angle.
#include "app/command_groups.h"
#include "app/main_form.h"

namespace halvex {

void SetupViewCommands(TMainForm& form) { (void)form; }

}  // namespace halvex
