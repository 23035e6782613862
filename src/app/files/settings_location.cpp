#include "app/files/settings_location.h"

#include <QDir>
#include <QSettings>

namespace halvex {
namespace {

// With only an organisation name the user store is one file named after
// it, and the values sit at its top level, as they sat directly under the
// registry key.
std::unique_ptr<QSettings> OpenStore(const QString& file, const QString& organisation) {
  if (file.isEmpty()) {
    return std::make_unique<QSettings>(QSettings::UserScope, organisation);
  }
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

}  // namespace

SettingsLocation SettingsLocation::InFolder(const QString& folder) {
  const QDir dir(folder);
  return {dir.filePath(QStringLiteral("Halvex2d.ini")), dir.filePath(QStringLiteral("Hvx2d.ini")),
          dir.filePath(QStringLiteral("halvex2d.in"))};
}

std::unique_ptr<QSettings> OpenMainSettings(const SettingsLocation& location) {
  return OpenStore(location.mainFile, QStringLiteral("Halvex2d"));
}

std::unique_ptr<QSettings> OpenViewSettings(const SettingsLocation& location) {
  return OpenStore(location.viewFile, QStringLiteral("Hvx2d"));
}

}  // namespace halvex
