#pragma once
// The inversion configuration file (".cfg") written beside every saved
// project: one value per line after the header line "halvex2d1.01".

#include <QString>

#include <stdexcept>
#include <string>

#include "app/project/project.h"
#include "app/files/text_file.h"

namespace halvex {

// The first line of every configuration file; a file without it is not
// read.
inline constexpr const char* kInvCfgHeader = "halvex2d1.01";

// A configuration file the program refuses to read; the text names the
// file and the line.
class InvCfgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The two values of the file that belong to the engine, not the project.
struct InvCfgEngineValues {
  bool UseReference = false;
  double ReservedValue = 0.0;
};

// Returns an empty text on success, else the reason; a failed write leaves
// the previous file intact.
QString SaveInvCfgfile(const Project& project, const QString& fileName,
                       const InvCfgEngineValues& engine);

// The text SaveInvCfgfile writes.
std::string InvCfgText(const Project& project, const InvCfgEngineValues& engine);

// Reads the file into the project and Engine. A file that cannot be read or
// lacks the header changes nothing and gives False. A number outside the
// integer range or a row group the inversion mesh cannot be built from (a
// width below 1) raises an error that names the file and the line, and
// changes nothing either. Group ids are taken as written. A value the
// engine cannot use or that makes its result nonsense (a misfit target or
// smoothness ratio of 0 or below, not a number, fewer than one iteration,
// a least bound above the greatest, a sharpness outside 0 .. 1) is refused
// on its own: the setting keeps its value, the rest of the file is read,
// and project.FileNotes gets one sentence naming the file and the line.
bool LoadInvCfgfile(Project& project, const QString& fileName, InvCfgEngineValues& engine);

// LoadInvCfgfile of lines already read from FileName.
bool LoadInvCfgLines(Project& project, const TextLines& lines, InvCfgEngineValues& engine,
                     const QString& fileName = QString());

}  // namespace halvex
