/*
 * Turns the command-line arguments into the project file to open, or into empty text.
 */
#include "app/program/command_line.h"

namespace halvex {

QString ProjectFileFromArguments(const QStringList& arguments) {
  const QString name = arguments.join(QLatin1Char(' '));
  if (!name.toLower().endsWith(QStringLiteral(".igm"))) return {};
  return name;
}

}  // namespace halvex
