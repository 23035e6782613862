/*
 * Returns the version the build defines as HALVEX_VERSION; building without it fails.
 */
#include "app/program/program_version.h"

#ifndef HALVEX_VERSION
#error "HALVEX_VERSION is set by the build (src/app/CMakeLists.txt)"
#endif

namespace halvex {

QString ProgramVersion() { return QStringLiteral(HALVEX_VERSION); }

}  // namespace halvex
