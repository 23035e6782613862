#pragma once
// The pictures of the main window's tool buttons and of the program,
// drawn in code so that they scale cleanly and need no image files.

#include <QIcon>

namespace halvex {

enum class ToolIcon {
  UserModel,
  ProgramSetup,
  ForwardProblem,
  InversionIdle,
  InversionRunning,
  Undo,
  MagneticMode,
  GravityMode,
  Program,
};

QIcon DrawnIcon(ToolIcon icon);

}  // namespace halvex
