/*
 * Registers the project file type with the desktop for the current user: a MIME package, a desktop
 * entry and an icon go under the user's data folder, and the desktop's database tools run after
 * files change. AssociateFileType reads the folders from the environment and hands them to
 * AssociateFileTypeIn. That function first defers to an entry the user wrote, then to an entry
 * installed in a system data folder (taking back its own earlier user files), and only otherwise
 * writes its own. Each write or removal first compares the file's bytes with what the program
 * itself produces, and a file that differs is left alone.
 */
#include "app/program/file_association.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <functional>

namespace halvex {
namespace {

// Fixed file names let a later start find and compare the files that an earlier start wrote.
const QString kDesktopFileName = QStringLiteral("halvex2d.desktop");
const QString kMimePackageFileName = QStringLiteral("halvex2d.xml");

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// Desktop entry values treat a backslash as the start of an escape.
QString DesktopValueEscaped(const QString& text) {
  // Only the backslash is doubled, so DesktopValueUnescaped gives the text back exactly; for
  // example C:\a becomes C:\\a and then C:\a again.
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return escaped;
}

// What stands under a path the program would write.
struct ExistingFile {
  bool present = false;   // a file, a link (even a broken one) or a folder
  bool readable = false;
  QByteArray bytes;
};

ExistingFile ReadExisting(const QString& path) {
  ExistingFile existing;
  const QFileInfo info(path);
  // isSymLink is asked as well because exists() follows links and reports false for a broken one,
  // which still occupies the path.
  existing.present = info.exists() || info.isSymLink();
  if (!existing.present) return existing;
  QFile file(path);
  // A folder, a device or a file that cannot be opened counts as present but unreadable, and
  // WriteOwnFile then treats it as the user's.
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return existing;
  existing.bytes = file.readAll();
  // A read error after opening also counts as unreadable, so partly read bytes are never taken for
  // the program's own.
  existing.readable = file.error() == QFileDevice::NoError;
  return existing;
}

enum class WriteOutcome { Written, UsersFileKept, Failed };

// Writes Bytes into Path where no file stands, or over a file the program
// wrote itself (Ours says which, from the file's bytes); a file of the
// user's, an empty or unreadable one included, is left as it is. Changed
// tells whether anything was written.
WriteOutcome WriteOwnFile(const QString& path, const QByteArray& bytes,
                          const std::function<bool(const QByteArray&)>& ours, bool& changed) {
  const ExistingFile existing = ReadExisting(path);
  if (existing.present) {
    // Identical bytes count as written without touching the file, so Changed stays false and no
    // database tool runs.
    if (existing.readable && existing.bytes == bytes) return WriteOutcome::Written;
    // An empty file is kept as the user's even when Ours would accept it, because its bytes cannot
    // show who wrote it.
    if (!existing.readable || existing.bytes.isEmpty() || !ours(existing.bytes)) {
      return WriteOutcome::UsersFileKept;
    }
  }
  // The parent folders may be missing in a fresh home; mkpath also succeeds when they already
  // exist.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return WriteOutcome::Failed;
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves the old file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return WriteOutcome::Failed;
  file.write(bytes);
  if (!file.commit()) return WriteOutcome::Failed;
  // Changed is only ever set here and never cleared, so the caller must start it at false.
  changed = true;
  return WriteOutcome::Written;
}

// Removes Path when it holds what the program wrote there (Ours).
bool RemoveOwnFile(const QString& path, const std::function<bool(const QByteArray&)>& ours) {
  const ExistingFile existing = ReadExisting(path);
  // Thanks to the short-circuit order, the file is removed only after its bytes were read and
  // matched; the result is true only when it was actually removed, and callers run a database tool
  // only then.
  return existing.readable && !existing.bytes.isEmpty() && ours(existing.bytes) && QFile::remove(path);
}

void RunIfInstalled(const ToolRunner& runTool, const QString& tool, const QString& folder) {
  const QString program = QStandardPaths::findExecutable(tool);
  // The tool runs on the folder only when it is found on the PATH and a runner was given;
  // otherwise nothing happens.
  if (!program.isEmpty() && runTool) runTool(program, {folder});
}

QString ReadText(const QString& path) {
  QFile file(path);
  // An unreadable or missing file reads as empty text, which InstalledEntryServes takes as no
  // entry.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// A string value of a desktop entry with its escapes resolved.
QString DesktopValueUnescaped(const QString& value) {
  QString plain;
  for (qsizetype i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
      plain += value[i];
      continue;
    }
    // The known escapes become their characters; any other escaped character stands for itself, so
    // backslash-s gives a blank and a doubled backslash gives one backslash.
    const QChar next = value[++i];
    if (next == QLatin1Char('s')) plain += QLatin1Char(' ');
    else if (next == QLatin1Char('n')) plain += QLatin1Char('\n');
    else if (next == QLatin1Char('t')) plain += QLatin1Char('\t');
    else if (next == QLatin1Char('r')) plain += QLatin1Char('\r');
    else plain += next;
  }
  return plain;
}

// The value of Key in the "[Desktop Entry]" group, unescaped; empty when
// the entry has none.
QString DesktopEntryValue(const QString& entryText, const QString& key) {
  bool inMainGroup = false;
  for (const QString& rawLine : entryText.split(QLatin1Char('\n'))) {
    const QString line = rawLine.trimmed();
    // Each group header switches the state, so a key that appears again in a later group such as
    // an action group is ignored.
    if (line.startsWith(QLatin1Char('['))) {
      inMainGroup = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inMainGroup) continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // equals > 0 skips lines that start with '='; the first matching line wins, and a localised
    // key such as Name[de] does not match because the whole left side must equal Key.
    if (equals > 0 && line.left(equals).trimmed() == key) {
      return DesktopValueUnescaped(line.mid(equals + 1).trimmed());
    }
  }
  return {};
}

// A program named as the desktop names it: a full path, or a name looked
// up on the PATH.
bool ProgramIsThere(const QString& program) {
  // An empty name, as ExecProgram returns for an unclosed quote, counts as absent.
  if (program.isEmpty()) return false;
  if (QDir::isAbsolutePath(program)) {
    const QFileInfo file(program);
    return file.isFile() && file.isExecutable();
  }
  return !QStandardPaths::findExecutable(program).isEmpty();
}

QString DesktopEntryPath(const QString& dataFolder) {
  // The entry goes into the applications subfolder of a data folder and the package into
  // mime/packages, the places the desktop searches.
  return QDir(dataFolder).filePath(QStringLiteral("applications/") + kDesktopFileName);
}

QString MimePackagePath(const QString& dataFolder) {
  return QDir(dataFolder).filePath(QStringLiteral("mime/packages/") + kMimePackageFileName);
}

QString UserIconPath(const QString& dataHome, const QString& iconName, const QImage& icon) {
  // The size folder comes from the image itself; for example a 48 by 48 icon goes to
  // icons/hicolor/48x48/apps/<name>.png.
  const QString size = QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height());
  return QDir(dataHome).filePath(QStringLiteral("icons/hicolor/%1/apps/%2.png").arg(size, iconName));
}

// The icon file as the program writes it.
QByteArray IconFileBytes(const QImage& icon) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The icon's ownership test compares a file with these bytes, so a file counts as the program's
  // only while encoding the image gives the same bytes.
  icon.save(&buffer, "PNG");
  return bytes;
}

