#pragma once
// How far a body must move down so that its upper edge lies nowhere above
// the ground. The objects editor keeps drawn bodies below the ground with
// it, and the objects inversion keeps fitted bodies there.

#include "engine/base/arrays.h"

namespace halvex {

// The shift of an upper edge from X1 to X2 at depth Top (either order of X1
// and X2). Without relief the ground is depth 0: the shift is -Top when Top
// is above it, else 0. With relief, ReliefShift[i] is the ground's depth at
// XNodes[i]; the shift is the largest amount by which the ground lies below
// Top at the nodes within [X1, X2] and at X1 and X2 themselves (linear
// between the nodes, the end values beyond them); 0 when it lies nowhere
// below Top.
double GroundDepthShift(bool HasRelief, const arofdoubleM& XNodes, const arofdoubleM& ReliefShift,
                        double X1, double X2, double Top);

}  // namespace halvex
