/*
 * Computes one polygon's anomaly at one station, edge by edge. MakeMagneticDirection turns the
 * field geometry into direction factors and a unit magnetisation once. MakeEdgeParts turns an edge
 * and the station into its normal, distance, angle and log terms. EdgeTerm then applies the
 * gravity or magnetic formula, and PolygonTerm sums those terms around the closed outline.
 */
#include "engine/forward/edge_terms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/forward/edge_side.h"

namespace halvex {

MagneticDirection MakeMagneticDirection(const TFieldGeometry& geometry) {
  constexpr double kDegree = std::numbers::pi / 180.0;
  const double inclination = geometry[kInclination] * kDegree;
  const double declination = geometry[kDeclination] * kDegree;
  const double azimuth = geometry[kProfileAzimuth] * kDegree;
  const double field = geometry[kNormalField];
  MagneticDirection m;
  // The cosine of (azimuth − declination) projects the horizontal part of the field onto the
  // profile direction.
  m.cosIcosAD = std::cos(inclination) * std::cos(azimuth - declination);
  m.sinI = std::sin(inclination);
  m.Mx = kMagnetisationScale * field * m.cosIcosAD;
  m.Mz = kMagnetisationScale * field * m.sinI;
  return m;
}

EdgeParts MakeEdgeParts(TComplexD from, TComplexD to, TComplexD station) {
  const double x1 = from.re - station.re;
  const double z1 = from.im - station.im;
  const double x2 = to.re - station.re;
  const double z2 = to.im - station.im;
  const double length = std::sqrt((z2 - z1) * (z2 - z1) + (x1 - x2) * (x1 - x2));
  EdgeParts e;
  // A zero-length edge has no direction, so both normal components are set to 1 to avoid dividing
  // by zero.
  e.nz = length == 0.0 ? 1.0 : (z2 - z1) / length;
  e.nx = length == 0.0 ? 1.0 : (x1 - x2) / length;
  e.p = e.nz * x1 + e.nx * z1;
  const double r1 = std::sqrt(x1 * x1 + z1 * z1);
  const double r2 = std::sqrt(x2 * x2 + z2 * z2);
  double theta = 0.0;
  if (length == 0.0) {
    // Both ends see the same direction, so the angle is exactly 0; the
    // arccosine of the rounded cosine would leave a spurious 1e-8. A station
    // on the point itself still gives not-a-number.
    theta = r1 == 0.0 ? std::numeric_limits<double>::quiet_NaN() : 0.0;
  } else {
    // u is the cosine of the angle between the station's directions to the two ends. Rounding can
    // push it just past ±1, where acos would give not-a-number, so it is clamped first.
    const double u = (x1 / r1) * (x2 / r2) + (z1 / r1) * (z2 / r2);
    theta = std::acos(std::clamp(u, -1.0, 1.0));
  }
  const EdgeView view = ViewOfEdge(e.p, e.nx, e.nz, theta, EdgeReach(x1, z1, x2, z2));
  e.Th = -2.0 * view.side * view.theta;
  e.Lg = 2.0 * std::log(r2 / r1);
  // Lets GravityTermOf return its limit of 0 where Lg is infinite or theta is undefined.
  e.atEnd = r1 == 0.0 || r2 == 0.0;
  return e;
}

double EdgeTerm(int fieldMode, TComplexD from, TComplexD to, TComplexD station,
                const MagneticDirection& direction) {
  const EdgeParts e = MakeEdgeParts(from, to, station);
  return fieldMode == kGravityMode ? GravityTermOf(e) : MagneticTermOf(e, direction);
}

double PolygonTerm(int fieldMode, const arofcomplexM& vertices,
                   TComplexD station, const MagneticDirection& direction) {
  const int n = vertices.Length();
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    // The index (i + 1) % n closes the outline. For n = 4 the edges are 0-1, 1-2, 2-3 and 3-0. An
    // empty vertex list gives 0.
    sum += EdgeTerm(fieldMode, vertices[i], vertices[(i + 1) % n], station, direction);
  }
  return sum;
}

}  // namespace halvex
