// Exports, section files, pictures, selections and one-dimensional logs.
#include <QAction>

#include "app/commands/command_groups.h"
#include "app/window/main_form.h"
#include "app/dialogs/picture_settings.h"
#include "app/files/section_file.h"
#include "app/file_commands/section_saves.h"
#include "app/commands/selection_log_commands.h"

namespace halvex {
namespace {

void Connect(TMainForm& form, const QString& name, DuringRun kind, void (*command)(TMainForm&)) {
  QAction* action = FindAction(form, name);
  action->setEnabled(true);
  form.ConnectCommand(action, kind, [&form, command] { command(form); });
}

}  // namespace

void SetupExportCommands(TMainForm& form) {
  // The loads write into the model's cells after their file dialogs.
  Connect(form, QStringLiteral("Saveselection1"), DuringRun::GoesOn, Saveselection1Click);
  Connect(form, QStringLiteral("Loadselection1"), DuringRun::EditsAsking, Loadselection1Click);
  Connect(form, QStringLiteral("Extract1dlog1"), DuringRun::GoesOn, Extract1dlog1Click);
  Connect(form, QStringLiteral("Load1dlog1"), DuringRun::EditsAsking, Load1dlog1Click);
  Connect(form, QStringLiteral("Sectionfile1"), DuringRun::GoesOn, Sectionfile1Click);
  // The picture settings live for the whole run ("Output settings" shows them).
  PictureSettings(form);
}

}  // namespace halvex
