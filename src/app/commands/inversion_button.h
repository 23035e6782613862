#pragma once
// The "Start inversion" button of the main window, tied to the window's
// inversion command.

namespace halvex {

class TMainForm;

// Runs the handler of Form's inversion command (the one Form holds at the
// press) whenever the button is pressed, with errors going to the window's
// error box, and enables the button.
void ConnectInversionButton(TMainForm& form);

}  // namespace halvex
