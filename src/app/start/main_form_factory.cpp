/*
 * Makes the main window, then wires its inversion button and command groups to it, and hands back
 * the owned window.
 */
#include "app/start/main_form_factory.h"

#include <utility>

#include "app/commands/command_groups.h"
#include "app/commands/inversion_button.h"

namespace halvex {

std::unique_ptr<TMainForm> CreateMainForm(TMainForm::Environment environment) {
  auto form = std::make_unique<TMainForm>(std::move(environment));
  ConnectInversionButton(*form);
  SetupCommandGroups(*form);
  return form;
}

}  // namespace halvex
