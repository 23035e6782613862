// The settings line of the section widget in the user's settings.

#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

// The whole settings line is kept under this one key.
const QString kParams = QStringLiteral("params");

}  // namespace

void TTModelSection2d::SaveSettings(QSettings& Store) const {
  Store.setValue(kParams, QString::fromStdString(SettingsToString()));
  // Writes through to storage at once instead of leaving the flush to QSettings.
  Store.sync();
}

bool TTModelSection2d::LoadSettings(QSettings& Store) {
  // A store without the key leaves every setting as it is and counts as success.
  if (!Store.contains(kParams)) return true;
  return SettingsFromString(Store.value(kParams).toString().toStdString());
}

void TTModelSection2d::SaveSettings(const QString& Key) const {
  // Key is passed as the organisation name, with no application name.
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, Key);
  SaveSettings(store);
}

bool TTModelSection2d::LoadSettings(const QString& Key) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, Key);
  return LoadSettings(store);
}

}  // namespace halvex
