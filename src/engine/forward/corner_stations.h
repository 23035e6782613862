#pragma once
// Stations that lie exactly on a corner of a body. Towards a corner of a
// magnetised body the magnetic field grows without bound (as the logarithm
// of the distance), so there such a station has no field to compute or to
// fit; a station a little above the ground has.

#include <vector>

#include "engine/base/arrays.h"
#include "engine/forward/body.h"

namespace halvex {

// Indices, ascending, of the stations (X[s], Depth[s]) equal to a vertex of
// one of the bodies, by exact equality of both coordinates (the test under
// which the edge terms meet r = 0). Depth needs one entry per station.
std::vector<int> StationsOnCorners(const tbodies& bodies, const arofdoubleM& X, const arofdoubleM& Depth);

}  // namespace halvex
