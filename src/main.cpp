// Halvex2d: two-dimensional interpretation of magnetic and gravity profiles.
#include "app/start/program_main.h"

int main(int argc, char** argv) { return halvex::ProgramMain(argc, argv); }
