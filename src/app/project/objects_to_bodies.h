#pragma once
// The quadrilaterals the user draws for the "Objects" style, turned into the
// bodies of the forward problem. The forward and the inversion command both
// hand their objects to the engine this way.

#include <vector>

#include "chart/series/map_series.h"
#include "engine/forward/body.h"

namespace halvex {

class TTModelSection2d;

// One body per polygon of Objects, in order: its first four points as
// vertices (x, depth) and the polygon's value. A polygon of fewer than four
// points raises IndexError. Every body is then normalised (below).
tbodies ObjectsToBodies(const TMapSeries& objects);
tbodies ObjectsToBodies(const std::vector<TMapShape>& shapes);

// Puts vertex 0 at the top left while keeping the cyclic order, so the
// outline runs the way the engine's edge terms expect: when vertex 0 lies
// right of vertex 1, exchanges 0 with 1 and 2 with 3; then, when vertex 0
// lies deeper than vertex 3, exchanges 0 with 3 and 1 with 2.
void NormaliseBodyCorners(tbody& body);

// The other way, for the bodies of a running objects inversion: Objects is
// emptied and gets one polygon per body in order, its corners as points,
// its value, the colour View gives the value and the value as its label.
// Returns the index of the last polygon, -1 when there is none.
int BodiesToObjects(const tbodies& bodies, const TTModelSection2d& view, TMapSeries& objects);

}  // namespace halvex
