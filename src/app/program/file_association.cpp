#include "app/program/file_association.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace halvex {
namespace {

const QString kDesktopFileName = QStringLiteral("halvex2d.desktop");
const QString kMimePackageFileName = QStringLiteral("halvex2d.xml");

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// Desktop entry values treat a backslash as the start of an escape.
QString DesktopValueEscaped(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return escaped;
}

// Writes Text into Path unless the file already holds it; true when the
// file now holds Text. Changed tells whether anything was written.
bool WriteIfDifferent(const QString& path, const QString& text, bool& changed) {
  const QByteArray bytes = text.toUtf8();
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return true;
  existing.close();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  if (!file.commit()) return false;
  changed = true;
  return true;
}

void RunIfInstalled(const ToolRunner& runTool, const QString& tool, const QString& folder) {
  const QString program = QStandardPaths::findExecutable(tool);
  if (!program.isEmpty() && runTool) runTool(program, {folder});
}

}  // namespace

QString UserDataHome() {
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  const QString home = qEnvironmentVariable("HOME");
  if (home.isEmpty()) return {};
  return QDir(home).filePath(QStringLiteral(".local/share"));
}

QString ExecArgument(const QString& argument) {
  QString quoted;
  for (const QChar c : argument) {
    if (c.category() == QChar::Other_Control) return {};
    if (c == QLatin1Char('%')) {
      quoted += QStringLiteral("%%");
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
        c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    quoted += c;
  }
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString MimePackageText(const QString& ext, const QString& description, const QString& iconName) {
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
  const QString program = ExecArgument(exePath);
  if (program.isEmpty()) return {};
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Halvex2D\n"
             "GenericName=Magnetic and gravity profile interpretation\n"
             "Comment=Opens %1\n"
             "Exec=%2 %f\n"
             "Icon=%3\n"
             "MimeType=%4;\n"
             "Terminal=false\n"
             "Categories=Science;Geoscience;\n")
      .arg(DesktopValueEscaped(description), DesktopValueEscaped(program),
           DesktopValueEscaped(iconName), QLatin1String(kProjectMimeType));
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
  const bool ok = WriteIfDifferent(QDir(mimeFolder).filePath(QStringLiteral("packages/") +
                                                             kMimePackageFileName),
                                   MimePackageText(ext, description, iconName), mimeChanged) &&
                  WriteIfDifferent(QDir(applications).filePath(kDesktopFileName), entry,
                                   entryChanged);
  if (mimeChanged) RunIfInstalled(runTool, QStringLiteral("update-mime-database"), mimeFolder);
  if (entryChanged) {
    RunIfInstalled(runTool, QStringLiteral("update-desktop-database"), applications);
  }
  return ok;
}

bool WriteUserIcon(const QString& dataHome, const QString& iconName, const QImage& icon) {
  if (dataHome.isEmpty() || icon.isNull()) return false;
  const QString size = QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height());
  const QString path = QDir(dataHome).filePath(QStringLiteral("icons/hicolor/%1/apps/%2.png").arg(size, iconName));
  const QImage existing(path);
  if (!existing.isNull() && existing == icon.convertToFormat(existing.format())) return true;
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && icon.save(&file, "PNG") && file.commit();
}

bool RegisterFileType(const QString& ext, const QString& description, const QString& iconName,
                      const QString& exePath) {
  const ToolRunner detached = [](const QString& program, const QStringList& arguments) {
    QProcess::startDetached(program, arguments);
  };
  return RegisterFileTypeIn(UserDataHome(), ext, description, iconName, exePath, detached);
}

}  // namespace halvex
