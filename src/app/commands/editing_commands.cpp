// Editing of the model section: mouse tools, selections and mesh changes.
#include <functional>
#include <utility>

#include "app/commands/command_groups.h"
#include "app/window/main_form.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

void SetupEditingCommands(TMainForm& form) {
  // A run writes its model into the section's cells after each iteration
  // and reads the mesh it started with: every edit the section offers
  // (menus, keys, mouse tools) asks the window first, and during a run it
  // stops the run and is carried out after its end.
  form.TModelSection2d1->EditGate = [&form](HeldEdit later) { return form.Runs().MayEdit(std::move(later)); };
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
