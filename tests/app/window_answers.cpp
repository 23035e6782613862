/*
 * Hands a test the form's dialogs as scripted dialogs, installing them on the first call and
 * reusing them after that.
 */
#include "app/window_answers.h"

#include "app/window/main_form.h"

namespace halvex {

ScriptedDialogs& Answers(TMainForm& form) {
  if (auto* scripted = dynamic_cast<ScriptedDialogs*>(&form.Dialogs())) return *scripted;
  auto scripted = std::make_unique<ScriptedDialogs>(form.setDialogs(nullptr));
  // Taken before the move, which empties scripted.
  ScriptedDialogs& answers = *scripted;
  form.setDialogs(std::move(scripted));
  return answers;
}

}  // namespace halvex
