#pragma once
// The "Carotage data" command of the main window and the logs it keeps.

#include <QString>

namespace halvex {

class CarotageLogs;
class TMainForm;

// The window's borehole logs, created with it on first use.
CarotageLogs& CarotageOf(TMainForm& form);
// "Carotage data": asks for a ".crt" list and shows its logs on the section.
void Carotagedata1Click(TMainForm& form);
// Loads the list and draws its logs; what was wrong with the files goes to
// the window's message box. True when at least one log was loaded; a list
// that brings none leaves the logs shown as they were.
bool LoadAndDrawCarotage(TMainForm& form, const QString& fileName);
// Draws the loaded logs on the visible view for the active data set's
// first and last station (after a view switch or a resize too).
void DrawCarotageOnViews(TMainForm& form);

}  // namespace halvex
