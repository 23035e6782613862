#pragma once
// The main window's commands, one group per file. Each group finds the menu
// items and tool buttons it serves (by object name), enables them and
// connects them to its commands; the window calls every group once while
// it is created, after the model section is in place.

#include <QString>

class QAction;

namespace halvex {

class TMainForm;

void SetupCommandGroups(TMainForm& form);

// The groups, each in its own file.
void SetupSetupCommands(TMainForm& form);     // setup_commands.cpp: program set-up and recent files
void SetupSurveyCommands(TMainForm& form);    // survey_commands.cpp: observation set-up, survey, mesh, import
void SetupChartCommands(TMainForm& form);     // chart_commands.cpp: chart menus, print preview, borehole logs
void SetupEditingCommands(TMainForm& form);   // editing_commands.cpp: section editing and mesh changes
void SetupSectionMenuCommands(TMainForm& form);  // section_menu_commands.cpp: section menus and dialogs
void SetupObjectsCommands(TMainForm& form);   // objects_commands.cpp: the "Objects" style
void SetupViewCommands(TMainForm& form);      // view_commands.cpp: model views, summarization, cutting angle
void SetupExportCommands(TMainForm& form);    // export_commands.cpp: exports, section files, selections, logs
void SetupHelpCommands(TMainForm& form);      // help_commands.cpp: edit file, manual, about, update check

// The menu item or tool button named Name; raises a logic error when the
// window has none, so a misspelt name shows at once.
QAction* FindAction(TMainForm& form, const QString& name);

}  // namespace halvex
