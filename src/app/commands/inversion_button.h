#pragma once
// The "Start inversion" button of the main window, tied to the inversion
// command: the window's status panel 5, its model view and data chart, and
// the button's idle and running pictures.

#include "app/window/data_chart.h"
#include "app/runs/inversion_command.h"
#include "app/window/main_form.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

// What the command needs of Form, whose model view is View and whose data
// chart is Chart; all three must outlive the command.
InversionCommand::Window MainFormWindow(TMainForm& form, TTModelSection2d& view, DataChart& chart);

// Runs the handler of Form's inversion command (the one Form holds at the
// press) whenever the button is pressed, with errors going to the window's
// error box, and enables the button.
void ConnectInversionButton(TMainForm& form);

}  // namespace halvex
