#pragma once
// The cells a straight stroke of the pointer passes over. Between two move
// events the pointer may cross several cells; painting must set them all,
// not only the cell under each event.

#include "engine/base/dyn_array.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

// Every cell of Data's mesh that the segment from (XA, ZA) to (XB, ZB)
// touches (x a distance, z a displayed depth), column by column from the
// side of A. A point on a shared side touches both cells; a segment along a
// column boundary belongs to the left column, as a single point does.
DynArray<CellIndex> CellsAlongSegment(const ModelSectionData& Data, double XA, double ZA, double XB,
                                      double ZB);

}  // namespace halvex
