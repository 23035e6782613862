#pragma once
// The main window as the program shows it: the window with its menu and
// tool-bar commands wired. The window itself knows no command; they are
// tied to it here, once, right after it is made.

#include <memory>

#include "app/window/main_form.h"

namespace halvex {

std::unique_ptr<TMainForm> CreateMainForm(TMainForm::Environment environment);

}  // namespace halvex
