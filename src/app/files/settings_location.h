#pragma once
// Where the program keeps its per-user settings. The program uses the
// user's own stores; tests name two files of their own, so a run never
// reads or changes the settings of the person running it.

#include <QString>

#include <memory>

class QSettings;

namespace halvex {

struct SettingsLocation {
  // Both empty: the user's stores "Halvex2d" (window and inversion
  // settings) and "Hvx2d" (the model view's settings line). Otherwise two
  // INI files at these paths.
  QString mainFile;
  QString viewFile;
  // The initialisation file of the chart looks; empty: the program's own
  // (beside the executable, or in the user's configuration folder).
  QString looksFile;

  // All three stores as files in Folder.
  static SettingsLocation InFolder(const QString& folder);
};

// The store of the window's values, as "\Software\Halvex2d" was.
std::unique_ptr<QSettings> OpenMainSettings(const SettingsLocation& location);

// The store of the model view's settings line, as "\Software\Hvx2d" was.
std::unique_ptr<QSettings> OpenViewSettings(const SettingsLocation& location);

}  // namespace halvex
