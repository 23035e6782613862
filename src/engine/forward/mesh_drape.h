#pragma once
// The drape of a mesh node under the relief. The engine's cell bodies, the
// model section and the contour section all place their nodes with this one
// function, so the drawn cells and the computed bodies coincide.

#include <algorithm>

namespace halvex {

// Depth of the node at mesh depth z (below the ground) under a column whose
// ground lies at reliefShift, with zLast the deepest mesh depth and
// maxReliefShift the lowest ground of the profile. The column is stretched by
// 1 + stretch * (maxReliefShift - reliefShift) / zLast, which lays the bottom
// flat for stretch 1, but never below maxReliefShift + z, where rows stay flat.
inline double DrapedNodeDepth(double reliefShift, double z, double zLast,
                              double maxReliefShift, double stretch) {
  // A mesh whose deepest node sits at depth 0 has nothing to stretch; the
  // division would turn every node into not-a-number.
  const double factor =
      zLast == 0.0 ? 1.0 : 1.0 + (maxReliefShift - reliefShift) / zLast * stretch;
  const double stretched = reliefShift + z * factor;
  const double flat = maxReliefShift + z;
  return std::min(stretched, flat);
}

}  // namespace halvex
