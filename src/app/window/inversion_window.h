#pragma once
// What the inversion command needs of the main window: its status panel 5,
// its model view and data chart, and the run button's idle and running
// pictures.

#include "app/runs/inversion_command.h"

namespace halvex {

class TMainForm;
class TTModelSection2d;

// What the command needs of Form, whose model view is View; both must
// outlive the command. The data chart is refreshed through the window, so
// the profile's range follows as after any other refresh.
InversionCommand::Window MainFormWindow(TMainForm& form, TTModelSection2d& view);

}  // namespace halvex
