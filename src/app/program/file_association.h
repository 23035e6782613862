#pragma once
// Association of the project files with the program for the desktop the
// user works in: a MIME type for the extension, described in the user's
// MIME package folder, and a desktop entry that opens such files with this
// program. Everything goes into the user's own data folder (XDG_DATA_HOME,
// by default ~/.local/share); nothing system-wide is touched. An installed
// program's own entry (XDG_DATA_DIRS) is left to serve: a copy in the
// user's folder would shadow it and go stale once the program is removed
// or moved.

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

// The data folders of installed programs: the absolute folders of
// XDG_DATA_DIRS, by default /usr/local/share and /usr/share.
QStringList SystemDataDirs();

// The program an Exec line starts (its first word, unquoted); empty when
// the line names none.
QString ExecProgram(const QString& execValue);

// True when the desktop entry EntryText opens project files with a program
// that is there (its TryExec and Exec found, the entry not hidden).
bool DesktopEntryServes(const QString& entryText);

// True when EntryText is, byte for byte, the entry this program writes (or
// an earlier version wrote) for the program it names: not one installed
// with it, written or edited by the user.
bool IsEntryWrittenByProgram(const QString& entryText, const QString& description, const QString& iconName);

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
// the user's caches. A file already there is replaced only when it is, byte
// for byte, one the program wrote; the user's own stays. Returns false when
// a file could not be written or is the user's; the program starts all the
// same.
bool RegisterFileTypeIn(const QString& dataHome, const QString& ext, const QString& description,
                        const QString& iconName, const QString& exePath,
                        const ToolRunner& runTool);

// Puts Icon into the user's icon theme folder under IconName (as a PNG of
// its size), so the desktop entry and the file type show it, unless a file
// of the user's stands there. Returns false when the file does not hold
// the icon afterwards.
bool WriteUserIcon(const QString& dataHome, const QString& iconName, const QImage& icon);

// Who opens the project files once the association is settled.
enum class FileTypeOwner { Installed, User, None };

struct FileTypeAssociation {
  QString dataHome;
  QStringList systemDataDirs;
  QString ext;
  QString description;
  QString iconName;
  QImage icon;
  QString exePath;
};

// Registers the file type, with its icon, in the user's data folder only
// where no installed entry serves it; where one does, takes back what this
// program wrote there before (an entry of an earlier start, the package
// and the icon it wrote), so the installed entry is the one the desktop
// uses. An entry of the user's own is never touched.
FileTypeOwner AssociateFileTypeIn(const FileTypeAssociation& association, const ToolRunner& runTool);

// The association for this user's desktop, with the updaters started in
// the background.
FileTypeOwner AssociateFileType(const QString& ext, const QString& description,
                                const QString& iconName, const QImage& icon,
                                const QString& exePath);

}  // namespace halvex
