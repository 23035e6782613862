#pragma once
// The program: the application object, the main window, the message loop.

namespace halvex {

int ProgramMain(int argc, char** argv);

}  // namespace halvex
