#pragma once
// From which side of its line a station sees a polygon edge. Off the line
// the side is the sign of the station's distance p from it. A station on
// the edge itself (a ground station on the top of a cell) has no side of
// its own: the magnetic term jumps there by the cell's magnetisation, and
// the field a sensor measures is the one in the air above the ground. Such
// a station sees the edge from above (smaller depth), or, on a vertical
// edge, from the left. One rule for every body makes the field of a model
// the sum of the fields of its bodies at every station, the sensitivities
// of an inversion included.

#include <cmath>
#include <numbers>

namespace halvex {

// A station nearer an edge's line than this fraction of its reach (the
// summed coordinates of the two ends seen from the station) is on the
// line: nearer than that its place is below the rounding of the
// coordinates it was computed from, and the two sides' limits are one
// physical point.
inline constexpr double kOnEdgeLine = 1e-10;

// How a station sees an edge: the side (+1 or -1) and the angle theta
// between the directions to the two ends. (nx, nz) is the edge's unit
// normal, for which moving the station up by e adds nx * e to p and moving
// it left adds nz * e. On the line beyond the ends (theta 0) either side
// gives the same limit; between them (theta pi) the station is on the edge
// and gets the air side and theta = pi exactly, the limit on both sides
// (the arccosine of a cosine rounded near -1 would be off by 1e-8). A
// not-a-number theta (a station on a corner) keeps the sign of p.
struct EdgeView {
  double side = 1.0;
  double theta = 0.0;
};

inline EdgeView ViewOfEdge(double p, double nx, double nz, double theta, double reach) {
  const bool onEdge = std::fabs(p) <= kOnEdgeLine * reach && theta > 0.5 * std::numbers::pi;
  if (!onEdge) return {p >= 0.0 ? 1.0 : -1.0, theta};
  if (nx != 0.0) return {nx > 0.0 ? 1.0 : -1.0, std::numbers::pi};
  return {nz > 0.0 ? 1.0 : -1.0, std::numbers::pi};
}

// The reach of an edge seen from a station, from the ends' coordinates
// relative to it.
inline double EdgeReach(double x1, double z1, double x2, double z2) {
  return std::fabs(x1) + std::fabs(z1) + std::fabs(x2) + std::fabs(z2);
}

}  // namespace halvex
