// The model section's menus and its cell and section set-up dialogs. The
// section opens its menus itself; the window lends it the way it shows
// dialogs, so the set-up dialogs go through the same seam as the window's.
#include "app/commands/command_groups.h"
#include "app/window/main_form.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

void SetupSectionMenuCommands(TMainForm& form) {
  if (form.TModelSection2d1 == nullptr) return;
  form.TModelSection2d1->ModalRunner = form.ModalRuns();
}

}  // namespace halvex
