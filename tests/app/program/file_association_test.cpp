/*
 * Tests registering the project file type with the desktop. It covers quoting the program path for
 * the Exec key, the desktop entry and MIME package written under a user data folder, and running
 * the database tools only for changed files. It also covers reading the program back from an
 * entry, deciding whether an entry serves the type, and leaving alone files the user owns or
 * edited. The tool runner is passed in, so the tests record what would be run instead of running
 * it.
 */
#include "app/program/file_association.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace halvex {
namespace {

// Empty when the file cannot be opened, so a missing file fails the comparisons that follow
// instead of throwing.
QString ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

TEST(ExecArgument, QuotesAndEscapesSoTheDesktopPassesThePathUnchanged) {
  struct Case {
    QString path;
    QString argument;
  };
  // The path is wrapped in double quotes. A quote, dollar sign, backquote and backslash each get a
  // backslash, a percent sign is doubled, and ' ; & stay as they are inside the quotes. A newline
  // or tab gives an empty result, meaning the path is refused.
  const Case cases[] = {
      {QStringLiteral("/usr/bin/halvex2d"), QStringLiteral("\"/usr/bin/halvex2d\"")},
      {QStringLiteral("/opt/Halvex 2d/halvex2d"), QStringLiteral("\"/opt/Halvex 2d/halvex2d\"")},
      {QStringLiteral("/a\"b"), QStringLiteral("\"/a\\\"b\"")},
      {QStringLiteral("/a$HOME/`x`"), QStringLiteral("\"/a\\$HOME/\\`x\\`\"")},
      {QStringLiteral("/a\\b"), QStringLiteral("\"/a\\\\b\"")},
      {QStringLiteral("/100%/x"), QStringLiteral("\"/100%%/x\"")},
      {QStringLiteral("/a'b;c&d"), QStringLiteral("\"/a'b;c&d\"")},
      {QStringLiteral("/a\nb"), QString()},
      {QStringLiteral("/a\tb"), QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(ExecArgument(c.path), c.argument) << c.path.toStdString();
}

TEST(DesktopEntryText, BackslashesOfTheQuotedPathAreEscapedOnceMoreForTheFile) {
  // Worked example: the single backslash of this path becomes two in the quoted argument and four
  // in the file. Each double quote gains one backslash when quoted and a second when written.
  const QString entry = DesktopEntryText(QStringLiteral("Hvx2d field data"), QStringLiteral("halvex2d"),
                                         QStringLiteral("/x\\y/\"z\"/halvex2d"));
  EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/x\\\\\\\\y/\\\\\"z\\\\\"/halvex2d\" %f\n")))
      << entry.toStdString();
  // A path that cannot be quoted leaves no entry text at all.
  EXPECT_TRUE(DesktopEntryText(QStringLiteral("d"), QStringLiteral("i"), QStringLiteral("/a\nb")).isEmpty());
}

class RegisterFileTypeTest : public ::testing::Test {
 protected:
  // Registers under the test's own temporary folder instead of the real user data folder. The
  // runner lambda only records each tool as its file name followed by its arguments.
  bool Register(const QString& exePath) {
    return RegisterFileTypeIn(home_.path(), QStringLiteral("igm"), QStringLiteral("Hvx2d field data"),
                              QStringLiteral("halvex2d"), exePath,
                              [this](const QString& program, const QStringList& arguments) {
                                runs_.append(QDir(program).dirName() + QLatin1Char(' ') +
                                             arguments.join(QLatin1Char(' ')));
                              });
  }
  QString Path(const QString& relative) const { return QDir(home_.path()).filePath(relative); }

  QTemporaryDir home_;
  QStringList runs_;
};

TEST_F(RegisterFileTypeTest, WritesTheMimeTypeAndTheDesktopEntryIntoTheUserDataFolder) {
  // A path with a space checks that the Exec line keeps it quoted.
  ASSERT_TRUE(Register(QStringLiteral("/opt/Halvex 2d/halvex2d")));

  QXmlStreamReader xml(ReadAll(Path(QStringLiteral("mime/packages/halvex2d.xml"))));
  QStringList found;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    // Collects type, glob and comment in document order, so the expected list has the comment
    // before the glob, as the package holds them.
    if (xml.name() == QStringLiteral("mime-type")) found << xml.attributes().value(QStringLiteral("type")).toString();
    if (xml.name() == QStringLiteral("glob")) found << xml.attributes().value(QStringLiteral("pattern")).toString();
    if (xml.name() == QStringLiteral("comment")) found << xml.readElementText();
  }
  // Also proves the package is well-formed XML.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(found, (QStringList{QStringLiteral("application/x-halvex2d-project"), QStringLiteral("Hvx2d field data"),
                                QStringLiteral("*.igm")}));

  const QString entry = ReadAll(Path(QStringLiteral("applications/halvex2d.desktop")));
  EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
  EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/Halvex 2d/halvex2d\" %f\n")));
  EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-halvex2d-project;\n")));
}

