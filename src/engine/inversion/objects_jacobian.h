#pragma once
// Sensitivities of the "Objects" style: the derivative of the field at
// every station with respect to each normalised parameter of every body
// (objects_parameters.h), from the exact corner derivatives
// (vertex_derivatives.h) and the unit-value field of the body.

#include "engine/base/arrays.h"
#include "engine/forward/forward.h"
#include "engine/inversion/objects_parameters.h"

namespace halvex {

// Jacobian gets 5 rows per body of Engine.Bodies, one value per station:
// width moves the right-hand corners, height the bottom corners, centre
// and top depth all four corners, value scales the unit field; each row is
// multiplied by its parameter's range, since the parameters are normalised.
// The width row thus moves the right edge alone, although unpacking widens
// a body about its centre: the centre row carries the rest.
void CalcObjectsJacobian(const Forward& Engine, const ObjectsParameters& Params, ararofdoubleM& Jacobian);

}  // namespace halvex
