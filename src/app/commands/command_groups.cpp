/*
 * Builds the main window's commands by calling each group's setup in turn. It also looks up a
 * named menu action, and throws a logic error instead of returning null when the window has none.
 */
#include "app/commands/command_groups.h"

#include <QAction>

#include <stdexcept>

#include "app/window/main_form.h"

namespace halvex {

void SetupCommandGroups(TMainForm& form) {
  SetupSetupCommands(form);
  SetupSurveyCommands(form);
  SetupChartCommands(form);
  SetupEditingCommands(form);
  SetupSectionMenuCommands(form);
  SetupObjectsCommands(form);
  SetupViewCommands(form);
  SetupExportCommands(form);
  SetupHelpCommands(form);
}

QAction* FindAction(TMainForm& form, const QString& name) {
  auto* action = form.findChild<QAction*>(name);
  if (action == nullptr) throw std::logic_error("The window has no command " + name.toStdString());
  return action;
}

}  // namespace halvex
