// Editing of the model section: mouse tools, selections and mesh changes.
#include "app/commands/command_groups.h"
#include "app/window/main_form.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

void SetupEditingCommands(TMainForm& form) {
  // The engine keeps the bodies of the last mesh between forward runs; any
  // change of the mesh (a node tool, a thin, thick or redivide, a new
  // model) makes the next run build them again, and gives back the kernel
  // of the old mesh at once.
  form.TModelSection2d1->OnChangingGrid = [&form] {
    form.project.GeometryChanged = true;
    form.ReleaseForwardKernel();
    form.ReleaseInversionResult();
  };
}

}  // namespace halvex
