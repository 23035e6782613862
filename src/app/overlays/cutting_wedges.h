#pragma once
// The section cut back at its sides: with a cutting angle (degrees from the
// vertical, 0 = no cut) the two wedges between each side edge and a line
// leaning inwards from the section's top corner are painted white, on the
// block or smooth section and on the contour section alike.

#include <QPolygonF>

#include <array>

#include "engine/base/arrays.h"

class QPainter;

namespace halvex {

class TChart;

// The left and the right wedge in View's pixels as its axes lie now, for a
// section whose side edges are the first and last of XNodes with the
// ground ReliefShift below the highest relief point there. Empty polygons
// for angle 0 or a section without nodes. Each cut keeps its true slope
// however far it runs; the wedges are clipped to the plot rectangle, so a
// cut near the horizontal ends at the plot's far side at the height the
// line has there, and nothing is painted over the labels or the colour bar.
std::array<QPolygonF, 2> CuttingWedges(const TChart& view, const arofdoubleM& xNodes,
                                       const arofdoubleM& reliefShift, double cuttingAngle);

// Fills the wedges solid white without outline.
void PaintCuttingWedges(QPainter& canvas, const TChart& view, const arofdoubleM& xNodes,
                        const arofdoubleM& reliefShift, double cuttingAngle);

}  // namespace halvex
