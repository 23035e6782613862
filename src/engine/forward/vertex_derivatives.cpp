/*
 * Differentiates a polygon body's closed-form edge term with respect to one coordinate of one
 * corner. EdgeTermDerivative recomputes the edge's geometry relative to the station, then carries
 * a unit move of one end through each quantity by the chain rule. CalcVertexDeriv sums the
 * derivatives of the two edges meeting at the corner at every station.
 */
#include "engine/forward/vertex_derivatives.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "engine/forward/edge_side.h"

namespace halvex {
namespace {

// The unit move of one coordinate of one end: d(x1), d(z1), d(x2), d(z2).
struct CornerMove {
  double x1 = 0.0;
  double z1 = 0.0;
  double x2 = 0.0;
  double z2 = 0.0;
};

// Exactly one of the four moves is 1; for example, First with alongX sets x1 = 1, so everything
// below differentiates with respect to that one coordinate.
CornerMove MoveOf(EdgeEnd end, bool alongX) {
  CornerMove m;
  if (end == EdgeEnd::First) {
    (alongX ? m.x1 : m.z1) = 1.0;
  } else {
    (alongX ? m.x2 : m.z2) = 1.0;
  }
  return m;
}

double EdgeTermDerivative(int fieldMode, TComplexD from, TComplexD to, TComplexD station, double value,
                          const MagneticDirection& unit, const CornerMove& d) {
  const double x1 = from.re - station.re;
  const double z1 = from.im - station.im;
  const double x2 = to.re - station.re;
  const double z2 = to.im - station.im;
  const double dz = z2 - z1;
  const double dx = x1 - x2;
  const double L = std::sqrt(dx * dx + dz * dz);
  const double nz = dz / L;
  const double nx = dx / L;
  const double p = nz * x1 + nx * z1;
  const double r1 = std::sqrt(x1 * x1 + z1 * z1);
  const double r2 = std::sqrt(x2 * x2 + z2 * z2);
  // Clamping stops rounding from pushing the cosine past [-1, 1], where acos would give
  // not-a-number.
  const double cth = std::clamp((x1 * x2 + z1 * z2) / (r1 * r2), -1.0, 1.0);
  const double theta = std::acos(cth);
  const double sp = ViewOfEdge(p, nx, nz, theta, EdgeReach(x1, z1, x2, z2)).side;
  const double Th = -2.0 * sp * theta;
  const double Lg = 2.0 * std::log(r2 / r1);

  const double dDz = d.z2 - d.z1;
  const double dDx = d.x1 - d.x2;
  // dL is minus the derivative of 1 / L, so dNz = dDz / L - dz * dL is the quotient rule for dz /
  // L.
  const double dL = (dx * dDx + dz * dDz) / (L * L * L);
  const double dNz = dDz / L - dz * dL;
  const double dNx = dDx / L - dx * dL;
  const double dP = dNz * x1 + dNx * z1 + nz * d.x1 + nx * d.z1;
  const double dot = x1 * x2 + z1 * z2;
  const double dDot = d.x1 * x2 + x1 * d.x2 + d.z1 * z2 + z1 * d.z2;
  const double dR1 = (x1 * d.x1 + z1 * d.z1) / r1;
  const double dR2 = (x2 * d.x2 + z2 * d.z2) / r2;
  const double rr = r1 * r2;
  // This is the quotient rule for cos theta = dot / (r1 * r2), with d(r1 r2) = dR1 r2 + r1 dR2.
  const double dCth = (dDot * rr - dot * (dR1 * r2 + r1 * dR2)) / (rr * rr);
  const double sinTheta = std::sqrt(std::max(0.0, 1.0 - cth * cth));
  // d theta = -d cos theta / sin theta; where theta is 0 or pi, sin theta is 0 and the division is
  // dropped rather than producing an infinity.
  const double dTheta = sinTheta == 0.0 ? -dCth : -dCth / sinTheta;
  const double dTh = -2.0 * sp * dTheta;
  // This is d(2 log(r2 / r1)) = 2 (r2 dr2 / r2^2 - r1 dr1 / r1^2), written with the coordinates
  // directly rather than with dR1 and dR2.
  const double dLg = 2.0 * (x2 * d.x2 + z2 * d.z2) / (r2 * r2) - 2.0 * (x1 * d.x1 + z1 * d.z1) / (r1 * r1);

  const double B = nx * Th - nz * Lg;
  const double dB = dNx * Th + nx * dTh - dNz * Lg - nz * dLg;
  // The gravity term is -G * value * p * B, and its derivative follows by the product rule.
  if (fieldMode == kGravityMode) return -kGravityConstant * value * (dP * B + p * dB);
  const double Mx = value * unit.Mx;
  const double Mz = value * unit.Mz;
  // The magnetic term is Q (A cosIcosAD + B sinI); Mx and Mz depend only on Value and the
  // direction, so dQ moves only with the normal.
  const double Q = nz * Mx + nx * Mz;
  const double dQ = dNz * Mx + dNx * Mz;
  const double A = nz * Th + nx * Lg;
  const double dA = dNz * Th + nz * dTh + dNx * Lg + nx * dLg;
  const double cI = unit.cosIcosAD;
  const double sI = unit.sinI;
  return dQ * (A * cI + B * sI) + Q * (dA * cI + dB * sI);
}

void CalcVertexDeriv(bool alongX, int fieldMode, const tbody& Body, const arofdoubleM& StationX, arofdoubleM& D,
                     int Vertex, const arofdoubleM& Depth, const TFieldGeometry& Geometry) {
  const int stations = StationX.Length();
  // D is resized and zeroed before the corner check, so it already holds one zero per station when
  // the IndexError is thrown.
  D = arofdoubleM(static_cast<std::size_t>(stations), 0.0);
  const arofcomplexM& v = Body.Vertices;
  const int n = v.Length();
  if (Vertex < 0 || Vertex >= n) throw IndexError(Vertex, n);
  const bool depthPerStation = Depth.Length() == stations;
  const MagneticDirection unit = MakeMagneticDirection(Geometry);
  // The two edges that meet at the corner: the one it ends and the one it starts.
  const int before = (Vertex + n - 1) % n;
  // Adding n before the modulo keeps before non-negative for corner 0; for example, with n = 4 and
  // Vertex 0, before is 3 and after is 1.
  const int after = (Vertex + 1) % n;
  const CornerMove asSecond = MoveOf(EdgeEnd::Second, alongX);
  const CornerMove asFirst = MoveOf(EdgeEnd::First, alongX);
  for (int s = 0; s < stations; ++s) {
    const TComplexD station{StationX[s], depthPerStation ? Depth[s] : 0.0};
    D[s] = EdgeTermDerivative(fieldMode, v[before], v[Vertex], station, Body.Value, unit, asSecond) +
           EdgeTermDerivative(fieldMode, v[Vertex], v[after], station, Body.Value, unit, asFirst);
  }
}

}  // namespace

double VertexDerivKernelX(int fieldMode, EdgeEnd end, TComplexD From, TComplexD To, TComplexD Station,
                          double Value, const MagneticDirection& Direction) {
  return EdgeTermDerivative(fieldMode, From, To, Station, Value, Direction, MoveOf(end, true));
}

double VertexDerivKernelZ(int fieldMode, EdgeEnd end, TComplexD From, TComplexD To, TComplexD Station,
                          double Value, const MagneticDirection& Direction) {
  return EdgeTermDerivative(fieldMode, From, To, Station, Value, Direction, MoveOf(end, false));
}

void CalcVertexDerivX(int fieldMode, const tbody& Body, const arofdoubleM& StationX, arofdoubleM& D, int Vertex,
                      const arofdoubleM& Depth, const TFieldGeometry& Geometry) {
  CalcVertexDeriv(true, fieldMode, Body, StationX, D, Vertex, Depth, Geometry);
}

void CalcVertexDerivZ(int fieldMode, const tbody& Body, const arofdoubleM& StationX, arofdoubleM& D, int Vertex,
                      const arofdoubleM& Depth, const TFieldGeometry& Geometry) {
  CalcVertexDeriv(false, fieldMode, Body, StationX, D, Vertex, Depth, Geometry);
}

void CalcVertexDerivative(const Forward& Engine, int Coordinate, const tbody& Body, int Vertex, arofdoubleM& D) {
  // Any coordinate other than 0 is taken as depth.
  if (Coordinate == 0) {
    CalcVertexDerivX(Engine.FieldMode, Body, Engine.StationX, D, Vertex, Engine.StationDepth, Engine.FieldGeometry);
  } else {
    CalcVertexDerivZ(Engine.FieldMode, Body, Engine.StationX, D, Vertex, Engine.StationDepth, Engine.FieldGeometry);
  }
}

}  // namespace halvex
