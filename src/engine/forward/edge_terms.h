#pragma once
// Closed-form anomaly of one edge of a two-dimensional polygon at one
// station (line-integral form of Talwani's method for gravity and its
// magnetic counterpart for induced magnetisation). The anomaly of a body with
// value 1 is the sum of these terms over its closed outline.
//
// Coordinates: x along the profile, z depth positive down, in metres.

#include "engine/base/arrays.h"
#include "engine/forward/field_geometry.h"

namespace halvex {

// The gravitational constant 6.6732e-11 m^3/(kg s^2) for densities in g/cm^3,
// lengths in metres and anomalies in mGal.
inline constexpr double kGravityConstant = 0.0066732;
// Turns the normal field in nT into the magnetisation of a unit cell value.
inline constexpr double kMagnetisationScale = 1e-4;

// The field direction reduced to what the magnetic term needs; computed once
// per field geometry, not per edge.
struct MagneticDirection {
  double cosIcosAD = 0.0;  // cos(I) cos(A - D): along-profile share of the field
  double sinI = 0.0;       // vertical share
  double Mx = 0.0;         // magnetisation of a unit value, along the profile
  double Mz = 0.0;         // and downwards
};

MagneticDirection MakeMagneticDirection(const TFieldGeometry& geometry);

// The orientation-dependent quantities of an edge seen from a station:
// the unit normal (nx, nz), the signed distance p of the station from the
// edge's line, the angle term Th = -2 side theta (ViewOfEdge, edge_side.h) and the log
// term Lg = 2 ln(r2 / r1). atEnd: the station is one of the edge's ends.
struct EdgeParts {
  double nx = 0.0;
  double nz = 0.0;
  double p = 0.0;
  double Th = 0.0;
  double Lg = 0.0;
  bool atEnd = false;
};

EdgeParts MakeEdgeParts(TComplexD from, TComplexD to, TComplexD station);

// At an end of the edge, theta has no value and Lg is infinite, but the
// gravity term tends to 0 there: |p| <= r1 and r1 ln r1 -> 0, and theta is
// bounded. So the field of a body is finite and continuous at its corners.
inline double GravityTermOf(const EdgeParts& e) {
  if (e.atEnd) return 0.0;
  return -kGravityConstant * e.p * (e.nx * e.Th - e.nz * e.Lg);
}

inline double MagneticTermOf(const EdgeParts& e, const MagneticDirection& m) {
  const double q = e.nz * m.Mx + e.nx * m.Mz;
  return q * ((e.nz * e.Th + e.nx * e.Lg) * m.cosIcosAD +
              (e.nx * e.Th - e.nz * e.Lg) * m.sinI);
}

// The term of the edge from `from` to `to` at `station` (x in re, depth in
// im); fieldMode 1 is gravity, any other value magnetic. A station on the
// edge sees it from the air side (edge_side.h); on a corner the gravity
// term is its limit and the magnetic one not a number, since the magnetic
// field grows without bound (as ln r) towards a corner of a magnetised body.
double EdgeTerm(int fieldMode, TComplexD from, TComplexD to, TComplexD station,
                const MagneticDirection& direction);

// The anomaly of a closed polygon with value 1 at one station.
double PolygonTerm(int fieldMode, const arofcomplexM& vertices,
                   TComplexD station, const MagneticDirection& direction);

}  // namespace halvex
