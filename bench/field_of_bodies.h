#pragma once
// The anomaly of bodies given as they are, with no mesh (the engine's
// "Objects" route), under the normal field the written projects declare:
// 50000 nT at an inclination of 60 degrees. For the project writers.

#include "engine/forward/forward.h"

namespace halvex {

inline constexpr double kWrittenInclinationDeg = 60.0;
inline constexpr double kWrittenNormalFieldNt = 50000.0;

inline arofdoubleM FieldOfBodies(int mode, const arofdoubleM& x, const arofdoubleM& depth, const tbodies& bodies) {
  Forward forward;
  forward.InversionStyle = TInversionStyle::Objects;
  forward.FieldMode = mode;
  forward.FieldGeometry = TFieldGeometry{kWrittenInclinationDeg, 0.0, 0.0, kWrittenNormalFieldNt};
  forward.StationX = x;
  forward.StationDepth = depth;
  forward.Bodies = bodies;
  arofdoubleM field;
  forward.CalcForward(true, field);
  return field;
}

}  // namespace halvex
