#pragma once
// Before a project is open the commands that need one say so, instead of
// doing nothing: a new user cannot tell a silent button from a broken one.

#include <QString>

#include "app/project/project.h"

namespace halvex {

// A project is open once it has stations: a data file always brings them,
// and a synthetic survey is made of them.
inline bool HasProject(const Project& project) { return !project.MagData.empty() || !project.GravData.empty(); }

// What Command (its caption, "Forward problem") says without a project.
inline QString NoProjectText(const QString& command) {
  return QStringLiteral("%1 needs a project, and none is open.\n"
                        "Open one with Open data, or make a synthetic survey with User model.")
      .arg(command);
}

}  // namespace halvex
