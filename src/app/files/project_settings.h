#pragma once
// The project's settings that are kept between runs, moved between the
// project and the form in which the store holds them.

#include <QString>

#include "app/project/project.h"
#include "app/files/stored_settings.h"

namespace halvex {

StoredSettings SettingsOf(const Project& project, const QString& lastPath);
void ApplySettings(const StoredSettings& settings, Project& project);

}  // namespace halvex
