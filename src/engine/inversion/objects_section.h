#pragma once
// What the "Objects" style reads of the model section: the ranges its axes
// show (the bounds of the body parameters follow the visible part of the
// section), its first row boundary and its ground. The shell fills these
// before a run; the engine never reads the window itself.

#include "engine/base/arrays.h"

namespace halvex {

struct ObjectsSectionInputs {
  // The bottom (distance) axis and the left (depth) axis as shown.
  double XAxisMinimum = 0.0;
  double XAxisMaximum = 0.0;
  double DepthAxisMinimum = 0.0;
  double DepthAxisMaximum = 0.0;
  // The first row boundary of the mesh (the top of the model).
  double FirstZNode = 0.0;
  // The ground: whether the section has relief, its x nodes and the depth of
  // the ground below the highest point of the relief at each of them.
  bool HasRelief = false;
  arofdoubleM XNodes;
  arofdoubleM ReliefShift;
};

}  // namespace halvex
