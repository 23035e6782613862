// Exports, section files, pictures, selections and one-dimensional logs.
#include <QAction>

#include "app/commands/command_groups.h"
#include "app/window/main_form.h"
#include "app/dialogs/picture_settings.h"
#include "app/files/section_file.h"
#include "app/window/section_saves.h"
#include "app/commands/selection_log_commands.h"

namespace halvex {
namespace {

void Connect(TMainForm& form, const QString& name, void (*command)(TMainForm&)) {
  QAction* action = FindAction(form, name);
  action->setEnabled(true);
  form.ConnectCommand(action, [&form, command] { command(form); });
}

// A command that writes into the model's cells.
void ConnectEdit(TMainForm& form, const QString& name, void (*command)(TMainForm&)) {
  QAction* action = FindAction(form, name);
  action->setEnabled(true);
  form.ConnectEditCommand(action, [&form, command] { command(form); });
}

}  // namespace

void SetupExportCommands(TMainForm& form) {
  Connect(form, QStringLiteral("Saveselection1"), Saveselection1Click);
  ConnectEdit(form, QStringLiteral("Loadselection1"), Loadselection1Click);
  Connect(form, QStringLiteral("Extract1dlog1"), Extract1dlog1Click);
  ConnectEdit(form, QStringLiteral("Load1dlog1"), Load1dlog1Click);
  Connect(form, QStringLiteral("Sectionfile1"), Sectionfile1Click);
  // The picture settings live for the whole run ("Output settings" shows them).
  PictureSettings(form);
}

}  // namespace halvex
