#pragma once
// The project file (".igm"): tagged text blocks of magnetic and gravity
// observations, relief, observation geometry and, optionally, the model
// with its per-mode values, limits, colour scales and fixed cells; and the
// column data file (".dat") that can stand in for the observation blocks.
// Tags are found case-insensitively anywhere in a line, so any text may
// surround the blocks.

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/files/inv_cfg_file.h"
#include "app/project/project.h"
#include "app/files/text_file.h"

namespace halvex {

// The arrays of the model section that a save writes. Values and Limits are
// the active mode's, OtherValues and OtherLimits the inactive mode's (used
// only when the project has both observation sets).
struct SectionModelArrays {
  const arofdoubleM& XNodes;
  const arofdoubleM& ZNodes;
  const ararofdoubleM& Values;
  const ararofcomplexM& Limits;
  const ararofboolM& Fixed;
  const ararofdoubleM& OtherValues;
  const ararofcomplexM& OtherLimits;
};

// Block readers. Each opens the file anew and reads from its first line.
// Kind is "mag" or "grav".
bool Opendatafromfile(const QString& fileName, std::string_view kind, tdata& data);
bool OpenColumnData(Project& project, const QString& fileName, std::string_view kind,
                    tdata& data);
bool Opentopofromfile(Project& project, const QString& fileName, arofcomplexM& topo);
bool OpenConfigfromfile(Project& project, const QString& fileName);
bool Openmodelfromfile(Project& project, const QString& fileName);

// What a file may bring in. A set of more stations than MaxStationsPerSet
// is refused; a model of more cells gives way to the default mesh. Both
// are refused before their arrays are allocated, so a damaged or hostile
// file can neither exhaust the memory nor freeze the window.
inline constexpr long long kMaxModelCells = 500000;

// The most stations of one set: those whose inversion's matrices in the
// space of the data fit the program's share of this machine's memory.
long long MaxStationsPerSet();

// Reads every block into the project and turns station heights into
// depths. False, with the project unchanged, when no observation set was
// found; Failure (when given) then says why, as a sentence to follow the
// file's name. After a read, project.FileNotes holds what the user must be
// told about the file (blocks cut off, parts refused).
bool ReadProjectFile(Project& project, const QString& fileName, QString* failure = nullptr);

// ReadProjectFile of lines already read; FileName names the file in the
// notes and tells a column data file (".dat") from a project file.
bool ReadProjectText(Project& project, const TextLines& lines, const QString& fileName,
                     QString* failure = nullptr);

// Station heights to depths on the model's axis (0 at the highest relief
// point): relative heights are depths below the ground; absolute
// elevations become depths unless a station would lie below the ground,
// in which case all values are taken as depths already, and the first such
// station is returned.
std::optional<tstation> ConvertStationHeights(Project& project);

// The part of opening a project that needs no window: reads the file,
// makes it current, builds the station list, sets the flags and the field
// mode and takes the sensor heights from the first stations. The window
// then installs the model (or the default mesh) and refreshes its views.
bool LoadProjectData(Project& project, const QString& fileName, bool openInModelingMode,
                     QString* failure = nullptr);

// Column data carry no heights: every station is put at its sensor height.
void ApplyColumnDataHeights(Project& project);

// Calculated values for the data rows in place of the records' own, one
// array per field mode (0 magnetic, 1 gravity) with one value per station
// of that mode; an empty array leaves the records' values.
using ModeCalculated = std::array<arofdoubleM, 2>;

// Writes the project to FileName with the extension ".igm", then the
// inversion configuration beside it (".cfg"). Observed chooses observed or
// calculated values for the data rows (Calculated, when given, in place of
// the records'); WithModel adds the model block. The per-mode model copies
// are first brought up to date from Section. Returns an empty text on
// success, else the reason; the previous files stay intact when a save
// fails.
// The text SaveProject writes to the ".igm" file.
std::string ProjectFileText(Project& project, bool observed, bool withModel,
                            const SectionModelArrays& section,
                            const ModeCalculated* calculated = nullptr);

QString SaveProject(Project& project, const QString& fileName, bool observed, bool withModel,
                    const SectionModelArrays& section, const InvCfgEngineValues& engine,
                    const ModeCalculated* calculated = nullptr);

}  // namespace halvex
