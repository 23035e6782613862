#pragma once
// The model for contouring and gridding programs: a node grid of the cell
// values (one column per field mode), a blanking polygon that masks
// everything outside the model's outline, and a level file with the contour
// view's levels and colours.

#include <string>

#include "engine/base/arrays.h"

namespace halvex {

class ModelSectionData;
class PseudoSectionData;

// Header and one line per mesh node, x node by x node, top to bottom within
// each. Z is Elevation minus the node's displayed depth; Mag and Grav are
// the cell arrays of the two field modes, null for a mode without data.
std::string NodeGridText(const ModelSectionData& view, double Elevation, const ararofdoubleM* Mag,
                         const ararofdoubleM* Grav);

// Intersection of the segments P1-P2 and P3-P4; their end points count.
bool SegmentIntersection(TComplexD P1, TComplexD P2, TComplexD P3, TComplexD P4, TComplexD& Q);

// The outline ring: along the ground, down the right edge or cut line, back
// along the mesh bottom, up to the top left and around the model's bounding
// box. Y values are negative depths. CuttingAngle in degrees, 0 = no cut.
arofcomplexM BuildBlankingPolygon(const ModelSectionData& view, double CuttingAngle);

// "count,1" (blank the inside), then x and y + Elevation of every point.
std::string BlankingText(const arofcomplexM& Polygon, double Elevation);

// "LVL2", the column header and one line per contour level.
std::string LevelText(const PseudoSectionData& contour);

}  // namespace halvex
