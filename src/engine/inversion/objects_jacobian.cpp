/*
 * Fills five sensitivity rows for every body, one entry per station, from the x and depth
 * derivatives of its four corners and from its field at unit value. Each row is then multiplied by
 * its parameter's range, so it holds the derivative with respect to the normalised parameter
 * rather than the physical one.
 */
#include "engine/inversion/objects_jacobian.h"

#include <array>

#include "engine/base/checked_int.h"
#include "engine/forward/vertex_derivatives.h"

namespace halvex {
namespace {

constexpr int kCorners = 4;

}  // namespace

void CalcObjectsJacobian(const Forward& Engine, const ObjectsParameters& Params, ararofdoubleM& Jacobian) {
  const int bodies = Engine.Bodies.Length();
  const auto stations = static_cast<std::size_t>(Engine.StationX.Length());
  Jacobian = ararofdoubleM(static_cast<std::size_t>(CheckedMul(bodies, kObjectParams)), arofdoubleM(stations, 0.0));
  std::array<double, kObjectParams> range{};
  // ObjectParamScale is 1 / (Hi - Lo), so this is Hi - Lo. Since physical = Lo + t (Hi - Lo), that
  // range is the chain-rule factor. Example: width bounds 15 to 100 give a factor of 85.
  for (int k = 0; k < kObjectParams; ++k) range[static_cast<std::size_t>(k)] = 1.0 / Params.ObjectParamScale(k);
  std::array<arofdoubleM, kCorners> dx;
  std::array<arofdoubleM, kCorners> dz;
  arofdoubleM unitField;
  for (int b = 0; b < bodies; ++b) {
    const tbody& body = Engine.Bodies[b];
    for (int v = 0; v < kCorners; ++v) {
      // Direction 0 fills dx and direction 1 fills dz for corner v. The corner order is the one
      // UnpackObject builds: top left, top right, bottom right, bottom left.
      CalcVertexDerivative(Engine, 0, body, v, dx[static_cast<std::size_t>(v)]);
      CalcVertexDerivative(Engine, 1, body, v, dz[static_cast<std::size_t>(v)]);
    }
    Engine.CalcBodyField(Engine.StationX, Engine.StationDepth, b, unitField);
    arofdoubleM& width = Jacobian[b * kObjectParams + ObjectParam::Width];
    arofdoubleM& height = Jacobian[b * kObjectParams + ObjectParam::Height];
    arofdoubleM& centre = Jacobian[b * kObjectParams + ObjectParam::Centre];
    arofdoubleM& top = Jacobian[b * kObjectParams + ObjectParam::TopDepth];
    arofdoubleM& value = Jacobian[b * kObjectParams + ObjectParam::Value];
    for (std::size_t j = 0; j < stations; ++j) {
      const auto s = static_cast<std::ptrdiff_t>(j);
      // Moving the right edge shifts corners 1 and 2 by the same amount, so their derivatives add.
      width[s] = (dx[1][s] + dx[2][s]) * range[ObjectParam::Width];
      height[s] = (dz[2][s] + dz[3][s]) * range[ObjectParam::Height];
      // A change of centre shifts all four corners equally in x, and a change of top depth shifts
      // them all equally in depth.
      centre[s] = (dx[0][s] + dx[1][s] + dx[2][s] + dx[3][s]) * range[ObjectParam::Centre];
      top[s] = (dz[0][s] + dz[1][s] + dz[2][s] + dz[3][s]) * range[ObjectParam::TopDepth];
      // Value only scales the body's field, so its derivative is the unit-value field.
      value[s] = unitField[s] * range[ObjectParam::Value];
    }
  }
}

}  // namespace halvex