// An entry installed with the program, in a data folder other than the
// user's own, that opens the project files.
bool InstalledEntryServes(const FileTypeAssociation& association) {
  // The paths are cleaned before comparing, so the user's folder is still skipped when it is
  // listed among the system folders with a trailing slash; otherwise the program's own user entry
  // would count as installed.
  const QString userFolder = QDir::cleanPath(association.dataHome);
  for (const QString& folder : association.systemDataDirs) {
    if (QDir::cleanPath(folder) == userFolder) continue;
    const QString entry = ReadText(DesktopEntryPath(folder));
    // An entry that names the type but is hidden or names a missing program does not count.
    if (!entry.isEmpty() && DesktopEntryServes(entry)) return true;
  }
  return false;
}

// Removes what this program wrote into the user's folder at an earlier
// start; files that differ from what it writes are the user's and stay.
void TakeBackUserRegistration(const FileTypeAssociation& association, const ToolRunner& runTool) {
  const QDir home(association.dataHome);
  const QString description = association.description;
  const QString iconName = association.iconName;
  // Each file is removed only when it matches what the program would write now, and each database
  // tool runs only when its file was removed.
  if (RemoveOwnFile(DesktopEntryPath(association.dataHome), [&](const QByteArray& bytes) {
        return IsEntryWrittenByProgram(QString::fromUtf8(bytes), description, iconName);
      })) {
    RunIfInstalled(runTool, QStringLiteral("update-desktop-database"),
                   home.filePath(QStringLiteral("applications")));
  }
  const QByteArray package = MimePackageText(association.ext, description, iconName).toUtf8();
  if (RemoveOwnFile(MimePackagePath(association.dataHome),
                    [&package](const QByteArray& bytes) { return bytes == package; })) {
    RunIfInstalled(runTool, QStringLiteral("update-mime-database"), home.filePath(QStringLiteral("mime")));
  }
  // Without an image there is no icon path to look at, because the path depends on the image's
  // size.
  if (!association.icon.isNull()) {
    const QByteArray icon = IconFileBytes(association.icon);
    RemoveOwnFile(UserIconPath(association.dataHome, iconName, association.icon),
                  [&icon](const QByteArray& bytes) { return bytes == icon; });
  }
}

}  // namespace

