/*
 * Builds the callbacks the inversion command uses to reach the main window; each one forwards to
 * the form or the model view at the time it is called, so the command sees the window as it stands
 * then.
 */
#include "app/window/inversion_window.h"

#include "app/project/objects_section_view.h"
#include "app/window/main_form.h"
#include "app/window/model_view_refresh.h"
#include "app/window/tool_icons.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

InversionCommand::Window MainFormWindow(TMainForm& form, TTModelSection2d& view) {
  InversionCommand::Window window;
  window.setStatusText = [&form](const QString& text) { form.ShowInversionStatus(text); };
  window.refreshModelView = [&form] { form.RefreshModelView(); };
  window.refreshDataChart = [&form] { form.RefreshDataChart(); };
  // Unlike the callbacks, this copies the objects series pointer once, so a later change of
  // ObjectsSeries is not seen.
  window.objects = form.ObjectsSeries;
  window.objectsSection = [&view] { return ObjectsSectionOf(view); };
  window.showBodies = [&form](const tbodies& bodies) { form.ShowObjectsOfRun(bodies); };
  window.showMessage = [&form](const QString& text) {
    // Without a message sink, the text is dropped.
    if (form.messageSink()) form.messageSink()(text);
  };
  window.showRunImage = [&form](bool running) {
    // True shows the running picture on the run button, false the idle one.
    form.abcToolbarButton1->setIcon(
        DrawnIcon(running ? ToolIcon::InversionRunning : ToolIcon::InversionIdle));
  };
  return window;
}

}  // namespace halvex
