#pragma once
// The mesh a project gets when its file carries no model: as deep as a
// third of the profile, 16 layers growing by 10 %, one column between each
// pair of neighbouring stations. The same mesh the mesh constructor offers
// at load, so a runner without a window builds it too.

#include "engine/base/arrays.h"

namespace halvex {

struct MeshNodes {
  arofdoubleM XNodes;
  arofdoubleM ZNodes;
};

// The width of the profile a single station position stands in for.
inline constexpr double kStandInMeshWidth = 1.0;

// The positions a mesh follows for Stations (the distinct station
// positions, ascending): the stations themselves, or for a single position
// (or none) a 1 m wide profile centred on it, since a mesh without length
// would have no cells.
arofdoubleM MeshProfile(const arofdoubleM& stations);

// Stations: the distinct station positions, ascending. The first layer
// thickness and the factor are taken as the mesh constructor shows them.
// A profile of a single position gets a 1 m wide mesh centred on it.
MeshNodes BuildDefaultMesh(const arofdoubleM& stations, int intermediate = 0);

}  // namespace halvex