QString UserDataHome() {
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  // XDG_DATA_HOME is used only when it is an absolute path; otherwise the folder under HOME is
  // used.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  const QString home = qEnvironmentVariable("HOME");
  // With no HOME either there is nowhere to register, and the empty result makes
  // AssociateFileTypeIn return None.
  if (home.isEmpty()) return {};
  return QDir(home).filePath(QStringLiteral(".local/share"));
}

QStringList SystemDataDirs() {
  QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
  // These default system folders apply when the variable is unset or empty.
  if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
  QStringList folders;
  // Empty pieces from doubled colons are skipped, and relative paths are dropped.
  for (const QString& folder : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    if (QDir::isAbsolutePath(folder)) folders << folder;
  }
  return folders;
}

QString ExecProgram(const QString& execValue) {
  const QString line = execValue.trimmed();
  // An unquoted value's program is its first blank-separated word, so /opt/h/halvex2d %f gives
  // /opt/h/halvex2d, and %% turns back into a single percent sign.
  if (!line.startsWith(QLatin1Char('"'))) {
    return line.section(QLatin1Char(' '), 0, 0).replace(QStringLiteral("%%"), QStringLiteral("%"));
  }
  QString program;
  for (qsizetype i = 1; i < line.size(); ++i) {
    if (line[i] == QLatin1Char('"')) return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    // Inside the quotes a backslash takes the next character literally, so an escaped quote does
    // not end the name.
    if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) ++i;
    program += line[i];
  }
  return {};  // the quote is never closed
}

