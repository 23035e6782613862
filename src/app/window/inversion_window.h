#pragma once
// What the inversion command needs of the main window: its status panel 5,
// its model view and data chart, and the run button's idle and running
// pictures.

#include "app/runs/inversion_command.h"

namespace halvex {

class DataChart;
class TMainForm;
class TTModelSection2d;

// What the command needs of Form, whose model view is View and whose data
// chart is Chart; all three must outlive the command.
InversionCommand::Window MainFormWindow(TMainForm& form, TTModelSection2d& view, DataChart& chart);

}  // namespace halvex
