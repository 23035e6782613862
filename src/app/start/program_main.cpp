#include "app/start/program_main.h"

#include <QStringList>

#include <memory>

#include "app/program/error_report.h"
#include "app/program/halvex_application.h"
#include "app/program/program_version.h"
#include "app/commands/help_commands.h"
#include "app/start/main_form_factory.h"

namespace halvex {

int ProgramMain(int argc, char** argv) {
  HalvexApplication application(argc, argv);
  HalvexApplication::setApplicationName(QStringLiteral("Halvex2D"));
  HalvexApplication::setDesktopFileName(QStringLiteral("halvex2d"));
  HalvexApplication::setApplicationVersion(ProgramVersion());

  TMainForm::Environment environment;
  environment.arguments = HalvexApplication::arguments().mid(1);
  environment.programPath = HalvexApplication::applicationFilePath();
  // The window's creation runs outside the event loop, where no handler
  // would catch an error: one that escapes it is shown instead of ending
  // the program without a word.
  std::unique_ptr<TMainForm> MainForm;
  if (!RunGuarded([&] { MainForm = CreateMainForm(std::move(environment)); },
                  [](const QString& text) {
                    ShowErrorBox(nullptr, QStringLiteral("Halvex2D could not start:\n") + text);
                  })) {
    return 1;
  }
  MainForm->show();
  if (HelpCommands* help = FindHelpCommands(*MainForm)) help->ShowSplash(HelpCommands::kStartSplashMs);
  return HalvexApplication::exec();
}

}  // namespace halvex