bool DesktopEntryServes(const QString& entryText) {
  // Empty pieces are skipped, so the trailing semicolon of the list does no harm.
  const QStringList types =
      DesktopEntryValue(entryText, QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (!types.contains(QLatin1String(kProjectMimeType))) return false;
  // An entry with Hidden=true does not serve the type.
  if (DesktopEntryValue(entryText, QStringLiteral("Hidden")) == QLatin1String("true")) return false;
  const QString tryExec = DesktopEntryValue(entryText, QStringLiteral("TryExec"));
  // A TryExec that names a missing program rules the entry out, and so does an Exec program that
  // cannot be found.
  if (!tryExec.isEmpty() && !ProgramIsThere(tryExec)) return false;
  return ProgramIsThere(ExecProgram(DesktopEntryValue(entryText, QStringLiteral("Exec"))));
}

bool IsEntryWrittenByProgram(const QString& entryText, const QString& description, const QString& iconName) {
  // The entry exactly as the program writes it for the program it names
  // (an earlier start may have been from another place), or as earlier
  // versions wrote it, without the TryExec line: an entry the user edited,
  // even by one character, is the user's.
  QString program = DesktopEntryValue(entryText, QStringLiteral("TryExec"));
  // The program is taken from TryExec when that is present and from Exec otherwise, so an entry of
  // either form can be rebuilt for the comparison.
  if (program.isEmpty()) program = ExecProgram(DesktopEntryValue(entryText, QStringLiteral("Exec")));
  if (program.isEmpty()) return false;
  const QString current = DesktopEntryText(description, iconName, program);
  if (current.isEmpty()) return false;
  if (entryText == current) return true;
  // The second form drops the TryExec line from the rebuilt entry: left(tryExec) ends before the
  // newline that leads into it, and mid(lineEnd) resumes at the newline that ends it, so exactly
  // one newline remains.
  const qsizetype tryExec = current.indexOf(QStringLiteral("\nTryExec="));
  const qsizetype lineEnd = current.indexOf(QLatin1Char('\n'), tryExec + 1);
  return entryText == current.left(tryExec) + current.mid(lineEnd);
}

QString ExecArgument(const QString& argument) {
  QString quoted;
  for (const QChar c : argument) {
    // A control character such as a newline cannot stand in a one-line Exec value, so the whole
    // path is refused with empty text.
    if (c.category() == QChar::Other_Control) return {};
    // Doubling keeps the launcher from reading the percent sign as a field code.
    if (c == QLatin1Char('%')) {
      quoted += QStringLiteral("%%");
      continue;
    }
    // These four characters get a backslash inside the double quotes; for example /a b/x$ becomes
    // "/a b/x\$".
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
        c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    quoted += c;
  }
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString MimePackageText(const QString& ext, const QString& description, const QString& iconName) {
  // Escaping keeps characters such as <, & or a quote in the description, icon name or extension
  // from breaking the XML.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"%1\">\n"
             "    <comment>%2</comment>\n"
             "    <sub-class-of type=\"text/plain\"/>\n"
             "    <icon name=\"%3\"/>\n"
             "    <glob pattern=\"*.%4\"/>\n"
             "  </mime-type>\n"
             "</mime-info>\n")
      .arg(QLatin1String(kProjectMimeType), XmlEscaped(description), XmlEscaped(iconName),
           XmlEscaped(ext));
}

QString DesktopEntryText(const QString& description, const QString& iconName,
                         const QString& exePath) {
  // Escapes are layered: the quoted path's own backslashes are doubled again as a desktop value,
  // while TryExec carries the bare path escaped only as a value.
  const QString program = ExecArgument(exePath);
  // A path that cannot be quoted gives no entry, and RegisterFileTypeIn then reports failure.
  if (program.isEmpty()) return {};
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Halvex2D\n"
             "GenericName=Magnetic and gravity profile interpretation\n"
             "Comment=Opens %1\n"
             "Exec=%2 %f\n"
             "TryExec=%3\n"
             "Icon=%4\n"
             "MimeType=%5;\n"
             "Terminal=false\n"
             "Categories=Science;Geoscience;\n")
      .arg(DesktopValueEscaped(description), DesktopValueEscaped(program),
           DesktopValueEscaped(exePath), DesktopValueEscaped(iconName),
           QLatin1String(kProjectMimeType));
}

