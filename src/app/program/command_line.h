#pragma once
// The project file named on the command line.

#include <QString>
#include <QStringList>

namespace halvex {

// The file to open from the arguments after the program name: they are
// taken as one name, rejoined with single blanks, since a path with blanks
// passed without quotes arrives split in pieces. Empty when there is no
// argument or the name does not end in ".igm" (in any letter case).
QString ProjectFileFromArguments(const QStringList& arguments);

}  // namespace halvex