TEST_F(RegisterFileTypeTest, DatabasesAreUpdatedOnlyForFilesThatChanged) {
  ASSERT_TRUE(Register(QStringLiteral("/usr/bin/halvex2d")));
  const int firstRuns = static_cast<int>(runs_.size());
  // Registering the same path again rewrites nothing, so no tool is run.
  ASSERT_TRUE(Register(QStringLiteral("/usr/bin/halvex2d")));
  EXPECT_EQ(runs_.size(), firstRuns);  // an unchanged association costs nothing at start

  // A new program path changes only the entry's text, so any run after this must be the desktop
  // database tool.
  ASSERT_TRUE(Register(QStringLiteral("/usr/local/bin/halvex2d")));
  const QStringList moved = runs_.mid(firstRuns);
  for (const QString& run : moved) EXPECT_TRUE(run.startsWith(QStringLiteral("update-desktop-database "))) << run.toStdString();
  EXPECT_TRUE(ReadAll(Path(QStringLiteral("applications/halvex2d.desktop")))
                  .contains(QStringLiteral("Exec=\"/usr/local/bin/halvex2d\" %f")));
}

TEST_F(RegisterFileTypeTest, FailuresAreReportedToTheCallerOnly) {
  // A file where the MIME folder should be: nothing can be written.
  QFile blocker(Path(QStringLiteral("mime")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(Register(QStringLiteral("/usr/bin/halvex2d")));
  // A program path with a newline cannot be quoted, and an empty data folder names no place to
  // write. Like the blocked folder, both fail with no tool run.
  EXPECT_FALSE(Register(QStringLiteral("/usr/bin/halvex\n2d")));
  EXPECT_FALSE(RegisterFileTypeIn(QString(), QStringLiteral("igm"), QStringLiteral("d"), QStringLiteral("i"),
                                  QStringLiteral("/usr/bin/halvex2d"), {}));
  EXPECT_TRUE(runs_.isEmpty());
}

TEST(ExecProgram, ReadsBackEveryPathTheEntryWrites) {
  const QString paths[] = {QStringLiteral("/usr/bin/halvex2d"), QStringLiteral("/opt/Halvex 2d/halvex2d"),
                           QStringLiteral("/a\"b"), QStringLiteral("/a$HOME/`x`"), QStringLiteral("/a\\b"),
                           QStringLiteral("/100%/x"), QStringLiteral("/a'b;c&d")};
  // Every path ExecArgument quotes must be recovered exactly by ExecProgram from an Exec value
  // ending in the %f field code.
  for (const QString& path : paths) EXPECT_EQ(ExecProgram(ExecArgument(path) + QStringLiteral(" %f")), path);
  // An unquoted Exec value gives its first word, and a quote never closed gives nothing.
  EXPECT_EQ(ExecProgram(QStringLiteral("halvex2d %f")), QStringLiteral("halvex2d"));
  EXPECT_EQ(ExecProgram(QStringLiteral("\"/never closed %f")), QString());
}

// Entries as the desktop finds them, with a program of the test that is
// there and one that is not.
class DesktopEntryTest : public ::testing::Test {
 protected:
  // Creates an empty file with the owner's execute bit inside a folder whose name holds a space,
  // standing for an installed program that exists.
  void SetUp() override {
    program_ = QDir(dir_.path()).filePath(QStringLiteral("my bin/halvex2d"));
    QDir().mkpath(QFileInfo(program_).absolutePath());
    QFile file(program_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  QTemporaryDir dir_;
  QString program_;
};

TEST_F(DesktopEntryTest, ServesOnlyTheProjectTypeWithAProgramThatIsThere) {
  // ours names the existing program, gone a path that does not exist.
  const QString ours = DesktopEntryText(QStringLiteral("Hvx2d field data"), QStringLiteral("halvex2d"), program_);
  const QString gone = DesktopEntryText(QStringLiteral("Hvx2d field data"), QStringLiteral("halvex2d"),
                                        QStringLiteral("/gone/halvex2d"));
  const QString head = QStringLiteral("[Desktop Entry]\nType=Application\n");
  const QString type = QStringLiteral("MimeType=application/x-halvex2d-project;\n");
  // An entry serves only when it lists the project MIME type in the Desktop Entry group, is not
  // hidden, and its program and any TryExec can be found. A key after another group header does
  // not count.
  struct Case {
    QString entry;
    bool serves;
  } cases[] = {
      {ours, true},
      {gone, false},
      {head + QStringLiteral("Exec=sh %f\n") + type, true},  // a name on the PATH
      {head + QStringLiteral("Exec=sh %f\nMimeType=text/plain;\n"), false},
      {head + QStringLiteral("Exec=sh %f\nHidden=true\n") + type, false},
      {head + QStringLiteral("Exec=sh %f\nTryExec=/gone/halvex2d\n") + type, false},
      {head + QStringLiteral("Exec=sh %f\n[Desktop Action New]\n") + type, false},  // another group's key
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopEntryServes(c.entry), c.serves) << c.entry.toStdString();
  // An entry the program wrote is recognised by its text even when its program is gone, while a
  // hand-made entry with its own Comment is not.
  EXPECT_TRUE(IsEntryWrittenByProgram(gone, QStringLiteral("Hvx2d field data"), QStringLiteral("halvex2d")));
  EXPECT_FALSE(IsEntryWrittenByProgram(head + QStringLiteral("Comment=Interpret anomalies\nExec=sh %f\n") + type,
                                       QStringLiteral("Hvx2d field data"), QStringLiteral("halvex2d")));
}

TEST_F(DesktopEntryTest, TheUsersOwnEntryAndFilesAreNeverTouched) {
  const QString home = QDir(dir_.path()).filePath(QStringLiteral("home"));
  const QString system = QDir(dir_.path()).filePath(QStringLiteral("system"));
  const QString entryPath = QDir(home).filePath(QStringLiteral("applications/halvex2d.desktop"));
  const QString packagePath = QDir(home).filePath(QStringLiteral("mime/packages/halvex2d.xml"));
  // Creates missing parent folders first, since the temporary folder starts empty.
  const auto write = [](const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  };
  // An entry as a system installation would ship it, naming the existing program, placed in the
  // system data folder below.
  const QString installed = QStringLiteral("[Desktop Entry]\nType=Application\nComment=Interpret\nExec=") +
                            ExecArgument(program_) + QStringLiteral(" %f\nMimeType=application/x-halvex2d-project;\n");
  write(QDir(system).filePath(QStringLiteral("applications/halvex2d.desktop")), installed);
  // Set up with home as the user's folder and system among the system data folders; record notes
  // each tool run.
  FileTypeAssociation association{home, {system}, QStringLiteral("igm"), QStringLiteral("Hvx2d field data"),
                                  QStringLiteral("halvex2d"), QImage(), program_};
  QStringList runs;
  const ToolRunner record = [&runs](const QString& program, const QStringList&) { runs << program; };

  // The user's own copy of the entry, and a package the user edited.
  const QString own = installed + QStringLiteral("Name=My Halvex\n");
  write(entryPath, own);
  write(packagePath, QStringLiteral("<mime-info/>\n"));
  // With an installed entry serving, the user's differing copy is left byte for byte, and the
  // result says the installation owns the association.
  EXPECT_EQ(AssociateFileTypeIn(association, record), FileTypeOwner::Installed);
  EXPECT_EQ(ReadAll(entryPath), own);
  EXPECT_EQ(ReadAll(packagePath), QStringLiteral("<mime-info/>\n"));

  // Our entry goes, the edited package stays.
  write(entryPath, DesktopEntryText(association.description, association.iconName, program_));
  // An entry identical to what the program writes is removed once the installation serves, but the
  // edited package is not taken back.
  EXPECT_EQ(AssociateFileTypeIn(association, record), FileTypeOwner::Installed);
  EXPECT_FALSE(QFile::exists(entryPath));
  EXPECT_EQ(ReadAll(packagePath), QStringLiteral("<mime-info/>\n"));

  // The user's folder named among the system's is not an installation.
  association.systemDataDirs = {home};
  write(entryPath, DesktopEntryText(association.description, association.iconName, program_));
  EXPECT_EQ(AssociateFileTypeIn(association, record), FileTypeOwner::User);
  EXPECT_TRUE(ReadAll(entryPath).contains(QStringLiteral("\nTryExec=") + program_ + QLatin1Char('\n')));
}

// Files of the user's under the names the program writes: an entry the
// program wrote and the user then edited, an empty one, one that cannot be
// read, and the user's own MIME package and icon. None is written over,
// and none is taken back once an installed entry serves.
TEST_F(DesktopEntryTest, FilesTheUserEditedOrLeftEmptyAreNeverWrittenOverOrTakenBack) {
  const QString home = QDir(dir_.path()).filePath(QStringLiteral("home"));
  const QString system = QDir(dir_.path()).filePath(QStringLiteral("system"));
  const QString entryPath = QDir(home).filePath(QStringLiteral("applications/halvex2d.desktop"));
  const QString packagePath = QDir(home).filePath(QStringLiteral("mime/packages/halvex2d.xml"));
  QImage icon(128, 128, QImage::Format_ARGB32);
  icon.fill(Qt::darkBlue);
  const QString iconPath = QDir(home).filePath(QStringLiteral("icons/hicolor/128x128/apps/halvex2d.png"));
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  // Returns a marker for a file that cannot be read, so an absent file never equals the expected
  // bytes.
  const auto bytesOf = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  };
  FileTypeAssociation association{home, {system}, QStringLiteral("igm"), QStringLiteral("Hvx2d field data"),
                                  QStringLiteral("halvex2d"), icon, program_};
  const QString ours = DesktopEntryText(association.description, association.iconName, program_);
  // Two edits a user might make to the program's entry; the ASSERT_NE checks confirm that each
  // replace really changed the text.
  const QString withOption = QString(ours).replace(QStringLiteral(" %f\n"), QStringLiteral(" --big %f\n"));
  const QString renamed = QString(ours).replace(QStringLiteral("Name=Halvex2D"), QStringLiteral("Name=My Halvex"));
  ASSERT_NE(withOption, ours);
  ASSERT_NE(renamed, ours);
  const QString installedEntry = QDir(system).filePath(QStringLiteral("applications/halvex2d.desktop"));

  const struct {
    const char* name;
    QByteArray entry;  // empty with Folder: a folder stands there
    bool folder;
  } entries[] = {
      {"option in Exec", withOption.toUtf8(), false},
      {"another Name", renamed.toUtf8(), false},
      {"empty", QByteArray(), false},
      {"unreadable", QByteArray(), true},
  };
  // Each variant is tried with no installed entry and with one that serves, so neither writing a
  // fresh entry nor taking one back may touch these files.
  for (const bool installed : {false, true}) {
    for (const auto& e : entries) {
      SCOPED_TRACE(std::string(e.name) + (installed ? ", installed entry serves" : ", no installed entry"));
      // Every case starts from an empty home and no system entry, so no case sees files left by
      // the one before.
      QDir(home).removeRecursively();
      QFile::remove(installedEntry);
      if (installed) write(installedEntry, ours.toUtf8());
      if (e.folder) {
        // A folder at the entry's path cannot be read as an entry.
        QDir().mkpath(entryPath);
      } else {
        write(entryPath, e.entry);
      }
      write(packagePath, "<mime-info/>\n");
      write(iconPath, "my own icon");
      // An empty runner is passed, and the outcome is judged by the files alone.
      AssociateFileTypeIn(association, {});
      EXPECT_EQ(QFileInfo(entryPath).isDir(), e.folder);
      if (!e.folder) {
        EXPECT_EQ(bytesOf(entryPath), e.entry);
      }
      EXPECT_EQ(bytesOf(packagePath), QByteArray("<mime-info/>\n"));
      EXPECT_EQ(bytesOf(iconPath), QByteArray("my own icon"));
    }
  }

  // With no entry at all, the user's package and icon stay too, while the
  // entry the program writes is put beside them.
  QDir(home).removeRecursively();
  QFile::remove(installedEntry);
  write(packagePath, "<mime-info/>\n");
  write(iconPath, "my own icon");
  EXPECT_EQ(AssociateFileTypeIn(association, {}), FileTypeOwner::User);
  EXPECT_EQ(bytesOf(entryPath), ours.toUtf8());
  EXPECT_EQ(bytesOf(packagePath), QByteArray("<mime-info/>\n"));
  EXPECT_EQ(bytesOf(iconPath), QByteArray("my own icon"));
}

TEST(UserDataHome, FollowsXdgDataHomeWhenItIsAbsolute) {
  // Both variables are saved first, since the test changes the process environment and puts
  // XDG_DATA_HOME back at the end.
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  const QByteArray home = qgetenv("HOME");
  qputenv("XDG_DATA_HOME", "/tmp/xdg-data");
  EXPECT_EQ(UserDataHome(), QStringLiteral("/tmp/xdg-data"));
  // A relative value is ignored, and the folder falls back to .local/share under HOME.
  qputenv("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(UserDataHome(), QDir(QString::fromLocal8Bit(home)).filePath(QStringLiteral(".local/share")));
  qputenv("XDG_DATA_HOME", saved);
  // qgetenv gives an empty array for an unset variable, so an empty saved value is restored by
  // unsetting it.
  if (saved.isEmpty()) qunsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace halvex
