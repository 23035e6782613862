#pragma once
// The program's version, as the build names it (the project version of
// the CMake project).

#include <QString>

namespace halvex {

QString ProgramVersion();

}  // namespace halvex