bool RegisterFileTypeIn(const QString& dataHome, const QString& ext, const QString& description,
                        const QString& iconName, const QString& exePath,
                        const ToolRunner& runTool) {
  if (dataHome.isEmpty()) return false;
  const QString entry = DesktopEntryText(description, iconName, exePath);
  if (entry.isEmpty()) return false;
  const QDir home(dataHome);
  const QString mimeFolder = home.filePath(QStringLiteral("mime"));
  const QString applications = home.filePath(QStringLiteral("applications"));
  bool mimeChanged = false;
  bool entryChanged = false;
  const QByteArray package = MimePackageText(ext, description, iconName).toUtf8();
  // The user's own package beside the program's entry is no failure: the
  // user chose how the type is described.
  const WriteOutcome packageWritten =
      WriteOwnFile(QDir(mimeFolder).filePath(QStringLiteral("packages/") + kMimePackageFileName), package,
                   [&package](const QByteArray& bytes) { return bytes == package; }, mimeChanged);
  // A failed package write also skips the entry write; a package kept as the user's still lets the
  // entry be written.
  const WriteOutcome entryWritten = packageWritten == WriteOutcome::Failed
                                        ? WriteOutcome::Failed
                                        : WriteOwnFile(QDir(applications).filePath(kDesktopFileName), entry.toUtf8(),
                                                       [&](const QByteArray& bytes) {
                                                         return IsEntryWrittenByProgram(QString::fromUtf8(bytes),
                                                                                        description, iconName);
                                                       },
                                                       entryChanged);
  // Success needs the entry written or already identical, so an entry kept as the user's makes the
  // call fail while a kept package does not.
  const bool ok = packageWritten != WriteOutcome::Failed && entryWritten == WriteOutcome::Written;
  // Database tools run for each folder whose files changed, even when the call as a whole reports
  // failure.
  if (mimeChanged) RunIfInstalled(runTool, QStringLiteral("update-mime-database"), mimeFolder);
  if (entryChanged) {
    RunIfInstalled(runTool, QStringLiteral("update-desktop-database"), applications);
  }
  return ok;
}

bool WriteUserIcon(const QString& dataHome, const QString& iconName, const QImage& icon) {
  if (dataHome.isEmpty() || icon.isNull()) return false;
  const QByteArray bytes = IconFileBytes(icon);
  bool changed = false;
  // The result is also true when an identical icon is already there, and false when a file of the
  // user's holds that path.
  return WriteOwnFile(UserIconPath(dataHome, iconName, icon), bytes,
                      [&bytes](const QByteArray& existing) { return existing == bytes; },
                      changed) == WriteOutcome::Written;
}

FileTypeOwner AssociateFileTypeIn(const FileTypeAssociation& association, const ToolRunner& runTool) {
  if (association.dataHome.isEmpty()) return FileTypeOwner::None;
  // An entry that is there and not as the program writes it (empty or
  // unreadable included) is the user's: it decides, and stays.
  const ExistingFile userEntry = ReadExisting(DesktopEntryPath(association.dataHome));
  // An absent or unreadable file gives empty bytes, so userText only matters when the file was
  // readable.
  const QString userText = QString::fromUtf8(userEntry.bytes);
  if (userEntry.present &&
      !(userEntry.readable && IsEntryWrittenByProgram(userText, association.description, association.iconName))) {
    // A user's entry that serves the type gives Installed; one that does not still keeps the
    // program from writing its own entry, and the result is None.
    return userEntry.readable && DesktopEntryServes(userText) ? FileTypeOwner::Installed : FileTypeOwner::None;
  }
  if (InstalledEntryServes(association)) {
    // The installed entry is preferred, so the program's own earlier user files are removed and
    // the installed entry takes effect.
    TakeBackUserRegistration(association, runTool);
    return FileTypeOwner::Installed;
  }
  if (!RegisterFileTypeIn(association.dataHome, association.ext, association.description,
                          association.iconName, association.exePath, runTool)) {
    return FileTypeOwner::None;
  }
  // The icon is written only after a successful registration, and a failed icon write does not
  // change the result.
  if (!association.icon.isNull()) WriteUserIcon(association.dataHome, association.iconName, association.icon);
  return FileTypeOwner::User;
}

FileTypeOwner AssociateFileType(const QString& ext, const QString& description,
                                const QString& iconName, const QImage& icon,
                                const QString& exePath) {
  const ToolRunner detached = [](const QString& program, const QStringList& arguments) {
    // Started detached, so the call does not wait for the database tools to finish.
    QProcess::startDetached(program, arguments);
  };
  return AssociateFileTypeIn(
      {UserDataHome(), SystemDataDirs(), ext, description, iconName, icon, exePath}, detached);
}

}  // namespace halvex
