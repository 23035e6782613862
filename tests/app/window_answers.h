#pragma once
// The answers a test gives in place of the user: the window's dialogs as
// scripted dialogs, put in place of its own on first use, so a test sets
// only the answers it needs (`Answers(window).question = ...`).

#include "app/dialogs/scripted_dialogs.h"

namespace halvex {

class TMainForm;

ScriptedDialogs& Answers(TMainForm& form);

}  // namespace halvex
