// The chart menus, the two-chart print preview and the borehole logs.
#include "app/command_groups.h"
#include "app/main_form.h"

namespace halvex {

void SetupChartCommands(TMainForm& form) { (void)form; }

}  // namespace halvex
