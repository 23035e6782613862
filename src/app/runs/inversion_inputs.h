#pragma once
// What the inversion command hands to the engine: every setting of the
// project and every array of the model section that a mesh inversion (or,
// with the drawn objects, an objects inversion) reads.

#include "app/project/project.h"
#include "chart/series/map_series.h"
#include "engine/inversion/mesh_inversion.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

// Sets the engine's inputs from the project and the section: the forward
// inputs (mesh, relief shift, effective cell values, field direction and the
// stations of the active field mode), the inversion settings, the section's
// fixed cells, limits and other-mode values, and the observed values with
// a weight of 1 each. In the "Objects" style the drawn objects become the
// bodies (none when Objects is null). UseReference and ReliefStretch are not
// set here. A section whose arrays do not fit its mesh raises IndexError.
void FillInversionInputs(const Project& project, const ModelSectionData& section,
                         const TMapSeries* objects, MeshInversion& engine);

}  // namespace halvex
