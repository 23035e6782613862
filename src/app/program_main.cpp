/*
 * Starts the program: the application object, the main window given the arguments and the
 * program's path, an optional start splash, then the event loop, whose exit code is returned.
 */
#include "app/program_main.h"

#include <QStringList>

#include "app/halvex_application.h"
#include "app/help_commands.h"
#include "app/main_form.h"

namespace halvex {

int ProgramMain(int argc, char** argv) {
  HalvexApplication application(argc, argv);
  HalvexApplication::setApplicationName(QStringLiteral("Halvex2D"));
  HalvexApplication::setDesktopFileName(QStringLiteral("halvex2d"));

  TMainForm::Environment environment;
  // mid(1) drops the program's own path, which comes first in the argument list.
  environment.arguments = HalvexApplication::arguments().mid(1);
  environment.programPath = HalvexApplication::applicationFilePath();
  TMainForm MainForm(std::move(environment));
  MainForm.show();
  if (HelpCommands* help = FindHelpCommands(MainForm)) help->ShowSplash(HelpCommands::kStartSplashMs);
  return HalvexApplication::exec();
}

}  // namespace halvex
