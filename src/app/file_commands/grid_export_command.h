#pragma once
// "Save data" as "Grid file": the node grid, the blanking polygon and the
// contour levels of the model written next to each other.

#include <QString>

namespace halvex {

class TMainForm;

// Writes FileName's ".dat" grid, its ".bln" blanking polygon (only with a
// relief) and its "lin.lvl" levels, overwriting existing files. Refreshes
// the project's per-mode cells from the view first. A file that cannot be
// written is reported and the others are still written; true when all were.
bool SaveModelasGrid(TMainForm& form, const QString& FileName);

}  // namespace halvex
