#pragma once
// Association of the project files with the program for the desktop the
// user works in: a MIME type for the extension, described in the user's
// MIME package folder, and a desktop entry that opens such files with this
// program. Everything goes into the user's own data folder (XDG_DATA_HOME,
// by default ~/.local/share); nothing system-wide is touched.

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace halvex {

// The MIME type of the project files.
inline constexpr char kProjectMimeType[] = "application/x-halvex2d-project";

// Starts a helper program (the MIME and desktop database updaters) without
// waiting for it.
using ToolRunner = std::function<void(const QString& program, const QStringList& arguments)>;

// The user's data folder: XDG_DATA_HOME when it names an absolute folder,
// else ~/.local/share; empty when neither can be found.
QString UserDataHome();

// One argument of a desktop entry's Exec line, quoted and escaped so that
// the desktop passes it unchanged, whatever blanks, quotes, dollars,
// backslashes or percent signs it holds. Empty when it holds a control
// character, which no Exec line can carry.
QString ExecArgument(const QString& argument);

// The MIME package describing files with extension Ext ("igm").
QString MimePackageText(const QString& ext, const QString& description, const QString& iconName);

// The desktop entry that opens those files with the program at ExePath;
// empty when the path cannot be written into an Exec line.
QString DesktopEntryText(const QString& description, const QString& iconName,
                         const QString& exePath);

// Writes the MIME package and the desktop entry into DataHome and, when
// either changed, lets the database updaters that are installed refresh
// the user's caches. Returns false when a file could not be written; the
// program starts all the same.
bool RegisterFileTypeIn(const QString& dataHome, const QString& ext, const QString& description,
                        const QString& iconName, const QString& exePath,
                        const ToolRunner& runTool);

// Puts Icon into the user's icon theme folder under IconName (as a PNG of
// its size), so the desktop entry and the file type show it. Returns false
// when it could not be written.
bool WriteUserIcon(const QString& dataHome, const QString& iconName, const QImage& icon);

// The association in the user's data folder, with the updaters started in
// the background.
bool RegisterFileType(const QString& ext, const QString& description, const QString& iconName,
                      const QString& exePath);

}  // namespace halvex
