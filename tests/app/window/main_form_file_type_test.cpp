// The project file type at start: registered for the user only where no
// installed entry serves it, and never left pointing at a program that is
// gone.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"

namespace halvex {
namespace {

// Points XDG_DATA_HOME and XDG_DATA_DIRS at folders of the test for its
// lifetime, so the real home and system folders are neither read nor
// written.
class ScopedDataFolders {
 public:
  // The current values are read in the initialiser list, before the body overwrites them, so the
  // destructor can put back exactly what the process had.
  ScopedDataFolders(const QString& home, const QString& systemDirs)
      : home_(qgetenv("XDG_DATA_HOME")), dirs_(qgetenv("XDG_DATA_DIRS")) {
    // The per-user data folder becomes the test's "home" folder, so any entry, MIME package or
    // icon the start writes for the user lands inside the temporary directory.
    qputenv("XDG_DATA_HOME", home.toLocal8Bit());
    // The system data folders are narrowed to the test's "system" folder alone, so the only
    // installed entries the start can find are the ones a test writes there.
    qputenv("XDG_DATA_DIRS", systemDirs.toLocal8Bit());
  }
  // Restoring in the destructor puts the environment back on every way out of Start, including an
  // exception thrown while the window is created.
  ~ScopedDataFolders() {
    Restore("XDG_DATA_HOME", home_);
    Restore("XDG_DATA_DIRS", dirs_);
  }

 private:
  static void Restore(const char* name, const QByteArray& value) {
    // An empty saved value is taken to mean "was not set" and the variable is removed; a variable
    // that was set but empty therefore ends up unset rather than empty.
    if (value.isEmpty()) qunsetenv(name); else qputenv(name, value);
  }
  QByteArray home_, dirs_;
};

class MainFormFileTypeTest : public ::testing::Test {
 protected:
  QString Path(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
  // Returns false on a failed open or a short write; with executable set, the file is also given
  // owner read, write and execute permission, which is how the test marks a program as present.
  bool Write(const QString& relative, const QByteArray& text, bool executable = false) {
    const QString path = Path(relative);
    // Parent folders are created first, because QFile does not create missing directories when it
    // opens a file for writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
    file.close();
    // Permissions are set only after the file is closed; a file that is not marked executable
    // succeeds as soon as all bytes are written.
    return !executable ||
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  void Start() {
    // The folder scope ends when Start returns, so the window is created and destroyed while both
    // variables point into the test's directory.
    const ScopedDataFolders folders(Path(QStringLiteral("home")), Path(QStringLiteral("system")));
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(Path(QStringLiteral("settings")));
    environment.registerFileType = true;
    // The program path is the script written under bin, which is the program a per-user entry has
    // to name.
    environment.programPath = Path(QStringLiteral("bin/halvex2d"));
    // The window is destroyed at the end of Start; whatever registration it did remains on disk
    // for the test to inspect.
    const std::unique_ptr<TMainForm> window = CreateMainForm(environment);
  }

  QTemporaryDir dir_;
};

TEST_F(MainFormFileTypeTest, AnInstalledEntryServesAndAnEntryOfAnEarlierStartIsTakenBack) {
  ASSERT_TRUE(Write(QStringLiteral("bin/halvex2d"), "#!/bin/sh\n", true));
  ASSERT_TRUE(Write(QStringLiteral("usr/bin/halvex2d"), "#!/bin/sh\n", true));
  // The installed entry's Exec names an existing executable under usr/bin, so the installed entry
  // serves the file type.
  const QByteArray installed = "[Desktop Entry]\nType=Application\nName=Halvex2D\n"
                               "Comment=Interpret magnetic and gravity anomalies along a survey profile\n"
                               "Exec=" + Path(QStringLiteral("usr/bin/halvex2d")).toUtf8() + " %f\n"
                               "MimeType=application/x-halvex2d-project;\n";
  ASSERT_TRUE(Write(QStringLiteral("system/applications/halvex2d.desktop"), installed));
  // What an earlier start of a program since moved away left behind.
  ASSERT_TRUE(Write(QStringLiteral("home/applications/halvex2d.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Halvex2D\n"
                    "GenericName=Magnetic and gravity profile interpretation\n"
                    "Comment=Opens Hvx2d field data\nExec=\"/gone/halvex2d\" %f\nIcon=halvex2d\n"
                    "MimeType=application/x-halvex2d-project;\nTerminal=false\n"
                    "Categories=Science;Geoscience;\n"));
  // A single start must both leave the installed entry alone and remove what the earlier start
  // left under home.
  Start();
  // All three per-user files of an earlier registration (entry, MIME package and icon) must be
  // gone, since the installed entry already serves the type.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("home/applications/halvex2d.desktop"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("home/mime/packages/halvex2d.xml"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("home/icons/hicolor/128x128/apps/halvex2d.png"))));
  QFile kept(Path(QStringLiteral("system/applications/halvex2d.desktop")));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // Compared byte for byte: the start may read the installed entry but must not rewrite it.
  EXPECT_EQ(kept.readAll(), installed);
}

TEST_F(MainFormFileTypeTest, WithoutAServingInstalledEntryTheUsersEntryNamesTheProgramItNeeds) {
  ASSERT_TRUE(Write(QStringLiteral("bin/halvex2d"), "#!/bin/sh\n", true));
  // An installed entry whose program was removed serves nothing.
  ASSERT_TRUE(Write(QStringLiteral("system/applications/halvex2d.desktop"),
                    "[Desktop Entry]\nType=Application\nExec=/gone/usr/bin/halvex2d %f\n"
                    "MimeType=application/x-halvex2d-project;\n"));
  // Here the only installed entry names a program that does not exist, so the start has to write
  // its own per-user entry.
  Start();
  QFile entry(Path(QStringLiteral("home/applications/halvex2d.desktop")));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  const QByteArray text = entry.readAll();
  const QByteArray program = Path(QStringLiteral("bin/halvex2d")).toUtf8();
  // The program path is quoted in Exec, so a path with spaces stays one argument; %f hands the
  // desktop's single file to it.
  EXPECT_TRUE(text.contains("\nExec=\"" + program + "\" %f\n")) << text.toStdString();
  // The desktop ignores the entry once that program is gone.
  EXPECT_TRUE(text.contains("\nTryExec=" + program + "\n")) << text.toStdString();
  // The icon is written together with the per-user entry.
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("home/icons/hicolor/128x128/apps/halvex2d.png"))));
}

}  // namespace
}  // namespace halvex
