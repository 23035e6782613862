// What the inversion command sees of the main window: status panel 5, its
// model view and data chart, and the run button's idle and running pictures.

#include "app/project/objects_section_view.h"
#include "app/window/main_form.h"
#include "app/view_sync/model_view_refresh.h"
#include "app/widgets/tool_icons.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

InversionCommand::Window TMainForm::InversionWindow() {
  // The data chart is refreshed through the window, so the profile's range
  // follows as after any other refresh.
  TMainForm& form = *this;
  TTModelSection2d& view = *TModelSection2d1;
  InversionCommand::Window window;
  window.setStatusText = [&form](const QString& text) { form.ShowInversionStatus(text); };
  window.refreshModelView = [&form] { form.RefreshModelView(); };
  window.refreshDataChart = [&form] { form.RefreshDataChart(); };
  window.objects = form.ObjectsSeries;
  window.objectsSection = [&view] { return ObjectsSectionOf(view); };
  window.showBodies = [&form](const tbodies& bodies) { form.ShowObjectsOfRun(bodies); };
  window.showMessage = [&form](const QString& text) {
    form.Dialogs().ShowMessage(text);
  };
  window.showRunImage = [&form](bool running) {
    form.abcToolbarButton1->setIcon(
        DrawnIcon(running ? ToolIcon::InversionRunning : ToolIcon::InversionIdle));
  };
  return window;
}

}  // namespace halvex
