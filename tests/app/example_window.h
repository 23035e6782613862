#pragma once
// The example project opened in a window as the program's start opens it,
// with its settings kept in a test's own folder and the project file type
// left unregistered, so no test reads or writes the user's own.

#include <QString>
#include <QStringList>

#include <memory>

#include "app/files/settings_location.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"

namespace halvex::test {

inline std::unique_ptr<TMainForm> CreateExampleWindow(const QString& settingsFolder) {
  TMainForm::Environment environment;
  environment.settings = SettingsLocation::InFolder(settingsFolder);
  environment.arguments = QStringList{QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm")};
  environment.registerFileType = false;
  return CreateMainForm(environment);
}

}  // namespace halvex::test
