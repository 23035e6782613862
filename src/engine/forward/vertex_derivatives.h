#pragma once
// Exact derivatives of the polygon field with respect to the corners of a
// body: the chain rule through the closed-form edge term of the forward
// problem (edge_terms.h). The objects inversion builds its sensitivities
// from them, so a body's width, height, position and depth are fitted with
// derivatives as exact as the field itself.
//
// The sign of the station's distance from an edge's line is held constant:
// the derivative is that of the side the station sees (for a station on an
// edge, the air side, as in the field itself), and is undefined for a
// station on the line itself (there the angle's derivative is taken
// without its division by sin theta).

#include "engine/base/arrays.h"
#include "engine/forward/body.h"
#include "engine/forward/edge_terms.h"
#include "engine/forward/forward.h"

namespace halvex {

// Which end of the edge moves: the corner the edge starts from, or the one
// it runs to.
enum class EdgeEnd { First, Second };

// d e / d x (kernel X) or d e / d z (kernel Z) of the moving end, where e is
// the term of the edge From -> To at Station of a body of value Value;
// fieldMode 1 is gravity, any other value magnetic (Direction is that of a
// unit value, as MakeMagneticDirection gives it).
double VertexDerivKernelX(int fieldMode, EdgeEnd end, TComplexD From, TComplexD To, TComplexD Station,
                          double Value, const MagneticDirection& Direction);
double VertexDerivKernelZ(int fieldMode, EdgeEnd end, TComplexD From, TComplexD To, TComplexD Station,
                          double Value, const MagneticDirection& Direction);

// D[s] = the derivative of Body's field at station s with respect to x
// (CalcVertexDerivX) or depth (CalcVertexDerivZ) of corner Vertex: the sum
// of the kernels of the two edges that meet there. Depth needs one entry
// per station, else every station is taken at depth 0.
void CalcVertexDerivX(int fieldMode, const tbody& Body, const arofdoubleM& StationX, arofdoubleM& D, int Vertex,
                      const arofdoubleM& Depth, const TFieldGeometry& Geometry);
void CalcVertexDerivZ(int fieldMode, const tbody& Body, const arofdoubleM& StationX, arofdoubleM& D, int Vertex,
                      const arofdoubleM& Depth, const TFieldGeometry& Geometry);

// The same with the field mode, stations and field direction of Engine;
// Coordinate 0 is x, 1 depth.
void CalcVertexDerivative(const Forward& Engine, int Coordinate, const tbody& Body, int Vertex, arofdoubleM& D);

}  // namespace halvex
